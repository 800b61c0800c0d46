#pragma once

// One material of a run: a DCA material with its atomic composition, or an
// opacity-table material with its table file; tied to a simulation-file
// variable, or given a number fraction in a single-cell run.

#include "workspace/atomic_element_record.h"
#include "workspace/linked_list.h"

#include <QString>

#include <iosfwd>

class MaterialRecord {
public:
    enum MaterialType { kDca = 0, kOpacityTable = 1 };
    // "Opacity locator ID": the file lies in the opacity-table directory, or
    // is a path of the user's choosing.
    enum OpacityLocator { kInOpacityDirectory = 0, kUserPath = 1 };

    MaterialRecord() = default;
    MaterialRecord(const MaterialRecord&) = delete;
    // Every field, the owner included; the elements are copied one by one.
    MaterialRecord& operator=(const MaterialRecord& other);
    void CopyFrom(const MaterialRecord& other) { *this = other; }

    // The material and its elements belong to the set.
    void SetOwner(WorkspaceRunParams* owner);

    // Appends the element with this material's owner, the table's name,
    // symbol and weight, and the fraction 1.
    AtomicElementRecord* AddElement(int atomicNumber, int isotopeIndex);
    int GetNumElements() const { return elements.count(); }
    AtomicElementRecord* FindElement(const QString& symbol) const;
    void SetElements(const LinkedList<AtomicElementRecord>& source);
    // "H(0.5); C(0.5)": each element's symbol and number fraction.
    QString GetCompositionText() const;

    // The opacity table file as the engine opens it; directory mode 1 takes
    // the opacity directory recorded in the workspace read.
    QString ResolveOpacityFile(int directoryMode, bool warn) const;

    void Write(std::ostream& out, int formatId, bool runCopy) const;
    // 0, or 1 when the section is damaged (an unreadable or negative count,
    // an element that does not exist).
    int Read(std::istream& in, int formatId);
    // 1 with a warning when the opacity file or a DCA composition is unusable;
    // rescales the element fractions to add up to 1.
    int ValidateComposition();
    // 1 with a warning when a text or the element count exceeds the record.
    int CheckRecordLimits() const;
    int CheckFiles(int mode);
    int LoadRunParamsToStruct(EngineInputRecord& record, int materialIndex) const;

    WorkspaceRunParams* owner = nullptr;
    QString name;
    QString hydroVariable;
    double numberFraction = 1.0;
    int materialType = kDca;
    int opaqueEmitter = 0;
    // Empty rather than one blank: a blank would be stripped on reading, and
    // a saved workspace would not read back to the same file.
    QString opaqueEmitterFile;
    double meanAtomicWeight = 0.0;
    int opacityLocator = kInOpacityDirectory;
    QString opacityFile;
    LinkedList<AtomicElementRecord> elements;

    MaterialRecord* next = nullptr;
    MaterialRecord* prev = nullptr;

private:
    QString WorkspaceDir() const;
    QString Label(const char* what) const;
};

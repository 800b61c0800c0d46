#pragma once

// One chemical element, in two roles: an element of a material's composition
// (material form: its number fraction in the material) and an element of the
// run's atomic data (atomic-data form: which atomic-model file it uses).

#include <QString>

#include <iosfwd>

class ElementTable;
class WorkspaceRunParams;
template <typename T>
class LinkedList;
struct EngineInputRecord;

class AtomicElementRecord {
public:
    enum class Form { Material, AtomicData };
    // "ATM specifier ID" of an element whose model is the user's own file.
    static constexpr int kCustomModel = 1;

    AtomicElementRecord() = default;
    AtomicElementRecord(const AtomicElementRecord&) = delete;
    // Every field but the list links, the owner included.
    AtomicElementRecord& operator=(const AtomicElementRecord& other);
    void CopyFrom(const AtomicElementRecord& other) { *this = other; }

    // Stores both and takes the symbol and atomic weight from the element
    // table; the name is left as it is.
    void SetElement(int atomicNumber, int isotopeIndex);

    // The name the user knows the element by: the name read or set, else the
    // element table's.
    QString DisplayName() const;

    // The library's default model file (mode 1 takes the library location
    // recorded in the workspace that was read instead of the environment's).
    QString FindAtomicModelFile(int mode) const;
    // The file the engine reads: the custom file or the library's.
    QString ModelFile(int mode) const;

    void Write(std::ostream& out, Form form, bool runCopy) const;
    // 0, or 1 when the atomic number or isotope index names no element.
    int Read(std::istream& in, int formatId, Form form);
    // 0, or 1 when the model file is missing and was not replaced.
    int CheckFiles(int mode);
    // Material form: element j of material i; atomic-data form: element j.
    // Non-zero after a message when the model file does not fit the record.
    int LoadRunParamsToStruct(EngineInputRecord& record, int elementIndex, Form form,
                              int materialIndex) const;

    WorkspaceRunParams* owner = nullptr;
    QString symbol;
    QString name;
    int atomicNumber = 0;
    int isotopeIndex = -1;
    double atomicWeight = 0.0;
    double numberFraction = 1.0;
    int atmSpecifier = 0;
    int defaultModelID = 4;
    QString customModelFile;

    AtomicElementRecord* next = nullptr;
    AtomicElementRecord* prev = nullptr;

private:
    const ElementTable& Table() const;
    QString WorkspaceDir() const;
    bool NamesAnElement() const;
};

// The first element of the list with this atomic number and isotope index;
// null when there is none.
AtomicElementRecord* FindElementIn(const LinkedList<AtomicElementRecord>& elements, int atomicNumber,
                                   int isotopeIndex);

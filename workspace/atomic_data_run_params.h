#pragma once

// The elements of a run and the atomic-model file each one uses, and where
// the atomic data library lies. The list is rebuilt from the materials'
// compositions; the first material that holds an element decides its model.

#include "workspace/atomic_element_record.h"
#include "workspace/linked_list.h"
#include "workspace/run_params_component.h"

#include <QString>

class AtomicDataRunParams : public RunParamsComponent {
public:
    AtomicDataRunParams() { SetDefaults(nullptr); }
    AtomicDataRunParams(const AtomicDataRunParams&) = delete;
    // Copies the owner, the library settings and the elements (which keep
    // the owner copied with them until SetOwner re-points them).
    AtomicDataRunParams& operator=(const AtomicDataRunParams& other);

    const char* SectionName() const override { return "Atomic"; }
    int FormatId() const override { return 3; }

    void SetOwner(WorkspaceRunParams* owner) override;
    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    // The custom-file check and the record's capacity.
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    // 1 with a warning for the first element whose custom model is chosen
    // without a file name.
    int ValidateCustomAtmFiles() const;

    AtomicElementRecord* FindElement(int atomicNumber, int isotopeIndex) const;
    void UpdateElementsFromMaterials();

    // The library directory: the user's when chosen, else (mode 1) the one
    // recorded in the workspace read, else the environment's.
    QString GetLibraryDirectory(int mode) const;

    LinkedList<AtomicElementRecord> elements;
    QString userDataDir;
    // The environment's library path as written in the workspace read;
    // written back unchanged when the workspace is saved.
    QString storedEnvPath;
    // 0: the environment's library; otherwise userDataDir.
    int dataDirLocation = 0;
};

#pragma once

// The materials of a run, in the engine's material order, and where the
// opacity tables of opacity-table materials are found.

#include "workspace/linked_list.h"
#include "workspace/material_record.h"
#include "workspace/run_params_component.h"

#include <QString>

class MaterialRunParams : public RunParamsComponent {
public:
    MaterialRunParams() { SetDefaults(nullptr); }
    MaterialRunParams(const MaterialRunParams&) = delete;
    // Copies the owner, the directory settings and the materials.
    MaterialRunParams& operator=(const MaterialRunParams& other);

    const char* SectionName() const override { return "Material"; }
    int FormatId() const override { return 4; }

    // The materials and their elements belong to the set too.
    void SetOwner(WorkspaceRunParams* owner) override;
    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    // Checks the materials (and rescales number fractions) in the order the
    // user fixes them: presence, fractions or variables, compositions, then
    // what the record can hold. 1 after the first warning.
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    MaterialRecord* FindMaterial(const QString& name) const;
    // The opacity-table directory: the user's when chosen, else (mode 1) the
    // one recorded in the workspace read, else the environment's.
    QString GetOpacityDirectory(int mode) const;
    // False when the value is already set.
    bool SetOpacityDirLocation(int location);
    bool SetUserOpacityDir(const QString& dir);

    LinkedList<MaterialRecord> materials;
    QString userOpacityDir;
    // The environment's opacity path as written in the workspace read;
    // written back unchanged when the workspace is saved.
    QString storedEnvPath;
    // 0: the environment's directory; otherwise userOpacityDir.
    int opacityDirLocation = 0;

private:
    int ValidateSingleCellFractions();
    int ValidateVariables() const;
};

#pragma once

// The materials of a run and their atomic composition or opacity tables.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class MaterialRunParams : public RunParamsComponent {
public:
    MaterialRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Material"; }
    int FormatId() const override { return 4; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};

#pragma once

// The simulation file's variables (temperature, density, positions) and their units.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class HydrocodeVarsRunParams : public RunParamsComponent {
public:
    HydrocodeVarsRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Hydrocode Variables"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};

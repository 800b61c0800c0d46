#pragma once

// The simulation times a run computes: time indices, or a time grid with spectrum flags.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class TVNRunParams : public RunParamsComponent {
public:
    TVNRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "TVN Run"; }
    int FormatId() const override { return 3; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};

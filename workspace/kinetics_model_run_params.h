#pragma once

// The kinetics model: population and photon-process models, rate multipliers, grid settings and line-width overrides.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class KineticsModelRunParams : public RunParamsComponent {
public:
    KineticsModelRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Kinetics Model"; }
    int FormatId() const override { return 10; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};

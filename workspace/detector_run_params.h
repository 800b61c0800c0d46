#pragma once

// The detector: position, shape, pixels, spectra and filter-response files.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class DetectorRunParams : public RunParamsComponent {
public:
    DetectorRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Detector"; }
    int FormatId() const override { return 5; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};

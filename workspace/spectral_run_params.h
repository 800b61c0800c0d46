#pragma once

// The photon-energy grid of the spectra, its extra energies and iso-surfaces.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class SpectralRunParams : public RunParamsComponent {
public:
    SpectralRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Spectral Grid"; }
    int FormatId() const override { return 2; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};

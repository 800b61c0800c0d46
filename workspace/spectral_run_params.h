#pragma once

// The photon-energy grid of the computed spectra: its range, the points of the
// continuum and per line, the weakest line kept, the extra photon energies at
// which images are also computed and the optical depths of the iso-surfaces.

#include "workspace/double_list_item.h"
#include "workspace/run_params_component.h"

class SpectralRunParams : public RunParamsComponent {
public:
    // The weakest line strength a grid may keep.
    static constexpr double kLowestMinLineStrength = 1e-06;

    SpectralRunParams() { SetDefaults(nullptr); }
    SpectralRunParams& operator=(const SpectralRunParams& other);

    const char* SectionName() const override { return "Spectral Grid"; }
    int FormatId() const override { return 2; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    QString CountOutOfRange() const override;
    int Validate() override;
    int CheckFiles(int) override { return 0; }
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    double minPhotonEnergy = 0.1;    // eV
    double maxPhotonEnergy = 10000;  // eV
    int numPtsContinuum = 500;
    double minLineStrength = 0.001;
    int numPtsPerBBTransition = 13;
    // Written and read; the engine always uses 2 points per bound-free edge.
    int numPtsPerBFTransition = 2;
    DoubleList extraPhotonEnergies;      // eV
    DoubleList isoSurfaceOpticalDepths;

private:
    int CheckListCounts() const;
};

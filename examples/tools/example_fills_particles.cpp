// Example workspaces of particle-in-cell files (LSP and LSP-2) with hot
// electrons.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

namespace {

// The carbon plasma of a particle-in-cell file in R-Z (two rows of two
// cells, hot electrons in the upper row), collisional-radiative with the
// file's hot electrons, seen side-on by one pixel per row with a spectrum
// for each.
void SetLsp(WorkspaceRunParams& set, int format, const char* file)
{
    set.simType.collRadModelId = SimTypeRunParams::kSteadyState;
    set.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    set.simType.fileFormatId = format;
    set.simType.hydroFileName = QString::fromLatin1(file);
    set.geometry.geometryType = GeometryRunParams::kCylindricalRZ;
    set.geometry.SetNumDimensions(2);
    SetMaterial(set, "C", 12.011, "", {{6, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.pic.hotElectronModel = 1;
    set.spectralGrid.minPhotonEnergy = 250.0;
    set.spectralGrid.maxPhotonEnergy = 500.0;
    set.runTimes.ResetHydroTimeIndices();
    SetDetector(set, 1, 2, 0.001, 0.002, {1, 0, 0.002}, {-1, 0, 0.002});
    set.detector.spectrumPerPixel = 1;
}

}  // namespace

// The plasma as an LSP file.
void FillLsp(WorkspaceRunParams& set) { SetLsp(set, SimTypeRunParams::kLsp, "data/carbon_hot_electrons.lsp"); }

// The plasma as an LSP-2 file.
void FillLsp2(WorkspaceRunParams& set) { SetLsp(set, SimTypeRunParams::kLsp2, "data/carbon_hot_electrons.lsp2"); }

}  // namespace didevod::examples

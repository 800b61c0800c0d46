// Example workspaces of particle-in-cell files (LSP and LSP-2) with hot
// electrons.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

namespace {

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

void FillLsp(WorkspaceRunParams& set) { SetLsp(set, SimTypeRunParams::kLsp, "data/carbon_hot_electrons.lsp"); }

void FillLsp2(WorkspaceRunParams& set) { SetLsp(set, SimTypeRunParams::kLsp2, "data/carbon_hot_electrons.lsp2"); }

}  // namespace didevod::examples

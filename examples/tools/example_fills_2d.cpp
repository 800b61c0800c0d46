// Example workspaces of two-dimensional meshes: R-Z, X-Y and pie slices,
// with non-local transfer, electron-density diagnostics and a crystal image.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

namespace {

void SetAluminiumColumn(WorkspaceRunParams& set, const char* mesh, int geometry, const QStringList& coordinates)
{
    SetExodusMesh(set, mesh, geometry, coordinates, "rho_al");
    SetMaterial(set, "Al", 26.98, "rho_al", {{13, 1.0}});
    set.spectralGrid.minPhotonEnergy = 1400.0;
    set.spectralGrid.maxPhotonEnergy = 2500.0;
    SetDetector(set, 3, 1, 0.003, 0.001, {1, 0, 0.0005}, {-1, 0, 0.0005});
}

}  // namespace

void FillExodusRz(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/exodus_rz.exo", 5, {QStringLiteral("r"), QStringLiteral("z")}, "rho_al");
    SetMaterial(set, "Al", 26.98, "rho_al", {{13, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.runTimes.ResetHydroTimeIndices();
    set.spectralGrid.minPhotonEnergy = 1400.0;
    set.spectralGrid.maxPhotonEnergy = 2500.0;
    SetDetector(set, 4, 1, 0.003, 0.001, {1, 0, 0.0005}, {-1, 0, 0.0005});
    SetImageEnergies(set, 1600.0, true);
}

void FillRzShortCharacteristics(WorkspaceRunParams& set)
{
    SetAluminiumColumn(set, "data/exodus_rz.exo", GeometryRunParams::kCylindricalRZ,
                       {QStringLiteral("r"), QStringLiteral("z")});
    SetNonlocalKinetics(set, KineticsModelRunParams::kShortCharacteristics);
}

void FillXyShortCharacteristics(WorkspaceRunParams& set)
{
    SetAluminiumColumn(set, "data/xy_square.exo", GeometryRunParams::kCartesianXY,
                       {QStringLiteral("x"), QStringLiteral("y")});
    set.geometry.bound2Min = -0.0015;
    set.geometry.bound2Max = 0.0015;
    SetNonlocalKinetics(set, KineticsModelRunParams::kShortCharacteristics);
    SetDetector(set, 3, 1, 0.003, 0.001, {0, 0, 1}, {0, 0, -1});
    set.detector.imagePlaneAlignmentID = 1;
}

void FillPieShortCharacteristics(WorkspaceRunParams& set)
{
    FillXyShortCharacteristics(set);
    set.simType.hydroFileName = QStringLiteral("data/pie_wedge.exo");
    set.geometry.numRepeatingSectors = 4;
    // The heating and cooling rates are not computed in pie slices.
    set.kineticsModel.writeHeatCoolRates = 0;
    SetDetector(set, 5, 1, 0.006, 0.001, {0, 0, 1}, {0, 0, -1});
    set.detector.imagePlaneAlignmentID = 1;
}

void FillRzLayerProbe(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/rz_layer.exo", GeometryRunParams::kCylindricalRZ,
                  {QStringLiteral("r"), QStringLiteral("z")}, "rho_c");
    SetMaterial(set, "C", 12.011, "rho_c", {{6, 1.0}});
    SetNonlocalKinetics(set, KineticsModelRunParams::kLongCharacteristics);
    set.spectralGrid.minPhotonEnergy = 250.0;
    set.spectralGrid.maxPhotonEnergy = 500.0;
    SetDetector(set, 1, 5, 0.001, 0.004, {1, 0, 0}, {-1, 0, 0});
    set.detector.computeSchlierenImage = 1;
    set.detector.computeShadowgraphy = 1;
    set.detector.schlierenImageAlignment = 1;
    set.detector.laserWavelength = 0.25;
    SetImageEnergies(set, 300.0, false);
}

void FillCrystalImaging(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/crystal_target.exo", GeometryRunParams::kCartesianXY,
                  {QStringLiteral("x"), QStringLiteral("y")}, "rho_c");
    SetMaterial(set, "C", 12.011, "rho_c", {{6, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.geometry.bound2Min = -0.015;
    set.geometry.bound2Max = 0.015;
    set.spectralGrid.minPhotonEnergy = 250.0;
    set.spectralGrid.maxPhotonEnergy = 500.0;
    set.backlighter.spectralType = BacklighterRunParams::kContinuum;
    set.backlighter.timeSteps.AddNewItem()->continuumDriveTemp = 300.0;
    set.backlighter.spotRadius = 5.0;
    set.backlighter.numRadialPoints = 2;
    set.backlighter.numAzimuthalPoints = 4;
    // Crystal 20 cm from the rod on +x, detector 30 cm from the crystal:
    // the backlighter point of this Bragg angle falls on the -x axis.
    SetDetector(set, 15, 1, 0.07, 0.001, {-8.190778623577248, 10.260604299770065, 0}, {20, 0, 0});
    DetectorRunParams& detector = set.detector;
    detector.projectionGeometry = 3;
    detector.braggAngle = 80.0;
    detector.crystalRadius = 25.0;
    detector.crystalOrientation = 1;
}

}  // namespace didevod::examples

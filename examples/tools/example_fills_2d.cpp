// Example workspaces of two-dimensional meshes: R-Z, X-Y and pie slices,
// with non-local transfer, electron-density diagnostics and a crystal image.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

#include <cmath>

namespace didevod::examples {

namespace {

// A uniform aluminium mesh (1 keV, 0.01 g/cm^3) of the given file with
// non-local populations by short characteristics, 1.4 to 2.5 keV.
void SetAluminiumShortCharacteristics(WorkspaceRunParams& set, const char* mesh, int geometry,
                                      const QStringList& coordinates)
{
    SetExodusMesh(set, mesh, geometry, coordinates, "rho_al");
    SetMaterial(set, "Al", 26.98, "rho_al", {{13, 1.0}});
    set.spectralGrid.minPhotonEnergy = 1400.0;
    set.spectralGrid.maxPhotonEnergy = 2500.0;
    SetDetector(set, 3, 1, 0.003, 0.001, {1, 0, 0.0005}, {-1, 0, 0.0005});
    SetNonlocalKinetics(set, KineticsModelRunParams::kShortCharacteristics);
}

}  // namespace

// The aluminium cylinder of data/exodus_rz.cdl, collisional-radiative,
// seen side-on by four pixels.
void FillExodusRz(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/exodus_rz.exo", GeometryRunParams::kCylindricalRZ,
                  {QStringLiteral("r"), QStringLiteral("z")}, "rho_al");
    SetMaterial(set, "Al", 26.98, "rho_al", {{13, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.runTimes.ResetHydroTimeIndices();
    set.spectralGrid.minPhotonEnergy = 1400.0;
    set.spectralGrid.maxPhotonEnergy = 2500.0;
    SetDetector(set, 4, 1, 0.003, 0.001, {1, 0, 0.0005}, {-1, 0, 0.0005});
    SetImageEnergies(set, 1600.0, true);
}

// The aluminium cylinder with non-local transfer by short characteristics
// in R-Z.
void FillRzShortCharacteristics(WorkspaceRunParams& set)
{
    SetAluminiumShortCharacteristics(set, "data/exodus_rz.exo", GeometryRunParams::kCylindricalRZ,
                                     {QStringLiteral("r"), QStringLiteral("z")});
}

// The square aluminium column of data/xy_square.cdl, as long as it is wide,
// by short characteristics in X-Y, seen along its axis.
void FillXyShortCharacteristics(WorkspaceRunParams& set)
{
    SetAluminiumShortCharacteristics(set, "data/xy_square.exo", GeometryRunParams::kCartesianXY,
                                     {QStringLiteral("x"), QStringLiteral("y")});
    set.geometry.bound2Min = -0.0015;
    set.geometry.bound2Max = 0.0015;
    SetDetector(set, 3, 1, 0.003, 0.001, {0, 0, 1}, {0, 0, -1});
    set.detector.imagePlaneAlignmentID = 1;
}

// The quarter ring of data/pie_wedge.cdl repeated into a whole ring, by
// short characteristics in pie slices, seen along its axis.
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

// The carbon layer of data/rz_layer.cdl, its density peaked at z = 0, with
// non-local transfer along the R-Z ray tables, seen side-on by five pixels
// along z with schlieren (across z) and shadowgraphy images of a 0.25
// micron probe laser.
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

// A spherical crystal (Bragg angle 80 degrees, radius 25 cm) 20 cm from
// the carbon rod of data/crystal_target.cdl images it on a detector 30 cm
// from the crystal, in the light of a 300 eV backlighter spot that the
// crystal's geometry places on the far side of the rod.
void FillCrystalImaging(WorkspaceRunParams& set)
{
    // The detector seen from the crystal at (20, 0, 0), turned so that the
    // backlighter point of this Bragg angle falls on the -x axis.
    const double towardsDetector = 160.0 * 3.14159265358979323846 / 180.0;
    const std::array<double, 3> detectorCentre = {20.0 + 30.0 * std::cos(towardsDetector),
                                                  30.0 * std::sin(towardsDetector), 0.0};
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
    SetDetector(set, 15, 1, 0.07, 0.001, detectorCentre, {20, 0, 0});
    DetectorRunParams& detector = set.detector;
    detector.projectionGeometry = 3;
    detector.braggAngle = 80.0;
    detector.crystalRadius = 25.0;
    detector.crystalOrientation = 1;
}

}  // namespace didevod::examples

// Example workspaces of one-dimensional spherical and cylindrical meshes.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

namespace {

// A CH mesh of the given file (1-D, coordinate r) in the given geometry,
// 100 to 800 eV.
void SetCurvedMesh(WorkspaceRunParams& set, const char* mesh, int geometry)
{
    SetExodusMesh(set, mesh, geometry, {QStringLiteral("r")}, "rho_ch");
    SetMaterial(set, "CH", 6.51, "rho_ch", {{1, 0.5}, {6, 0.5}});
    set.spectralGrid.minPhotonEnergy = 100.0;
    set.spectralGrid.maxPhotonEnergy = 800.0;
}

// A disk detector 1 cm away on the x axis, of `radius` in 7 rings of 4
// pixels, that looks at the origin.
void SetDiskDetector(WorkspaceRunParams& set, double radius)
{
    SetDetector(set, 1, 1, radius, radius, {1, 0, 0}, {0, 0, 0});
    DetectorRunParams& detector = set.detector;
    detector.detectorShape = 1;
    detector.pixelCountRadial = 7;
    detector.pixelCountAngular = 4;
    detector.detectorRadius = radius;
}

}  // namespace

// The uniform LTE sphere of CH (50 microns, 100 eV) seen face-on by a disk
// detector through a beryllium-like XRD filter and a carbon-like
// framing-camera filter, with both space-resolved spectra, and imaged in
// the continuum and at the centre of carbon Lyman-alpha.
void FillSphereDisk(WorkspaceRunParams& set)
{
    SetCurvedMesh(set, "data/sphere_1d.exo", GeometryRunParams::kSpherical1D);
    set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
    set.spectralGrid.maxPhotonEnergy = 2000.0;
    SetDiskDetector(set, 0.006);
    set.detector.spatialResolvedSpect = 3;
    AddResponseFile(set.detector.xrdFiles, "data/be_filter.txt");
    AddResponseFile(set.detector.framingCameraFiles, "data/mylar_filter.txt");
    SetImageEnergies(set, 250.0, false);
    SetImageEnergies(set, 367.354, false);
}

// A tenuous CH sphere (500 microns, 2e-4 g/cm^3) in collisional-radiative
// balance with its own radiation field, by the spherical transfer along
// impact-parameter rays; its populations relax slowly enough that the
// march reaches Ng's acceleration.
void FillSphereNonlocal(WorkspaceRunParams& set)
{
    SetCurvedMesh(set, "data/tenuous_sphere_1d.exo", GeometryRunParams::kSpherical1D);
    SetNonlocalKinetics(set, KineticsModelRunParams::kLongCharacteristics);
    set.kineticsModel.numAnglesRR1 = 0;
    set.kineticsModel.numAnglesRR2 = 5;
    set.kineticsModel.accelConvergence = 1;
    SetDiskDetector(set, 0.06);
}

// The 50-micron sphere's mesh as an infinite cylinder, driven from outside
// by the hohlraum flux of an incident-flux file.
void FillCylinderIncidentFlux(WorkspaceRunParams& set)
{
    SetCurvedMesh(set, "data/sphere_1d.exo", GeometryRunParams::kCylindrical1D);
    SetNonlocalKinetics(set, KineticsModelRunParams::kLongCharacteristics);
    set.kineticsModel.numAnglesRR1 = 3;
    set.kineticsModel.numAnglesRR2 = 5;
    set.radSource.rmaxSourceOn = 1;
    set.radSource.rmaxSourceModel = RadSourceRunParams::kVovuroFile;
    set.radSource.rmaxVovuroFile = QStringLiteral("data/vovuro_hohlraum.txt");
    SetDetector(set, 3, 1, 0.01, 0.001, {1, 0, 0}, {0, 0, 0});
}

}  // namespace didevod::examples

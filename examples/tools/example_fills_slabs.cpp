// Example workspaces of one-dimensional planar meshes: slabs and foils,
// driven or backlit, and a layer followed in time.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

namespace {

// The cold carbon foil of data/foil_1d.cdl (20 microns, 40 eV), 200 to
// 500 eV, its faces 2 cm wide.
void SetFoil(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/foil_1d.exo", GeometryRunParams::kPlanar1D, {QStringLiteral("x")}, "rho_c");
    SetMaterial(set, "C", 12.011, "rho_c", {{6, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.spectralGrid.minPhotonEnergy = 200.0;
    set.spectralGrid.maxPhotonEnergy = 500.0;
    set.geometry.bound1Min = -1.0;
    set.geometry.bound1Max = 1.0;
    set.geometry.bound2Min = -1.0;
    set.geometry.bound2Max = 1.0;
}

}  // namespace

// The CH slab of data/exodus_1d.cdl at both of its data sets, in LTE,
// seen face-on by 3 x 3 pixels.
void FillExodus1d(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/exodus_1d.exo", GeometryRunParams::kPlanar1D, {QStringLiteral("x")}, "rho_ch");
    SetMaterial(set, "CH", 6.51, "rho_ch", {{1, 0.5}, {6, 0.5}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
    set.runTimes.hydroTimeIndices = {1, 2};
    set.spectralGrid.minPhotonEnergy = 100.0;
    set.spectralGrid.maxPhotonEnergy = 800.0;
    set.geometry.bound1Min = -1.0;
    set.geometry.bound1Max = 1.0;
    set.geometry.bound2Min = -1.0;
    set.geometry.bound2Max = 1.0;
    SetDetector(set, 3, 3, 0.004, 0.004, {1, 0, 0}, {-1, 0, 0});
    SetImageEnergies(set, 300.0, true);
}

// The 1-D frame with collisional-radiative populations coupled to the
// non-local radiation field, driven from r min by a 150 eV source, with the
// heating and cooling rates written, for the first time index.
void FillExodus1dNonlocal(WorkspaceRunParams& set)
{
    FillExodus1d(set);
    SetNonlocalKinetics(set, KineticsModelRunParams::kLongCharacteristics);
    set.kineticsModel.numAnglesRR1 = 5;
    set.radSource.rminSourceOn = 1;
    set.radSource.rminSourceModel = RadSourceRunParams::kOneTemperatureTable;
    set.radSource.rmin1TTable.SetNumColsAndClear(2);
    for (const double timeNs : {0.0, 2.0}) {
        const double row[] = {timeNs, 150.0};
        set.radSource.rmin1TTable.AddRow(2, row);
    }
    set.runTimes.hydroTimeIndices = {1};
}

// The cold foil in non-local balance, driven from its x min face by a
// two-temperature source (drive 120 eV, brightness 100 eV) whose radiation
// is also the backlighter that the detector sees through the foil.
void FillFoilDriveBacklit(WorkspaceRunParams& set)
{
    SetFoil(set);
    SetNonlocalKinetics(set, KineticsModelRunParams::kLongCharacteristics);
    set.kineticsModel.numAnglesRR1 = 3;
    set.radSource.rminSourceOn = 1;
    set.radSource.rminSourceModel = RadSourceRunParams::kTwoTemperatureTable;
    SetTable(set.radSource.rmin2TTable, 3, {{0.0, 120.0, 100.0}, {2.0, 120.0, 100.0}});
    set.backlighter.spectralType = BacklighterRunParams::kExternalRadSource;
    set.backlighter.extRadSourceBoundary = BacklighterRunParams::kMinBoundary;
    SetDetector(set, 1, 1, 0.001, 0.001, {1, 0, 0}, {-1, 0, 0});
}

// The cold foil in point projection from a 100 eV continuum backlighter
// half a centimetre behind it.
void FillFoilPointBacklighter(WorkspaceRunParams& set)
{
    SetFoil(set);
    set.backlighter.spectralType = BacklighterRunParams::kContinuum;
    BacklighterTimeRecord* step = set.backlighter.timeSteps.AddNewItem();
    step->continuumDriveTemp = 100.0;
    SetDetector(set, 3, 3, 0.2, 0.2, {1, 0, 0}, {-0.5, 0, 0});
    set.detector.projectionGeometry = DetectorRunParams::kPointProjection;
}

// The cold foil in front of a backlighter spot of finite size (a
// 50-micron exponential profile) whose spectrum is read from a file,
// imaged in the continuum around the foil's lines.
void FillFoilSpotFileBacklighter(WorkspaceRunParams& set)
{
    SetFoil(set);
    set.backlighter.spectralType = BacklighterRunParams::kFile;
    set.backlighter.spotRadius = 50.0;
    set.backlighter.numRadialPoints = 3;
    set.backlighter.numAzimuthalPoints = 4;
    BacklighterTimeRecord* step = set.backlighter.timeSteps.AddNewItem();
    step->filePath = QStringLiteral("data/backlighter_falling.txt");
    SetDetector(set, 3, 1, 0.2, 0.01, {1, 0, 0}, {-0.5, 0, 0});
    set.detector.projectionGeometry = 2;
    for (const double energy : {210.0, 250.0, 280.0, 330.0})
        SetImageEnergies(set, energy, false);
}

// The carbon layer of data/heated_1d.cdl, heated from 20 to 200 eV in its
// first 50 ps, followed with time-dependent populations to 400 ps.
void FillHeatedTimeDependent(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/heated_1d.exo", GeometryRunParams::kPlanar1D, {QStringLiteral("x")}, "rho_c");
    SetMaterial(set, "C", 12.011, "rho_c", {{6, 1.0}});
    set.simType.collRadModelId = SimTypeRunParams::kTimeDependent;
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.spectralGrid.minPhotonEnergy = 250.0;
    set.spectralGrid.maxPhotonEnergy = 500.0;
    SetDetector(set, 1, 1, 0.001, 0.001, {1, 0, 0}, {-1, 0, 0});
    TVNRunParams& times = set.runTimes;
    const double grid[] = {0.0, 25e-12, 50e-12, 100e-12, 200e-12, 400e-12};
    times.tdepTimeGrid.SetNumColsAndClear(1);
    for (const double t : grid)
        times.tdepTimeGrid.AddRow(1, &t);
    times.numTdepTimes = 6;
    times.computeSpectrumFlags.assign(6, true);
}

}  // namespace didevod::examples

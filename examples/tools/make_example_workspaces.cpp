// Writes the example workspaces through the workspace classes, so that they
// always follow the current file grammar:
//
//     make_example_workspaces EXAMPLES_DIR
//
// writes single_cell_lte.spw, single_cell_tabular.spw, single_cell_cr.spw,
// exodus_1d.spw, exodus_1d_nonlocal.spw and exodus_rz.spw into
// EXAMPLES_DIR. Every file they name
// (atomic models, opacity tables, EXODUS-II meshes) is a path relative to
// that directory.

#include "examples/tools/example_workspace_parts.h"
#include "workspace/workspace_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <utility>

using namespace didevod::examples;

namespace {

// Custom atomic-model file of the element with the given file stem.
QString ModelFile(const char* stem)
{
    return QStringLiteral("atomic_data/%1/atm/%1_emis_kshell_spectra.atm").arg(QLatin1String(stem));
}

const char* ModelStem(int atomicNumber)
{
    switch (atomicNumber) {
    case 1: return "Z01_H";
    case 6: return "Z06_C";
    default: return "Z13_Al";
    }
}

struct ElementShare {
    int atomicNumber;
    double numberFraction;
};

// One DCA material of the given elements; the atomic-data component then
// lists those elements with the example library's model files.
void SetMaterial(WorkspaceRunParams& set, const char* name, double meanAtomicWeight,
                 const char* hydroVariable, std::initializer_list<ElementShare> elements)
{
    MaterialRecord* material = set.materials.materials.AddNewItem();
    material->owner = &set;
    material->name = QString::fromLatin1(name);
    material->meanAtomicWeight = meanAtomicWeight;
    material->hydroVariable = QString::fromLatin1(hydroVariable);
    for (const ElementShare& share : elements)
        material->AddElement(share.atomicNumber, -1)->numberFraction = share.numberFraction;
    set.atomicData.UpdateElementsFromMaterials();
    for (AtomicElementRecord* element = set.atomicData.elements.head(); element != nullptr;
         element = element->next) {
        element->atmSpecifier = AtomicElementRecord::kCustomModel;
        element->customModelFile = ModelFile(ModelStem(element->atomicNumber));
    }
}

// One plot photon energy (eV) and optionally one iso-surface.
void SetImageEnergies(WorkspaceRunParams& set, double plotEnergy, bool unitIsoSurface)
{
    set.spectralGrid.extraPhotonEnergies.AddNewItem()->value = plotEnergy;
    if (unitIsoSurface)
        set.spectralGrid.isoSurfaceOpticalDepths.AddNewItem()->value = 1.0;
}

// An EXODUS-II mesh in eV, g/cm^3 and cm with the given coordinate names,
// whose one material is given by its partial density.
void SetExodusMesh(WorkspaceRunParams& set, const char* meshFile, int geometryType,
                   const QStringList& coordinates, const char* densityVariable)
{
    set.simType.collRadModelId = SimTypeRunParams::kSteadyState;
    set.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    set.simType.fileFormatId = SimTypeRunParams::kExodus;
    set.simType.hydroFileName = QString::fromLatin1(meshFile);
    set.geometry.geometryType = geometryType;
    set.geometry.SetNumDimensions(static_cast<int>(coordinates.size()));
    HydrocodeVarsRunParams& vars = set.hydrocodeVars;
    vars.position1Variable = coordinates.value(0);
    vars.position2Variable = coordinates.value(1);
    vars.gridType = HydrocodeVarsRunParams::kStaticGrid;
    vars.materialModel = HydrocodeVarsRunParams::kPartialDensities;
    vars.temperatureUnit = 1;  // eV
    vars.densityUnit = 0;      // g/cm^3
    vars.positionUnit = 0;     // cm
    vars.temperatureVariable = QStringLiteral("te");
    vars.densityVariable = QString::fromLatin1(densityVariable);
    vars.materialFracVariables = QStringList{QString::fromLatin1(densityVariable)};
    vars.numMaterialFracVariables = 1;
}

void FillSingleCellLte(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 800.0);
    SetMaterial(set, "CH", 6.51, "", {{1, 0.5}, {6, 0.5}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
}

// The LTE cell with a second material whose radiative properties come
// from the example carbon table (data/make_carbon_table.py).
void FillSingleCellTabular(WorkspaceRunParams& set)
{
    FillSingleCellLte(set);
    set.materials.materials.head()->numberFraction = 0.5;
    AddOpacityTableMaterial(set, QStringLiteral("C table"), QStringLiteral("data/carbon_table.txt"), 12.011, 0.5);
}

void FillSingleCellCr(WorkspaceRunParams& set)
{
    SetSingleCell(set, 1000.0, 1400.0, 2500.0);
    SetMaterial(set, "Al", 26.98, "", {{13, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
}

void FillExodus1d(WorkspaceRunParams& set)
{
    SetExodusMesh(set, "data/exodus_1d.exo", 1, {QStringLiteral("x")}, "rho_ch");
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
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kLongCharacteristics;
    set.kineticsModel.numAnglesRR1 = 5;
    set.kineticsModel.numAnglesRR2 = 0;
    set.kineticsModel.writeHeatCoolRates = 1;
    set.radSource.rminSourceOn = 1;
    set.radSource.rminSourceModel = RadSourceRunParams::kOneTemperatureTable;
    set.radSource.rmin1TTable.SetNumColsAndClear(2);
    for (const double timeNs : {0.0, 2.0}) {
        const double row[] = {timeNs, 150.0};
        set.radSource.rmin1TTable.AddRow(2, row);
    }
    set.runTimes.hydroTimeIndices = {1};
}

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_workspaces EXAMPLES_DIR\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char*, void (*)(WorkspaceRunParams&)> examples[] = {
        {"single_cell_lte.spw", FillSingleCellLte},
        {"single_cell_tabular.spw", FillSingleCellTabular},
        {"single_cell_cr.spw", FillSingleCellCr},
        {"exodus_1d.spw", FillExodus1d},
        {"exodus_1d_nonlocal.spw", FillExodus1dNonlocal},
        {"exodus_rz.spw", FillExodusRz},
    };
    for (const auto& [name, fill] : examples) {
        if (!WriteExampleWorkspace(directory.filePath(QString::fromLatin1(name)), fill)) {
            std::fprintf(stderr, "make_example_workspaces: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}

/*
 * Turns a parameter set of defaults into an example and saves it. WriteExampleWorkspace owns the
 * workspace, passes its current run parameters to a fill function, and writes the file once that
 * returns. The setters in between are the pieces a fill function combines. They hold no state of
 * their own and change only the set or list they are given. Some append to lists, so repeating
 * such a call adds an entry, while those assigning plain fields let the last call win.
 */
#include "examples/tools/example_workspace_parts.h"

#include <QFileInfo>

#include <vector>

namespace didevod::examples {

namespace {

// Custom atomic-model file of the element with the given file stem.
QString ModelFile(const char* stem)
{
    // The one argument replaces both %1 places: Z06_C gives
    // atomic_data/Z06_C/atm/Z06_C_emis_kshell_spectra.atm. The path is relative, so it is looked
    // up from the workspace's directory.
    return QStringLiteral("atomic_data/%1/atm/%1_emis_kshell_spectra.atm").arg(QLatin1String(stem));
}

const char* ModelStem(int atomicNumber)
{
    switch (atomicNumber) {
    case 1: return "Z01_H";
    case 6: return "Z06_C";
    // Every atomic number other than 1 and 6 gets the aluminium file without an error, so a
    // material with another element needs its own case here first.
    default: return "Z13_Al";
    }
}

}  // namespace

void SetMaterial(WorkspaceRunParams& set, const char* name, double meanAtomicWeight, const char* hydroVariable,
                 std::initializer_list<ElementShare> elements)
{
    MaterialRecord* material = set.materials.materials.AddNewItem();
    material->owner = &set;
    material->name = QString::fromLatin1(name);
    material->meanAtomicWeight = meanAtomicWeight;
    material->hydroVariable = QString::fromLatin1(hydroVariable);
    for (const ElementShare& share : elements)
        material->AddElement(share.atomicNumber, -1)->numberFraction = share.numberFraction;
    // Has to follow the loop that adds the elements, because the atomic-data list is brought up to
    // date from the materials. The walk below then covers that whole list, including elements of
    // materials added earlier, and sets each one to its custom model file.
    set.atomicData.UpdateElementsFromMaterials();
    for (AtomicElementRecord* element = set.atomicData.elements.head(); element != nullptr;
         element = element->next) {
        element->atmSpecifier = AtomicElementRecord::kCustomModel;
        element->customModelFile = ModelFile(ModelStem(element->atomicNumber));
    }
}

void SetImageEnergies(WorkspaceRunParams& set, double plotEnergy, bool unitIsoSurface)
{
    set.spectralGrid.extraPhotonEnergies.AddNewItem()->value = plotEnergy;
    if (unitIsoSurface)
        set.spectralGrid.isoSurfaceOpticalDepths.AddNewItem()->value = 1.0;
}

void SetExodusMesh(WorkspaceRunParams& set, const char* meshFile, int geometryType, const QStringList& coordinates,
                   const char* densityVariable)
{
    set.simType.collRadModelId = SimTypeRunParams::kSteadyState;
    set.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    set.simType.fileFormatId = SimTypeRunParams::kExodus;
    set.simType.hydroFileName = QString::fromLatin1(meshFile);
    set.geometry.geometryType = geometryType;
    // The number of names decides the dimensions: {"x"} gives 1, {"x", "y"} gives 2. With one
    // name, value(1) below yields an empty string rather than failing, so the second position
    // variable stays empty.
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
    // The same variable serves as the density and as the only material fraction, since with
    // partial densities a lone material's share is the whole density.
    vars.materialFracVariables = QStringList{QString::fromLatin1(densityVariable)};
    vars.numMaterialFracVariables = 1;
    set.runTimes.ResetHydroTimeIndices();
}

void SetNonlocalKinetics(WorkspaceRunParams& set, int photonProcessesModel)
{
    KineticsModelRunParams& kinetics = set.kineticsModel;
    kinetics.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    kinetics.photonProcessesModel = photonProcessesModel;
    kinetics.numPtsContinuum = 40;
    kinetics.numPtsPerBB = 7;
    kinetics.minOscStrength = 0.05;
    kinetics.writeHeatCoolRates = 1;
}

void AddResponseFile(LinkedList<FilterRespFnRecord>& list, const char* path)
{
    list.AddNewItem()->filePath = QString::fromLatin1(path);
}

void SetTable(TableRowList& table, int columns, std::initializer_list<std::initializer_list<double>> rows)
{
    table.SetNumColsAndClear(columns);
    for (const auto& row : rows)
        table.AddRow(columns, std::vector<double>(row).data());
}

void SetDetector(WorkspaceRunParams& set, int nx, int ny, double width, double height,
                 const std::array<double, 3>& centre, const std::array<double, 3>& viewing)
{
    DetectorRunParams& detector = set.detector;
    detector.orientationGeometryID = 0;
    detector.detectorShape = DetectorRunParams::kRectangle;
    detector.projectionGeometry = DetectorRunParams::kOrthographic;
    detector.portionToComputeID = 0;
    detector.imagePlaneAlignmentID = 2;
    detector.pixelCountHoriz = nx;
    detector.pixelCountVert = ny;
    detector.detectorWidth = width;
    detector.detectorHeight = height;
    detector.detectorPos = centre;
    detector.centerOfProjPos = viewing;
}

void SetSingleCell(WorkspaceRunParams& set, double temperatureEv, double minPhotonEv, double maxPhotonEv)
{
    set.simType.collRadModelId = SimTypeRunParams::kSteadyState;
    set.simType.hydroModelId = SimTypeRunParams::kSingleCell;
    set.geometry.geometryType = 1;
    set.geometry.SetNumDimensions(1);
    set.singleCell.uniformTemperature = temperatureEv;
    set.singleCell.temperatureUnit = 1;
    set.singleCell.uniformDensity = 0.01;
    set.singleCell.densityUnit = 0;
    set.singleCell.characteristicSize = 1e-4;
    set.singleCell.sizeUnit = 0;
    // Comes before SetDetector, so that the detector fields assigned there are the ones that
    // remain.
    set.detector.SetSingleCellDefaults();
    // From x = 1 the line of sight runs through the origin towards x = -1. The detector is 0.01 cm
    // wide, a hundred times the cell's 1e-4 cm.
    SetDetector(set, 1, 1, 0.01, 0.01, {1, 0, 0}, {-1, 0, 0});
    set.runTimes.ResetHydroTimeIndices();
    set.spectralGrid.minPhotonEnergy = minPhotonEv;
    set.spectralGrid.maxPhotonEnergy = maxPhotonEv;
}

void AddOpacityTableMaterial(WorkspaceRunParams& set, const QString& name, const QString& tableFile,
                             double meanAtomicWeight, double numberFraction)
{
    // Unlike SetMaterial, this adds no elements and leaves the atomic-data list alone.
    MaterialRecord* table = set.materials.materials.AddNewItem();
    table->owner = &set;
    table->name = name;
    table->materialType = MaterialRecord::kOpacityTable;
    table->opacityLocator = MaterialRecord::kUserPath;
    table->opacityFile = tableFile;
    table->meanAtomicWeight = meanAtomicWeight;
    table->numberFraction = numberFraction;
}

bool WriteExampleWorkspace(const QString& path, const std::function<void(WorkspaceRunParams&)>& fill)
{
    WorkspaceData workspace;
    workspace.SetProductName(QStringLiteral("DIDEVOD"));
    workspace.SetProgramVersion(QStringLiteral("6.2.1"));
    WorkspaceRunParams& set = workspace.current();
    set.SetDefaults();
    // The directory is made absolute from the path, so a relative path is resolved against the
    // current directory. It is set before the fill, which can therefore rely on it.
    set.SetWorkspaceDir(QFileInfo(path).absolutePath());
    // Runs after the defaults, which would otherwise overwrite the example's settings. An empty
    // function throws here, before anything is written.
    fill(set);
    // WriteWorkspace reports success as zero, which becomes true here.
    return workspace.WriteWorkspace(path, false, false) == 0;
}

}  // namespace didevod::examples

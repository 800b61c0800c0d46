#include "examples/tools/example_workspace_parts.h"

#include <QFileInfo>

namespace didevod::examples {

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
    set.detector.SetSingleCellDefaults();
    SetDetector(set, 1, 1, 0.01, 0.01, {1, 0, 0}, {-1, 0, 0});
    set.runTimes.ResetHydroTimeIndices();
    set.spectralGrid.minPhotonEnergy = minPhotonEv;
    set.spectralGrid.maxPhotonEnergy = maxPhotonEv;
}

void AddOpacityTableMaterial(WorkspaceRunParams& set, const QString& name, const QString& tableFile,
                             double meanAtomicWeight, double numberFraction)
{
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
    set.SetWorkspaceDir(QFileInfo(path).absolutePath());
    fill(set);
    return workspace.WriteWorkspace(path, false, false) == 0;
}

}  // namespace didevod::examples

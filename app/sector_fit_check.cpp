#include "app/sector_fit_check.h"

#include "app/mesh_slice.h"
#include "app/message_helpers.h"
#include "app/run_start_read.h"
#include "display/hydro_engine_input.h"
#include "display/hydro_mesh.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/runtime/step_checks.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"

#include <QWidget>

#include <algorithm>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr int kPlaneDimensions = 2;

bool RepeatsXYMesh(const WorkspaceRunParams& params)
{
    return params.simType.hydroModelId == SimTypeRunParams::kSimulationFile &&
           params.simType.fileFormatId == SimTypeRunParams::kExodus &&
           params.geometry.geometryType == GeometryRunParams::kCartesianXY && params.geometry.numRepeatingSectors > 1;
}

// The node positions of the mesh at the run's first time, all x then all y;
// nothing when they cannot be read (a reader may have said why) or a stop
// ended the read.
std::optional<std::vector<double>> ReadNodePositions(MainWindowServices& window, const WorkspaceRunParams& params,
                                                     const HydrocodeFileData& file)
{
    auto record = std::make_unique<EngineInputRecord>();
    if (!FillHydroEngineInput(params, file, *record))
        return std::nullopt;
    EngineQueries& engine = window.GetEngineQueries();
    const std::vector<int>& times = params.runTimes.hydroTimeIndices;
    const int timeIndex = times.empty() ? 1 : times.front();
    std::vector<double> positions(kPlaneDimensions * static_cast<std::size_t>(std::max(file.numNodes, 0)), 0.0);
    if (file.numDimensions != kPlaneDimensions || engine.StoreRunInputInEngine(*record) != 0 ||
        engine.GetHydroGridData(timeIndex, positions, record->simulation_file.node_position_read_mode,
                                file.numNodes) != 0)
        return std::nullopt;
    return positions;
}

std::optional<double> SliceAngle(MainWindowServices& window, const WorkspaceRunParams& params,
                                 const HydrocodeFileData& file)
{
    const std::optional<HydroMesh> mesh = CheckedHydroMesh(file, reading_stop_after);
    if (!mesh)
        return std::nullopt;
    const std::optional<std::vector<double>> positions = ReadNodePositions(window, params, file);
    return positions ? MeshSliceAngle(*mesh, *positions) : std::nullopt;
}

// The nodes are read, and the slice measured, as a run's start reads the
// mesh (run_start_read.h): off a window's thread, and a stop ends them.
std::optional<double> ReadSliceAngle(MainWindowServices& window, const WorkspaceRunParams& params)
{
    if (window.ReadHydroFile(true) != 0)
        return std::nullopt;
    std::optional<double> slice;
    ReadForRunStart(
        [&] {
            slice = SliceAngle(window, params, window.GetHydroFileData());
            return 0;
        },
        params.simType.ResolvedFileName(), dynamic_cast<QWidget*>(&window));
    return slice;
}

}  // namespace

QString SectorCountRefusal(int sectors, double sliceAngle)
{
    const int closing = SectorsClosingRing(sliceAngle);
    if (closing == sectors)
        return {};
    QString closure;
    if (closing > 1)
        closure = QStringLiteral("%1 sectors close it into a ring").arg(closing);
    else if (closing == 1)
        closure = QStringLiteral("it is a whole ring already");
    else
        closure = QStringLiteral("no whole number of sectors closes it into a ring");
    const int fitting = std::max(closing, 1);
    return QStringLiteral("Number of repeating sectors = %1 does not fit the mesh of the simulation file: its "
                          "slice spans %2 degrees about the z axis, and %3.\n\nSet the number of repeating "
                          "sectors to %4.")
        .arg(sectors)
        .arg(sliceAngle * 180.0 / std::numbers::pi, 0, 'g', 6)
        .arg(closure)
        .arg(fitting);
}

int CheckRepeatingSectorsFit(MainWindowServices& window)
{
    const WorkspaceRunParams& params = window.Workspace().readBuffer();
    if (!RepeatsXYMesh(params))
        return 0;
    const std::optional<double> slice = ReadSliceAngle(window, params);
    // A stop of the start (its abort request) ends it without a word.
    if (!slice && abort_request_pending())
        return 1;
    if (!slice) {
        ShowWarning(QStringLiteral("The mesh of the simulation file could not be read to check its %1 "
                                   "repeating sectors.")
                        .arg(params.geometry.numRepeatingSectors));
        return 1;
    }
    const QString refusal = SectorCountRefusal(params.geometry.numRepeatingSectors, *slice);
    if (refusal.isEmpty())
        return 0;
    ShowWarning(refusal);
    return 1;
}

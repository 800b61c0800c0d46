/*
 * Fills the simulation-file part of an engine input record from the stored workspace. The load
 * collects the resolved file name and the three position variables and tests each text against its
 * field before the first write. It then writes in two steps: input type and file name, and, once
 * the position variable and grid type are accepted, the read mode with the position names. The
 * labels made beside the names serve both the test and the copy, so a message names the same field
 * in either place.
 */
#include "setup/hydro_grid_input.h"

#include "setup/hydrocode_file_data.h"
#include "workspace/engine_input_record.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_run_params.h"

#include <optional>

namespace {

constexpr int kExodusInput = 1;
// The engine's node-position read modes.
constexpr int kReadStaticCoordinates = 0;
constexpr int kReadNodalVariables = 2;

const QString kFileNameLabel = QStringLiteral("Hydro file name");

// The stored position variables as the engine takes them: an empty name is one blank.
struct PositionNames {
    QString names[3];
    QString labels[3];
};

PositionNames StoredPositions(const HydrocodeVarsRunParams& vars)
{
    PositionNames positions;
    const QString* stored[] = {&vars.position1Variable, &vars.position2Variable, &vars.position3Variable};
    for (int k = 0; k < 3; ++k) {
        positions.names[k] = stored[k]->isEmpty() ? QStringLiteral(" ") : *stored[k];
        positions.labels[k] = QStringLiteral("Position %1 variable").arg(k + 1);
    }
    return positions;
}

// The first text that does not fit its field; nothing when all fit.
std::optional<QString> FirstMisfit(const QString& fileName, const PositionNames& positions)
{
    // The path is tested first, so its message wins when a position name does not fit either.
    if (auto problem = RecordTextProblem(fileName, record_text::path, RecordTextEncoding::FileSystemPath,
                                         kFileNameLabel))
        return problem;
    for (int k = 0; k < 3; ++k) {
        // Latin-1, as the run's export writes them and the file reader reads the file's names.
        if (auto problem = RecordTextProblem(positions.names[k], record_text::variable_name,
                                             RecordTextEncoding::Latin1, positions.labels[k]))
            return problem;
    }
    return std::nullopt;
}

}  // namespace

int LoadHydroGridInput(const WorkspaceRunParams& params, const HydrocodeFileData& file, EngineInputRecord& record,
                       QString* problem)
{
    if (params.simType.fileFormatId != SimTypeRunParams::kExodus)
        return kHydroGridNotExodus;
    const HydrocodeVarsRunParams& vars = params.hydrocodeVars;
    const QString fileName = params.simType.ResolvedFileName();
    const PositionNames positions = StoredPositions(vars);
    // This has to stay ahead of the first assignment to the record: a misfit then leaves the
    // caller's record as it was.
    if (const std::optional<QString> misfit = FirstMisfit(fileName, positions)) {
        if (problem != nullptr)
            *problem = *misfit;
        return kHydroGridNameDoesNotFit;
    }

    SimulationFileInput& input = record.simulation_file;
    input.input_data_type = kExodusInput;
    CopyRecordText(input.hydro_file_name, fileName, RecordTextEncoding::FileSystemPath, kFileNameLabel);
    // The lookup takes the stored name, not the blank that stands in for an empty one. A match in
    // either list is enough, whatever the grid type.
    const bool offered =
        file.coordNames.contains(vars.position1Variable) || file.nodalVarNames.contains(vars.position1Variable);
    const bool staticGrid = vars.gridType == HydrocodeVarsRunParams::kStaticGrid;
    if (!offered || (!staticGrid && vars.gridType != HydrocodeVarsRunParams::kMovingGrid))
        return kHydroGridVariablesNotSet;

    input.node_position_read_mode = staticGrid ? kReadStaticCoordinates : kReadNodalVariables;
    // Static and moving grids have separate name arrays in the record; the array of the type not
    // in force keeps what it held.
    auto& fields = staticGrid ? input.position_var_name : input.position_var_name_alt;
    for (int k = 0; k < 3; ++k)
        CopyRecordText(fields[k], positions.names[k], RecordTextEncoding::Latin1, positions.labels[k]);
    return kHydroGridInputFilled;
}

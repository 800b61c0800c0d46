/*
 * Turns a run's workspace copy into the engine's input record and checks its loop counts.
 * PrepareRunInput reads the copy, sets the workspace directory, fills the run header and then
 * exports the parameters, stopping at the first failure; CheckRunLoopCounts examines a record
 * already filled.
 */
#include "app/run_input.h"

#include "app/message_helpers.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// False when the text does not fit the field with its NUL.
template <std::size_t N>
bool CopyHeaderText(const QByteArray& text, char (&field)[N])
{
    // A field of 8 takes at most 7 bytes, leaving one for the NUL. Text with an embedded NUL is
    // refused, as it would end early when read back.
    if (static_cast<std::size_t>(text.size()) >= N || text.contains('\0'))
        return false;
    // Clearing the whole field supplies the terminator and removes any longer text left from
    // before.
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

bool WriteRunHeader(const QString& copyPath, const QString& runName, RunHeader& header)
{
    header.run_mode = 0;
    const bool fits = CopyHeaderText(QFile::encodeName(runName), header.run_name) &&
                      CopyHeaderText(QByteArrayLiteral("."), header.run_directory) &&
                      CopyHeaderText(QFile::encodeName(QFileInfo(copyPath).fileName()), header.workspace_copy_path);
    if (!fits)
        ShowWarning(QStringLiteral("The run name \"%1\" does not fit the run header.").arg(runName));
    return fits;
}

bool CountInRange(const char* name, int count)
{
    // Both ends are allowed: 0 passes, and so does the capacity itself.
    if (count >= 0 && count <= record_capacity::sim_times)
        return true;
    ShowWarning(QStringLiteral("FATAL ERROR:  Bad value for %1:  %2").arg(QLatin1String(name)).arg(count, 8));
    return false;
}

}  // namespace

int PrepareRunInput(const QString& workspaceDir, const QString& copyPath, const QString& runName,
                    EngineInputRecord& record)
{
    QFile file(copyPath);
    WorkspaceData workspace;
    const int result = workspace.ReadWorkspace(file, false);
    if (result != 0)
        return result;
    WorkspaceRunParams& params = workspace.readBuffer();
    // Set before the export below, which works on these same parameters.
    params.SetWorkspaceDir(workspaceDir);
    if (!WriteRunHeader(copyPath, runName, record.run_header))
        return WorkspaceData::kFrameError;
    return params.LoadRunParamsToStruct(record);
}

bool CheckRunLoopCounts(const EngineInputRecord& record)
{
    // The second count is looked at only when the first is in range, so one call shows at most one
    // message.
    return CountInRange("num_time_indices", record.simulation_file.num_time_indices) &&
           CountInRange("num_tdep_sim_times", record.material.num_tdep_sim_times);
}

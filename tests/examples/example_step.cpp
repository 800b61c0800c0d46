/*
 * Runs one engine step inside the test process: a workspace is read, changed if asked, exported to
 * a record and copied into the global engine input, which the driver then works from. Input and
 * current directory are process-wide, so two runs must not overlap.
 */
#include "tests/examples/example_step.h"

#include "engine/driver/run_driver.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_input.h"
#include "engine/state/engine_error.h"
#include "tests/support/recording_callbacks.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace didevod::test {

fs::path example_step_directory(const char* workspace)
{
    // One temporary directory serves the whole process; "a.spw" gets a.spw/results/t0001 below it,
    // so different workspaces do not overwrite each other.
    static TempDir run_directory;
    return run_directory.path() / workspace / "results" / "t0001";
}

bool run_example_step(const char* workspace, std::string& reason,
                      const std::function<void(WorkspaceRunParams&)>& change)
{
    const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    WorkspaceData data;
    QFile file(QString::fromStdString((examples / workspace).string()));
    if (data.ReadWorkspace(file, true) != 0) {
        reason = "the workspace could not be read";
        return false;
    }
    data.current().SetWorkspaceDir(QString::fromStdString(examples.string()));
    if (change) change(data.current());
    auto record = std::make_unique<EngineInputRecord>();
    if (data.current().LoadRunParamsToStruct(*record) != 0) {
        reason = "the workspace gave no run input";
        return false;
    }
    engine_input() = *record;

    const fs::path step = example_step_directory(workspace);
    // Each run starts afresh: no population file of an earlier run is read.
    fs::remove_all(step);
    fs::create_directories(step);
    // Put back before the outcome is judged, so a failed step also leaves the caller's current
    // directory unchanged.
    const fs::path previous = fs::current_path();
    fs::current_path(step);
    RecordingCallbacks recorder;
    std::int32_t status = 0;
    initialize_simulation(1, status);
    if (status == 0) run_time_step(1);
    fs::current_path(previous);
    const std::vector<RecordedPost> controls = recorder.controls();
    // The last control post must be the completion; one followed by another control counts as
    // failure. The empty test comes first because back() needs an element.
    if (status != 0 || controls.empty() || controls.back().kind_or_code != control_step_completed) {
        reason = "the step did not complete: " + std::string(engine_error_state.trimmed_message());
        return false;
    }
    return true;
}

}  // namespace didevod::test

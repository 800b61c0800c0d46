#pragma once

#include <filesystem>
#include <functional>
#include <string>

class WorkspaceRunParams;

namespace didevod::test {

// Runs time index 1 of the example workspace (a file name in examples/) in
// a directory of its own, through the run driver as a batch run does; false
// (with the reason) when the step did not complete. `change`, when given,
// changes the parameters read before they go to the engine.
bool run_example_step(const char* workspace, std::string& reason,
                      const std::function<void(WorkspaceRunParams&)>& change = {});

// The directory the last run_example_step of the workspace wrote its step to.
std::filesystem::path example_step_directory(const char* workspace);

}  // namespace didevod::test

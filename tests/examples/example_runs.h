#pragma once
// Batch runs of the built executable on the example workspaces, in a copy
// of examples/ made in a temporary directory with no data directory named
// in the environment: every run also shows that a copy of examples/ is
// self-contained.

#include "tests/app/los_end_to_end_support.h"
#include "workspace/workspace_data.h"

#include <functional>
#include <memory>
#include <string>

namespace didevod::test {

class ExampleRuns {
public:
    ExampleRuns();

    // Runs the example `name` (its file name without ".spw"), or a variant
    // written by WriteVariant, as the run of the same name.
    batch_outcome Run(const std::string& name);
    // Writes `variant`.spw beside the examples: the example `name` read and
    // changed through the workspace classes.
    void WriteVariant(const std::string& name, const std::string& variant,
                      const std::function<void(WorkspaceRunParams&)>& change);
    // The parameters of the example (or variant) `name` as the run read them.
    std::unique_ptr<WorkspaceData> Read(const std::string& name) const;
    // The result files of time index (or time-dependent step) `index` of run `name`.
    step_files Step(const std::string& name, int index = 1) const { return step_of(out_.path(), name, index); }
    const fs::path& Directory() const { return examples_.path(); }

private:
    TempDir examples_;
    TempDir out_;
    TempDir home_;
};

}  // namespace didevod::test

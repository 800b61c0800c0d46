// The example workspaces of examples/: each file name with the function
// that fills a parameter set of defaults with the example's settings.

#pragma once

#include <vector>

class WorkspaceRunParams;

namespace didevod::examples {

struct ExampleWorkspace {
    const char* file;  // in examples/, e.g. "single_cell_lte.spw"
    void (*fill)(WorkspaceRunParams&);
};

// Every example, in the order of the README's table.
const std::vector<ExampleWorkspace>& ExampleWorkspaces();

}  // namespace didevod::examples

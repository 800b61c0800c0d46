#pragma once

#include <QString>

// What the start of a run hands to the progress controller.
struct SimulationRunInfo {
    QString runName;
    QString workspaceCopy;     // run name + ".swc", relative to the run directory
    QString workspaceName;     // file name of the workspace that was run
    QString workingDirectory;  // absolute, native separators
};

#pragma once

// The simulation-file part of an engine input record that the display
// windows need before they ask the engine for EXODUS-II data: the input
// type, the file name, the node-position read mode and the three position
// variables, taken from the stored workspace, not from a page's widgets.

#include <QString>

struct EngineInputRecord;
class HydrocodeFileData;
class WorkspaceRunParams;

enum HydroGridInputResult {
    kHydroGridInputFilled = 0,
    kHydroGridNotExodus = 1,      // "Not an exodus file."
    kHydroGridVariablesNotSet = 2,  // "Grid variables not set."
    kHydroGridNameDoesNotFit = 3,   // the reason is handed back as text
};

// Fills the input type (1), the file name, the read mode (0 static, 2
// moving) and the position variables (an empty one as " ") of the grid type
// in force, and returns kHydroGridInputFilled.
// - kHydroGridNotExodus: the file is not EXODUS-II; nothing written.
// - kHydroGridNameDoesNotFit: the file name or a position variable does not
//   fit its field (or holds characters it cannot carry); nothing written, and
//   the reason ("Hydro file name is longer than the 319 characters allowed.")
//   in `problem` when one is given.
// - kHydroGridVariablesNotSet: the stored position-1 variable is neither a
//   coordinate nor a nodal position name of the file, or the stored grid type
//   is neither static nor moving; only the input type and file name written.
int LoadHydroGridInput(const WorkspaceRunParams& params, const HydrocodeFileData& file, EngineInputRecord& record,
                       QString* problem = nullptr);

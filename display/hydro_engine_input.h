#pragma once

// The simulation-file part of the engine input record that the display
// windows hand the engine before they read EXODUS-II data.

class HydrocodeFileData;
class MainWindowServices;
class WorkspaceRunParams;
struct EngineInputRecord;

// Fills the record's simulation-file part from the workspace's current
// parameter set. False after a warning: "Not an exodus file.", "Grid
// variables not set." or the reason a name does not fit its field.
bool FillHydroEngineInput(MainWindowServices& mainWindow, EngineInputRecord& record);
// The same from `params` and the description of its simulation file.
bool FillHydroEngineInput(const WorkspaceRunParams& params, const HydrocodeFileData& file,
                          EngineInputRecord& record);

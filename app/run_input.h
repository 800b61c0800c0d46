#pragma once

#include <QString>

struct EngineInputRecord;

// Reads the run's workspace copy (absolute path `copyPath`) and exports it
// into `record`, with the run header: mode 0, the run name, the run
// directory "." (the run directory is current) and the copy's file name.
// 0, or the workspace reader's or an export's code (already reported).
int PrepareRunInput(const QString& workspaceDir, const QString& copyPath, const QString& runName,
                    EngineInputRecord& record);

// The loop counts of the record lie within what it holds (0 to 1024);
// otherwise "FATAL ERROR:  Bad value for <name>:  <count>" and false.
bool CheckRunLoopCounts(const EngineInputRecord& record);

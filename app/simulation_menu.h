#pragma once

#include <QObject>

class TSMainWindow;
class WorkspaceRunParams;

// Codes of the parameter groups whose check failed (0: none).
int ValidateRunParams(WorkspaceRunParams& params);
int CheckRunFiles(WorkspaceRunParams& params);

// The start of a run. In batch mode the workspace file is read first and
// every failure before the run starts ends the process with status 2;
// interactively the current parameter set is run, and a start while a run
// is active is refused.
class MWSimulationMenu : public QObject {
public:
    explicit MWSimulationMenu(TSMainWindow& mainWindow);

    void StartSimulation();

private:
    // The number of errors of the set-up page shown when it is stored.
    int CommitShownPage();
    int ReadBatchWorkspace();
    // Run directory ready and the copy written: 0; else 1 after a message.
    int PrepareRunDirectory();
    int WriteWorkspaceCopy(const QString& runDirectory);
    void StartRun();
    void Refuse();

    TSMainWindow& mainWindow_;
};

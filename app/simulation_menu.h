#pragma once

#include "app/progress_controller.h"

#include <QObject>

#include <optional>

class QMenuBar;
class TSMainWindow;
class QString;
class WorkspaceRunParams;

// "A simulation is already running. \nPlease wait for it to finish.": why no
// second run starts.
QString SimulationAlreadyRunningText();

// Codes of the parameter groups whose check failed (0: none).
int ValidateRunParams(WorkspaceRunParams& params);
int CheckRunFiles(WorkspaceRunParams& params);

// The Simulation menu and the start of a run. In batch mode the workspace
// file is read first and every failure before the run starts ends the
// process with status 2. Interactively the current parameter set is run: a
// start while a run is active is refused, the page shown is committed first,
// a failing group turns the page host to its page, and an existing run is
// overwritten only when the user says so.
class MWSimulationMenu : public QObject {
public:
    // Inserts the menu "Sim&ulation" into the menu bar.
    MWSimulationMenu(TSMainWindow& mainWindow, QMenuBar* menuBar);

    void StartSimulation();
    // "&Start...": as the page host's "Run Simulation" button.
    void OnRunSimulation();
    // Turns the page host to the page of a failing group's code (1 to 13).
    void ShowErrorPage(int code);

private:
    // Every step of the start before the run's own (the workspace read or
    // the page stored, the checks, the run directory): nothing when the run
    // may start, else the code of the group refused (0: no page to show).
    std::optional<int> PrepareStart(const ProgressController::RunStartScope& start);
    int ReadBatchWorkspace();
    // Run directory ready and the copy written, off the window's thread
    // (run_start_read.h): 0, the current directory then the run's unless the
    // start was stopped meanwhile; else 1 after a message.
    int PrepareRunDirectory(const ProgressController::RunStartScope& start);
    bool AskOverwrite() const;
    int WriteWorkspaceCopy(const QString& runDirectory);
    void StartRun();
    // A refused start: shows the failing group's page, or ends a batch process.
    void Refuse(int code);

    TSMainWindow& mainWindow_;
};

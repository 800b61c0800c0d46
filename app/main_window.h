#pragma once

#include "app/command_line.h"
#include "app/run_control_host.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class MWSimulationMenu;
class ProgressController;
class RunEngine;
class WorkspaceData;

// The application's main window. In batch mode it is never shown: its
// constructor takes the workspace, run name and output directory from the
// command line and starts the run; the process ends through ExitProgram
// when the run has ended or as soon as its start fails.
class TSMainWindow : public QMainWindow, public RunControlHost {
    Q_OBJECT

public:
    explicit TSMainWindow(const CommandLineOptions& options);
    ~TSMainWindow() override;

    // Ends the process at once with `status` (0 when every step completed).
    [[noreturn]] static void ExitProgram(int status = 0);

    bool IsBatch() const override { return batch_; }
    bool Overwrite() const { return overwrite_; }
    QString GetApplicationDir() const override { return applicationDir_; }
    QString GetWorkspaceDir() const override { return workspaceDir_; }
    QString GetWorkspaceName() const { return workspaceName_; }
    void SetWorkspaceDir(const QString& dir);
    void SetWorkspaceName(const QString& name);
    QString RunStartDirectory() const override { return runStartDirectory_; }
    void SetRunStartDirectory(const QString& dir) { runStartDirectory_ = dir; }

    int ReadHydroFile(bool useReadSet) override;
    void ClearHydroFileRead() override { hydroFileRead_ = false; }
    void ShowStatusMessage(const QString& text) override;
    void EndBatch(int status) override { ExitProgram(status); }

    WorkspaceData& Workspace() { return *workspace_; }
    ProgressController& Progress() { return *progressController_; }

private:
    void InitData();
    void UpdateCaption();
    void RunBatch(const CommandLineOptions& options);
    void StartInteractive();

    const QString productName_ = QStringLiteral("DIDEVOD");
    bool batch_;
    bool overwrite_ = false;
    bool hydroFileRead_ = false;
    QString applicationDir_;
    QString workspaceDir_;
    QString workspaceName_;
    QString runStartDirectory_;
    std::unique_ptr<WorkspaceData> workspace_;
    std::unique_ptr<RunEngine> engine_;
    std::unique_ptr<ProgressController> progressController_;
    std::unique_ptr<MWSimulationMenu> simulationMenu_;
};

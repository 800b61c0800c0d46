#pragma once

#include "app/command_line.h"

#include <QMainWindow>
#include <QString>

// The application's main window. In batch mode it is never shown: its
// constructor checks the workspace named on the command line and hands the
// run over; the process then ends through ExitProgram.
class TSMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TSMainWindow(const CommandLineOptions& options);

    // Ends the process at once with `status` (0 when every step completed).
    [[noreturn]] static void ExitProgram(int status = 0);

    QString GetApplicationDir() const { return applicationDir_; }
    QString GetWorkspaceDir() const { return workspaceDir_; }
    QString GetWorkspaceName() const { return workspaceName_; }
    bool IsBatch() const { return batch_; }

private:
    void RunBatch(const CommandLineOptions& options);
    void StartInteractive();

    bool batch_;
    QString applicationDir_;
    QString workspaceDir_;
    QString workspaceName_;
};

#pragma once

// Connects the workspace's message interface to the application's message
// helpers, the main window's status bar and the file dialogs.

#include "workspace/workspace_messages.h"

class QMainWindow;

class WorkspaceMessageBridge : public WorkspaceMessageSink {
public:
    // The status-bar texts go to the main window's status bar when there is one.
    explicit WorkspaceMessageBridge(QMainWindow* mainWindow) : mainWindow_(mainWindow) {}

    void ShowWarning(const QString& text, const QString& caption) override;
    void ShowInformation(const QString& text, bool richText) override;
    void ShowFatalError(const QString& text) override;
    int AskContinueOrCancel(const QString& text) override;
    bool AskWarningYesNo(const QString& text) override;
    void ShowStatusText(const QString& text, int timeoutMs) override;
    QString BrowseForMissingFile(const QString& path, const QString& caption, int mode) override;

private:
    QMainWindow* mainWindow_;
};

// Registers one bridge for the process (replacing an earlier one); call it at
// start-up, once the main window exists and the no-GUI mode is set.
void RegisterWorkspaceMessageBridge(QMainWindow* mainWindow);

#include "app/workspace_message_bridge.h"

#include "app/message_helpers.h"
#include "app/widget_helpers.h"

#include <QMainWindow>
#include <QStatusBar>

#include <memory>

void WorkspaceMessageBridge::ShowWarning(const QString& text, const QString& caption)
{
    if (caption.isEmpty())
        ::ShowWarning(text);
    else
        ShowCaptionedWarning(text, caption);
}

void WorkspaceMessageBridge::ShowInformation(const QString& text, bool richText)
{
    ::ShowInformation(text, richText);
}

void WorkspaceMessageBridge::ShowFatalError(const QString& text)
{
    ::ShowFatalError(text);
}

int WorkspaceMessageBridge::AskContinueOrCancel(const QString& text)
{
    return ::AskContinueOrCancel(text);
}

bool WorkspaceMessageBridge::AskWarningYesNo(const QString& text)
{
    return ::AskWarningYesNo(text);
}

void WorkspaceMessageBridge::ShowStatusText(const QString& text, int timeoutMs)
{
    if (mainWindow_ != nullptr)
        mainWindow_->statusBar()->showMessage(text, timeoutMs);
}

QString WorkspaceMessageBridge::BrowseForMissingFile(const QString& path, const QString& caption,
                                                     int mode)
{
    return BrowseForMissingFileDialog(path, caption, mode);
}

void RegisterWorkspaceMessageBridge(QMainWindow* mainWindow)
{
    static std::unique_ptr<WorkspaceMessageBridge> bridge;
    auto replacement = std::make_unique<WorkspaceMessageBridge>(mainWindow);
    workspace_messages::SetSink(replacement.get());
    bridge = std::move(replacement);
}

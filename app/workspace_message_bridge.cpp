#include "app/workspace_message_bridge.h"

#include "app/message_helpers.h"
#include "app/widget_helpers.h"
#include "plot/thread_handover.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QThread>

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
    if (mainWindow_ == nullptr)
        return;
    QMainWindow* window = mainWindow_;
    const auto show = [window, text, timeoutMs] { window->statusBar()->showMessage(text, timeoutMs); };
    // A write off the window's thread (a run's start) leaves it to the window's.
    if (QThread::currentThread() == window->thread())
        show();
    else
        QueueHandedOver(window, show);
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

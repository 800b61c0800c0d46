#include "app/workspace_message_bridge.h"

#include "app/message_helpers.h"
#include "app/widget_helpers.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include <cstdio>
#include <memory>

void WorkspaceMessageBridge::ShowWarning(const QString& text, const QString& caption)
{
    if (caption.isEmpty()) {
        ::ShowWarning(text);
        return;
    }
    // A warning with a caption of its own ("Workspace file not found"), shown
    // or printed like every other message.
    if (IsNoGuiMode() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fputs(text.trimmed().toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
    }
    QMessageBox::warning(nullptr, caption, text.trimmed());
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
    return BrowseForMissingFileDialog(path, caption, mode, nullptr);
}

void RegisterWorkspaceMessageBridge(QMainWindow* mainWindow)
{
    static std::unique_ptr<WorkspaceMessageBridge> bridge;
    auto replacement = std::make_unique<WorkspaceMessageBridge>(mainWindow);
    workspace_messages::SetSink(replacement.get());
    bridge = std::move(replacement);
}

#include "app/main_window.h"

#include "app/batch_status.h"
#include "app/message_helpers.h"
#include "app/workspace_message_bridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

void WriteToStandardError(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

QString InstallationDirectory()
{
    const QString executableDir = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QDir(executableDir).absoluteFilePath(QStringLiteral(".."))) + QLatin1Char('/');
}

}  // namespace

TSMainWindow::TSMainWindow(const CommandLineOptions& options)
    : batch_(options.batch), applicationDir_(InstallationDirectory())
{
    SetApplicationName(QStringLiteral("DIDEVOD"));
    SetNoGuiMode(batch_);
    RegisterWorkspaceMessageBridge(this);
    setWindowTitle(QStringLiteral("DIDEVOD"));
    if (batch_)
        RunBatch(options);
    else
        StartInteractive();
}

void TSMainWindow::ExitProgram(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

void TSMainWindow::RunBatch(const CommandLineOptions& options)
{
    if (!options.workspace || options.workspace->empty()) {
        WriteToStandardError("No workspace given\n\n");
        ExitProgram(kBatchCouldNotStart);
    }
    const QFileInfo workspaceFile(QString::fromLocal8Bit(options.workspace->c_str()));
    if (!workspaceFile.isFile()) {
        WriteToStandardError("Unable to access workspace\n\n");
        ExitProgram(kBatchCouldNotStart);
    }
    workspaceDir_ = workspaceFile.path();
    workspaceName_ = workspaceFile.fileName();

    // Reading the workspace and running it come with the simulation thread.
    WriteToStandardError("Batch runs are not yet available in this build.\n");
    ExitProgram(kBatchCouldNotStart);
}

void TSMainWindow::StartInteractive()
{
    WriteToStandardError("The set-up window is not yet available in this build.\n");
    ExitProgram(1);
}

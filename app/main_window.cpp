#include "app/main_window.h"

#include "app/batch_status.h"
#include "app/message_helpers.h"
#include "app/progress_controller.h"
#include "app/run_engine.h"
#include "app/simulation_menu.h"
#include "app/workspace_message_bridge.h"
#include "workspace/workspace_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kProductVersion = "6.2.2Beta";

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

// The run name a workspace file gives: its name up to the last ".".
QString RunNameOfWorkspace(const QFileInfo& workspaceFile)
{
    const QString name = workspaceFile.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

}  // namespace

TSMainWindow::TSMainWindow(const CommandLineOptions& options)
    : batch_(options.batch), applicationDir_(InstallationDirectory())
{
    setObjectName(QStringLiteral("main window"));
    InitData();
    RegisterWorkspaceMessageBridge(this);
    UpdateCaption();
    if (batch_)
        RunBatch(options);
    else
        StartInteractive();
}

TSMainWindow::~TSMainWindow() = default;

void TSMainWindow::InitData()
{
    hydroFileRead_ = false;
    workspace_ = std::make_unique<WorkspaceData>();
    workspace_->SetMainWindow(this);
    workspace_->SetProductName(productName_);
    workspace_->SetProgramVersion(QString::fromLatin1(kProductVersion));
    engine_ = MakeDriverRunEngine();
    progressController_ = std::make_unique<ProgressController>(*this, *engine_);
    simulationMenu_ = std::make_unique<MWSimulationMenu>(*this);
    SetApplicationName(productName_);
    SetNoGuiMode(batch_);
}

void TSMainWindow::ExitProgram(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

void TSMainWindow::SetWorkspaceDir(const QString& dir)
{
    workspaceDir_ = dir;
    workspace_->current().SetWorkspaceDir(dir);
}

void TSMainWindow::SetWorkspaceName(const QString& name)
{
    workspaceName_ = name;
    UpdateCaption();
}

void TSMainWindow::UpdateCaption()
{
    setWindowTitle(workspaceName_.isEmpty() ? productName_ : productName_ + QStringLiteral(":  ") + workspaceName_);
}

void TSMainWindow::ShowStatusMessage(const QString& text)
{
    statusBar()->showMessage(text);
}

int TSMainWindow::ReadHydroFile(bool useReadSet)
{
    const SimTypeRunParams& simType = useReadSet ? workspace_->readBuffer().simType : workspace_->current().simType;
    if (simType.IsSingleCell() || hydroFileRead_)
        return 0;
    // The variable and time lists of a simulation file are read by the
    // set-up pages that show them; a run reads the file itself.
    return 0;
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
    // Both directories absolute against the directory current now: the run
    // changes the current directory, and the copy's paths must stay valid.
    SetWorkspaceDir(workspaceFile.absolutePath());
    SetWorkspaceName(workspaceFile.fileName());

    const QString runName =
        options.runName ? QString::fromLocal8Bit(options.runName->c_str()) : RunNameOfWorkspace(workspaceFile);
    const QString outputDir = options.outputDirectory
                                  ? QDir::current().absoluteFilePath(
                                        QString::fromLocal8Bit(options.outputDirectory->c_str()).trimmed())
                                  : workspaceFile.absolutePath();
    TVNRunParams& runData = workspace_->current().runTimes;
    runData.SetRunName(runName.trimmed());
    runData.SetRunDirectory(QDir::cleanPath(outputDir));
    overwrite_ = options.overwrite;
    // Preferences come with the preferences dialog; a batch run ignores their read anyway.
    simulationMenu_->StartSimulation();
}

void TSMainWindow::StartInteractive()
{
    WriteToStandardError("The set-up window is not yet available in this build.\n");
    ExitProgram(1);
}

#include "app/simulation_menu.h"

#include "app/batch_status.h"
#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/progress_controller.h"
#include "app/run_directory.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsSimulationFileRun(const WorkspaceRunParams& params)
{
    return params.simType.hydroModelId == SimTypeRunParams::kSimulationFile;
}

int ValidateBacklighter(WorkspaceRunParams& params)
{
    switch (params.backlighter.Validate()) {
    case 0:
        return 0;
    case 2:  // it uses an external radiation source that is switched off
        return 5;
    default:
        return 6;
    }
}

}  // namespace

int ValidateRunParams(WorkspaceRunParams& params)
{
    const bool fromFile = IsSimulationFileRun(params);
    const int format = params.simType.fileFormatId;
    if (params.simType.Validate() != 0)
        return 12;
    if (fromFile && params.geometry.Validate() != 0)
        return 1;
    if (fromFile && (format == SimTypeRunParams::kExodus || format == SimTypeRunParams::kPdb) &&
        params.hydrocodeVars.Validate() != 0)
        return 2;
    if (!fromFile && params.singleCell.Validate() != 0)
        return 8;
    if (params.materials.Validate() != 0)
        return 3;
    if (params.atomicData.ValidateCustomAtmFiles() != 0)
        return 4;
    if (fromFile && params.geometry.numDimensions < 2 && params.radSource.Validate() != 0)
        return 5;
    if (params.kineticsModel.Validate() != 0)
        return 10;
    if (const int code = ValidateBacklighter(params); code != 0)
        return code;
    if (params.spectralGrid.Validate() != 0)
        return 13;
    if (!fromFile)
        return 0;
    if (params.detector.Validate() != 0)
        return 7;
    if (params.runTimes.Validate() != 0)
        return 11;
    return 0;
}

int CheckRunFiles(WorkspaceRunParams& params)
{
    const struct {
        RunParamsComponent& component;
        int code;
    } checks[] = {
        {params.simType, 9},  {params.materials, 3},   {params.atomicData, 4},
        {params.radSource, 5}, {params.backlighter, 6}, {params.detector, 7},
    };
    for (const auto& check : checks) {
        if (check.component.CheckFiles(kFileCheckWarn) != 0)
            return check.code;
    }
    return 0;
}

MWSimulationMenu::MWSimulationMenu(TSMainWindow& mainWindow) : mainWindow_(mainWindow) {}

void MWSimulationMenu::StartSimulation()
{
    const bool batch = mainWindow_.IsBatch();
    if (!batch) {
        if (!mainWindow_.Progress().IsIdle()) {
            ShowWarning(QStringLiteral("A simulation is already running. \nPlease wait for it to finish."));
            return;
        }
        if (CommitShownPage() > 0)
            return;
    } else if (ReadBatchWorkspace() != 0) {
        return Refuse();
    }
    WorkspaceData& workspace = mainWindow_.Workspace();
    workspace.current().SetWorkspaceDir(mainWindow_.GetWorkspaceDir());
    workspace.readBuffer().SetWorkspaceDir(mainWindow_.GetWorkspaceDir());
    if (!batch)
        workspace.readBuffer() = workspace.current();
    if (ValidateRunParams(workspace.readBuffer()) > 0 || CheckRunFiles(workspace.readBuffer()) > 0)
        return Refuse();
    mainWindow_.SetRunStartDirectory(QDir::currentPath());
    if (PrepareRunDirectory() > 0)
        return Refuse();
    StartRun();
}

int MWSimulationMenu::CommitShownPage()
{
    // No set-up page is shown before the page host exists: nothing to commit.
    return 0;
}

int MWSimulationMenu::ReadBatchWorkspace()
{
    const QString path =
        QDir::toNativeSeparators(mainWindow_.GetWorkspaceDir() + QLatin1Char('/') + mainWindow_.GetWorkspaceName());
    QCoreApplication::processEvents();
    QFile file(path);
    const int result = mainWindow_.Workspace().ReadWorkspace(file, false);
    if (result == WorkspaceData::kOldStyleWorkspace)
        ShowWarning(QStringLiteral("Old style workspaces are no longer supported."));
    return result;
}

int MWSimulationMenu::PrepareRunDirectory()
{
    const TVNRunParams& runData = mainWindow_.Workspace().current().runTimes;
    RunDirectory runDirectory(runData.runDirectory, runData.runName);
    if (runDirectory.Prepare(mainWindow_.Overwrite()) != 0 || WriteWorkspaceCopy(runDirectory.Path()) != 0)
        return 1;
    // Only a start that goes on changes the current directory.
    if (!QDir::setCurrent(runDirectory.Path())) {
        ShowWarning(QStringLiteral("Unable to change directory path."));
        return 1;
    }
    QCoreApplication::processEvents();
    return 0;
}

int MWSimulationMenu::WriteWorkspaceCopy(const QString& runDirectory)
{
    const QString runName = mainWindow_.Workspace().current().runTimes.runName;
    const QString path = QDir::toNativeSeparators(runDirectory + QLatin1Char('/') + runName + QStringLiteral(".swc"));
    return mainWindow_.Workspace().WriteWorkspace(path, true, mainWindow_.IsBatch());
}

void MWSimulationMenu::StartRun()
{
    mainWindow_.ShowStatusMessage(QStringLiteral("Simulation started..."));
    QCoreApplication::processEvents();
    const TVNRunParams& runData = mainWindow_.Workspace().current().runTimes;
    SimulationRunInfo info;
    info.runName = runData.runName;
    info.workspaceCopy = runData.runName + QStringLiteral(".swc");
    info.workspaceName = mainWindow_.GetWorkspaceName();
    info.workingDirectory = QDir::toNativeSeparators(QFileInfo(runData.runDirectory).canonicalFilePath());
    mainWindow_.Progress().StartSimulation(info);
}

void MWSimulationMenu::Refuse()
{
    if (mainWindow_.IsBatch())
        mainWindow_.EndBatch(kBatchCouldNotStart);
}

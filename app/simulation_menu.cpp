#include "app/simulation_menu.h"

#include "app/batch_status.h"
#include "app/busy_wait.h"
#include "app/hydro_file_check_wait.h"
#include "app/main_window.h"
#include "app/main_window_primary_widget_impl.h"
#include "app/message_helpers.h"
#include "app/run_active_warning.h"
#include "app/run_directory.h"
#include "app/run_fields_where_held.h"
#include "app/run_output_estimate.h"
#include "app/run_start_read.h"
#include "app/sector_fit_check.h"
#include "app/user_dialogs.h"
#include "app/workspace_file_read.h"
#include "engine/runtime/engine_callbacks.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <cstdint>
#include <optional>

namespace {

constexpr std::int32_t kStartStopRequest = 2;  // as Abort All, and the Cancel of the start's read, request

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

// A netCDF-4 hydro file that would crash the reader is refused before the
// run; a stop of the start cancels the check, which says so. The user's own
// Cancel of the check stops the start quietly, as the Cancel of its read does.
// The check reads what the run may read too, so that the run checks the
// unchanged file no more.
int CheckHydroFileIntact(const WorkspaceRunParams& params, QWidget* window)
{
    if (!IsSimulationFileRun(params) || params.simType.fileFormatId != SimTypeRunParams::kExodus)
        return 0;
    bool cancelledByUser = false;
    const QString refusal = HydroFileRefusalWhileWaiting(params.simType.ResolvedFileName(), window, &cancelledByUser,
                                                         RunFieldsWhereHeld(params));
    if (refusal.isEmpty())
        return 0;
    if (cancelledByUser)
        SetAbortRequest(kStartStopRequest);
    else
        ShowWarning(refusal);
    return 9;
}

// A run whose per-pixel spectra alone would fill its file system is refused
// before anything is written.
int CheckOutputSpace(const WorkspaceRunParams& params, const QString& runDirectory)
{
    const QString refusal = RunOutputSpaceRefusal(params, runDirectory);
    if (refusal.isEmpty())
        return 0;
    ShowWarning(refusal);
    return 7;
}

}  // namespace

QString SimulationAlreadyRunningText()
{
    return QStringLiteral("A simulation is already running. \nPlease wait for it to finish.");
}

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
    // A single cell has no detector response files or backlighter spot to
    // check, but its image plane, its positions and crystal and its time
    // indices are checked as a file run's are.
    if (!fromFile && (params.detector.ValidateImagePlane() != 0 || params.detector.ValidatePositions() != 0))
        return 7;
    if (fromFile && params.detector.Validate() != 0)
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

MWSimulationMenu::MWSimulationMenu(TSMainWindow& mainWindow, QMenuBar* menuBar) : mainWindow_(mainWindow)
{
    QMenu* popup = menuBar->addMenu(QStringLiteral("Sim&ulation"));
    popup->setObjectName(QStringLiteral("simulation menu"));
    popup->addAction(QStringLiteral("&Start..."), this, &MWSimulationMenu::OnRunSimulation);
    popup->addSeparator();
}

void MWSimulationMenu::OnRunSimulation()
{
    mainWindow_.PrimaryWidget()->OnRunSimulationBtn();
}

void MWSimulationMenu::StartSimulation()
{
    if (!mainWindow_.IsBatch() && mainWindow_.IsRunActive()) {
        ShowWarning(SimulationAlreadyRunningText());
        return;
    }
    // From the user's Run to the run's thread the start counts as the run:
    // a close of the window is refused, and a stop (Abort All, a termination
    // request) ends it, within the step that waits or reads, or before the
    // next.
    const ProgressController::RunStartScope start(mainWindow_.Progress());
    // The file the start reads, unchanged, is the file its run reads.
    const RunStartOpenings openings;
    // A click held back from the window while the start waits is answered
    // as the window answers one during the run.
    const HeldInputNotice told(ShowRunActiveWarning);
    const std::optional<int> refusal = PrepareStart(start);
    if (start.Stopped())
        return mainWindow_.Progress().EndStoppedStart();
    if (refusal)
        return Refuse(*refusal);
    StartRun();
}

std::optional<int> MWSimulationMenu::PrepareStart(const ProgressController::RunStartScope& start)
{
    const bool batch = mainWindow_.IsBatch();
    if (batch ? ReadBatchWorkspace() != 0 : mainWindow_.PrimaryWidget()->StoreCurrentPage(false, true) > 0)
        return 0;
    WorkspaceData& workspace = mainWindow_.Workspace();
    workspace.current().SetWorkspaceDir(mainWindow_.GetWorkspaceDir());
    workspace.readBuffer().SetWorkspaceDir(mainWindow_.GetWorkspaceDir());
    if (!batch)
        workspace.readBuffer() = workspace.current();
    if (const int code = ValidateRunParams(workspace.readBuffer()); code > 0)
        return code;
    if (const int code = CheckRunFiles(workspace.readBuffer()); code > 0)
        return code;
    if (const int code = CheckHydroFileIntact(workspace.readBuffer(), &mainWindow_); code > 0)
        return code;
    // The mesh is read only once the file is known not to crash its reader;
    // a count that does not fit it is mended on the geometry page.
    if (CheckRepeatingSectorsFit(mainWindow_) != 0)
        return 1;
    if (const int code = CheckOutputSpace(workspace.readBuffer(), workspace.current().runTimes.runDirectory);
        code > 0)
        return code;
    // A stopped start makes no run directory.
    if (start.Stopped())
        return 0;
    mainWindow_.SetRunStartDirectory(QDir::currentPath());
    if (PrepareRunDirectory(start) > 0)
        return 0;
    return std::nullopt;
}

void MWSimulationMenu::ShowErrorPage(int code)
{
    MainWindowPrimaryWidgetImpl& host = *mainWindow_.PrimaryWidget();
    switch (code) {
    case 1: return host.OnGeometryBtn();
    case 2: return host.ShowHydroVarsPage();
    case 3: return host.OnMaterialsBtn();
    case 4: return host.OnAtomicDataBtn();
    case 5: return host.OnExtRadSourceBtn();
    case 6: return host.OnBacklighterBtn();
    case 7: return host.OnDetectorBtn();
    case 8: return host.ShowSingleCellPage();
    case 9:
    case 12: return host.OnSimTypeBtn();
    case 10: return host.OnKineticsModelBtn();
    case 11: return host.OnSimulationTimesBtn();
    case 13: return host.OnSpectralGridBtn();
    default: return;
    }
}

int MWSimulationMenu::ReadBatchWorkspace()
{
    const QString path =
        QDir::toNativeSeparators(mainWindow_.GetWorkspaceDir() + QLatin1Char('/') + mainWindow_.GetWorkspaceName());
    QCoreApplication::processEvents();
    return ReadWorkspaceFile(mainWindow_.Workspace(), path, false);
}

int MWSimulationMenu::PrepareRunDirectory(const ProgressController::RunStartScope& start)
{
    const TVNRunParams& runData = mainWindow_.Workspace().current().runTimes;
    RunDirectory runDirectory(runData.runDirectory, runData.runName);
    const auto allowOverwrite = [this] { return mainWindow_.IsBatch() ? mainWindow_.Overwrite() : AskOverwrite(); };
    // The copy is synced to the disk, which a busy disk makes last: it is
    // written while the window goes on with its events.
    const auto write = [&] {
        return runDirectory.Prepare(allowOverwrite) != 0 || WriteWorkspaceCopy(runDirectory.Path()) != 0 ? 1 : 0;
    };
    if (WriteForRunStart(write, runData.runName, &mainWindow_) != 0)
        return 1;
    // A start stopped while it wrote stays in the directory it started from.
    if (start.Stopped())
        return 0;
    // Only a start that goes on changes the current directory.
    if (!QDir::setCurrent(runDirectory.Path())) {
        ShowWarning(QStringLiteral("Unable to change directory path."));
        return 1;
    }
    QCoreApplication::processEvents();
    return 0;
}

bool MWSimulationMenu::AskOverwrite() const
{
    MessageRequest question;
    question.icon = MessageIcon::Question;
    question.caption = QStringLiteral("DidevodSetup - Run Simulation");
    question.text = QStringLiteral("A run with this name already exists. \n \nOverwrite existing results? \n");
    question.buttons = {QStringLiteral("Yes"), QStringLiteral("Cancel")};
    question.defaultButton = 1;
    question.escapeButton = 1;
    return AskQuestion(question) == 0;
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

void MWSimulationMenu::Refuse(int code)
{
    if (mainWindow_.IsBatch())
        mainWindow_.EndBatch(kBatchCouldNotStart);
    else
        ShowErrorPage(code);
}

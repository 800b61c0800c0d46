#include "app/main_window.h"

#include "app/application_icons.h"
#include "app/batch_status.h"
#include "app/console_session.h"
#include "app/display_menu.h"
#include "app/display_window_openers.h"
#include "app/edit_menu.h"
#include "app/file_menu.h"
#include "app/help_menu.h"
#include "app/hydro_file_check_wait.h"
#include "app/main_window_placement.h"
#include "app/main_window_primary_widget_impl.h"
#include "app/manual_pages.h"
#include "app/message_helpers.h"
#include "app/preferences_dialog_impl.h"
#include "app/progress_controller.h"
#include "app/run_active_warning.h"
#include "app/run_dialog.h"
#include "app/run_engine.h"
#include "app/run_guarded_engine_queries.h"
#include "app/run_start_read.h"
#include "app/simulation_menu.h"
#include "app/unattended_dialogs.h"
#include "app/user_dialogs.h"
#include "app/view_menu.h"
#include "app/window_hydro_file_read.h"
#include "app/workspace_message_bridge.h"
#include "display/image_3d_wgt.h"
#include "display/vg_menu_bar.h"
#include "display/view_los_window_impl.h"
#include "plot/blocking_calls.h"
#include "plot/graph_widget.h"
#include "plot/math_parser_defs_dialog.h"
#include "plot/on_screen_placement.h"
#include "plot/program_start.h"
#include "plot/termination_watchdog.h"
#include "setup/hydrocode_file_data.h"
#include "setup/periodic_table_selector_impl.h"
#include "setup/setup_page.h"
#include "setup/table_copy_buffer.h"
#include "workspace/file_helpers.h"
#include "workspace/system_reason.h"
#include "workspace/workspace_data.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QDialog>
#include <QOpenGLContext>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kProductVersion = "6.2.2Beta";

void WriteToStandardError(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void WriteToStandardOutput(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// The run name a workspace file gives: its name up to the last ".".
QString RunNameOfWorkspace(const QFileInfo& workspaceFile)
{
    const QString name = workspaceFile.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool PlatformOffersOpenGL()
{
    QOpenGLContext context;
    return context.create();
}

bool IsReadableFormat(int format)
{
    return format >= SimTypeRunParams::kExodus && format <= SimTypeRunParams::kLsp2;
}

}  // namespace

TSMainWindow::TSMainWindow(const CommandLineOptions& options, ShellParts parts)
    : parts_(std::move(parts)),
      applicationIcon_(MakeApplicationIcon()),
      applicationDir_(InstallationDirectory(QCoreApplication::applicationDirPath())),
      batch_(options.batch)
{
    processStartDirectory_ = QDir::currentPath();
    setObjectName(QStringLiteral("main window"));
    setAttribute(Qt::WA_DeleteOnClose);
    PlaceWithinScreen();
    SetMessageIcon(&applicationIcon_);
    setWindowIcon(QIcon(applicationIcon_));
    // Only the set-up window draws with OpenGL.
    openGLAvailable_ = !batch_ && PlatformOffersOpenGL();
    engine_ = parts_.makeEngine();
    engineQueries_ = parts_.makeEngineQueries();
    guardedQueries_ = std::make_unique<RunGuardedEngineQueries>(
        *engineQueries_, [this] { return progressController_ && progressController_->IsSimulationRunning(); });
    InitData();
    RegisterWorkspaceMessageBridge(this);
    CreateMenus();
    CreateToolBar();
    UpdateCaption();
    if (batch_) {
        RunBatch(options);
        return;
    }
    CreatePreferences();
    // A plot window's Exit asks this window to close, as its own Exit does.
    VGMenuBar::SetApplicationWindow(this);
    // The plotting library's dialogs find their help pages in the manual.
    VGLGraphWidget::SetPlotHelpPath(PlotHelpFolder(applicationDir_));
    InitGui();
    const bool opened = options.workspace && !options.workspace->empty() &&
                        fileMenu_->LoadWorkspace(QString::fromLocal8Bit(options.workspace->c_str())) == 0;
    if (!opened)
        pageHost_->ShowSimTypePage();
}

TSMainWindow::~TSMainWindow()
{
    // Nothing may reach this window through the message helpers any more.
    RegisterWorkspaceMessageBridge(nullptr);
    SetMessageIcon(nullptr);
}

void TSMainWindow::InitData()
{
    workspace_ = std::make_unique<WorkspaceData>();
    tableCopyBuffer_ = std::make_unique<TableCopyBuffer>();
    hydroFileData_ = parts_.makeHydroFileData(*guardedQueries_);
    hydroFileRead_ = false;
    workspaceName_.clear();
    workspaceDir_.clear();
    workspace_->SetMainWindow(this);
    workspace_->SetProductName(productName_);
    workspace_->SetProgramVersion(GetProductVersion());
    workspace_->current().SetDefaults();
    hydroFileData_->Clear(&workspace_->current());
    // The controller of the previous workspace goes first: it unregisters
    // itself from the engine's callbacks.
    progressController_.reset();
    progressController_ = std::make_unique<ProgressController>(*this, *engine_);
    SetApplicationName(productName_);
    SetNoGuiMode(batch_);
    KeepWorkspaceAsSaved();
}

void TSMainWindow::InitGui()
{
    CreatePages();
    // Sizes settle before the window exists on the screen, so that they need
    // not be passed on to it afterwards.
    layout()->activate();
    show();
    DetachFromConsole();
    QCoreApplication::processEvents();
    if (preferences_->ReadPreferencesFile() != 0)
        ShowPreferencesReadError();
    KeepWorkspaceAsSaved();
}

void TSMainWindow::ShowPreferencesReadError() const
{
    MessageRequest box;
    box.icon = MessageIcon::Warning;
    box.caption = productName_;
    box.text = QStringLiteral("Error occurred reading in Preferences file.\n\n"
                              "Not all data from Preferences file is being used.\n\n");
    box.buttons = {QStringLiteral("OK")};
    AskQuestion(box);
}

void TSMainWindow::CreatePages()
{
    // Replacing the central widget deletes the previous one, with its page
    // host and pages, once control is back in the event loop.
    pageHost_ = nullptr;
    auto* centralBox = new QFrame;
    centralBox->setObjectName(QStringLiteral("central box"));
    centralBox->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* boxLayout = new QVBoxLayout(centralBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(centralBox);
    centralBox->show();

    pageHost_ = new MainWindowPrimaryWidgetImpl(centralBox, *this, QStringLiteral("Main Window Primary Widget"));
    boxLayout->addWidget(CreatePageHostScrollArea(pageHost_));
    pageHost_->show();

    CreateDialogs();
    QWidget* pageBox = CreatePageScrollArea(pageHost_->m_setupParamsFrame);
    auto* pageLayout = new QVBoxLayout(pageBox);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    const SetupPageSet pages = parts_.makePages(pageBox, *this);
    for (int i = 0; i < kSetupPageCount; ++i)
        pageLayout->addWidget(pages.Page(PageAt(i))->PageWidget());

    displayWindows_ = parts_.makeDisplayWindows(*this);
    pageHost_->SetPages(pages);
    statusBar()->show();
}

QWidget* TSMainWindow::CreatePageHostScrollArea(QWidget* pageHost)
{
    // The page host is at least as tall as a small desktop leaves the window
    // between its bars and a window manager's frame: there it scrolls, so
    // that the window, frame included, fits the screen.
    auto* scrollArea = new QScrollArea;
    scrollArea->setObjectName(QStringLiteral("page host scroll area"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(pageHost);
    return scrollArea;
}

QWidget* TSMainWindow::CreatePageScrollArea(QWidget* pageFrame)
{
    // A page taller or wider than the window's share for it scrolls, so
    // that every control stays within reach at any window size.
    auto* scrollArea = new QScrollArea(pageFrame);
    scrollArea->setObjectName(QStringLiteral("page scroll area"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    auto* frameLayout = new QVBoxLayout(pageFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(scrollArea);
    auto* pageBox = new QWidget;
    pageBox->setObjectName(QStringLiteral("page box"));
    scrollArea->setWidget(pageBox);
    return pageBox;
}

void TSMainWindow::CreatePreferences()
{
    preferences_ = std::make_unique<PreferencesDialogImpl>(*this);
}

void TSMainWindow::CreateDialogs()
{
    runDialog_ = parts_.makeRunDialog(*this);
    periodicTableSelector_ = std::make_unique<PeriodicTableSelectorImpl>(this, applicationIcon_);
    periodicTableSelector_->EnableElementButtons(true);
}

void TSMainWindow::CreateMenus()
{
    fileMenu_ = std::make_unique<MWFileMenu>(*this, menuBar());
    editMenu_ = std::make_unique<MWEditMenu>(*this, menuBar());
    // Looked up when asked: File > New replaces the controller and its window.
    viewMenu_ = std::make_unique<MWViewMenu>(menuBar(), [this] {
        if (progressController_)
            progressController_->ShowProgressWindow();
    });
    simulationMenu_ = std::make_unique<MWSimulationMenu>(*this, menuBar());
    displayMenu_ = std::make_unique<MWDisplayMenu>(*this, menuBar(), openGLAvailable_, MakeDisplayWindowOpeners(*this));
    helpMenu_ = std::make_unique<MWHelpMenu>(*this, menuBar(), parts_.today);
}

void TSMainWindow::CreateToolBar()
{
    QToolBar* toolBar = addToolBar(QStringLiteral("file operations"));
    toolBar->setObjectName(QStringLiteral("file operations"));
    const struct {
        const char* name;
        QString text;
        QIcon icon;
        void (TSMainWindow::*slot)();
    } buttons[] = {
        {"open file", QStringLiteral("Open Workspace"), OpenWorkspaceIcon(), &TSMainWindow::OpenWorkspace},
        {"save file", QStringLiteral("Save Workspace File"), SaveWorkspaceIcon(), &TSMainWindow::SaveWorkspace},
    };
    for (const auto& button : buttons) {
        auto* toolButton = new QToolButton(toolBar);
        toolButton->setObjectName(QString::fromLatin1(button.name));
        toolButton->setIcon(button.icon);
        toolButton->setText(button.text);
        toolButton->setToolTip(button.text);
        connect(toolButton, &QToolButton::clicked, this, button.slot);
        toolBar->addWidget(toolButton);
    }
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

PageHost& TSMainWindow::GetPageHost()
{
    return *pageHost_;
}

SetupPage* TSMainWindow::GetPage(SetupPageId page)
{
    return pageHost_ != nullptr ? pageHost_->Page(page) : nullptr;
}

SetupPreferences& TSMainWindow::GetPreferences()
{
    return *preferences_;
}

QDialog* TSMainWindow::GetMathParserDefsDlg()
{
    if (!mathParserDefsDlg_) {
        mathParserDefsDlg_ = std::make_unique<DlgMathParserDefs_FastMath>();
        if (!applicationIcon_.isNull()) {
            mathParserDefsDlg_->setWindowIcon(QIcon(applicationIcon_));
        }
    }
    return mathParserDefsDlg_.get();
}

QString TSMainWindow::GetDidevodDir() const
{
    return ::GetDidevodDir(applicationDir_);
}

bool TSMainWindow::IsRunActive() const
{
    return !progressController_->IsIdle();
}

QString TSMainWindow::GetProductVersion() const
{
    return QString::fromLatin1(kProductVersion);
}

void TSMainWindow::ShowHelpPage(const QString& page)
{
    // Only a page inside the manual folder goes to the desktop's handler;
    // any other opens the built-in viewer with nothing loaded.
    const std::optional<QUrl> url = ManualPageUrl(page, applicationDir_);
    if (url && CurrentUserDialogs().OpenUrl(*url))
        return;
    helpMenu_->ShowHelpWindow(url.value_or(QUrl()));
}

QString TSMainWindow::ChooseOpenFile(const QString& caption, const QString& startDirectory, const QString& filter)
{
    return CurrentUserDialogs().Choose({ChooserKind::OpenFile, caption, startDirectory, filter});
}

QString TSMainWindow::ChooseSaveFile(const QString& caption, const QString& startDirectory, const QString& filter)
{
    return CurrentUserDialogs().Choose({ChooserKind::SaveFile, caption, startDirectory, filter});
}

QString TSMainWindow::ChooseDirectory(const QString& caption, const QString& startDirectory)
{
    return CurrentUserDialogs().Choose({ChooserKind::Directory, caption, startDirectory, QString()});
}

QColor TSMainWindow::ChooseColor(const QColor& initial, QWidget* parent)
{
    return CurrentUserDialogs().ChooseColor(initial, parent);
}

LosView3D* TSMainWindow::GetCurrentLosView3D()
{
    auto* window = qobject_cast<ViewLOSWindowImpl*>(FindDisplayWindow(QStringLiteral("view LOS")));
    return window != nullptr ? window->GetCurrentView() : nullptr;
}

int TSMainWindow::RunModalDialog(QDialog& dialog)
{
    return RunPlotDialog(dialog);
}

bool TSMainWindow::AskInformationYesNo(const QString& caption, const QString& text)
{
    MessageRequest request;
    request.icon = MessageIcon::Information;
    request.caption = caption;
    request.text = text;
    request.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    request.escapeButton = 1;
    return AskQuestion(request) == 0;
}

bool TSMainWindow::StartDetached(const QString& program, const QStringList& arguments)
{
    return StartProgramOnItsOwn(program, arguments);
}

void TSMainWindow::CloseHydroFile()
{
    // The readers keep no file open between reads: there is nothing to close.
}

int TSMainWindow::ReadHydroFile(bool useReadSet)
{
    const SimTypeRunParams& simType = useReadSet ? workspace_->readBuffer().simType : workspace_->current().simType;
    if (simType.hydroModelId == SimTypeRunParams::kSingleCell || hydroFileRead_)
        return 0;
    if (simType.hydroFileName.isEmpty()) {
        ShowWarning(QStringLiteral("No hydro file has been entered"));
        return 1;
    }
    if (!IsReadableFormat(simType.fileFormatId))
        return 0;
    // The engine's file readers belong to the simulation thread while it runs.
    if (progressController_->IsSimulationRunning()) {
        ShowRunActiveWarning();
        return 1;
    }
    const QString fileName = ResolveWorkspacePath(simType.hydroFileName, useReadSet
                                                                             ? workspace_->readBuffer().workspaceDir()
                                                                             : workspace_->current().workspaceDir());
    // The user's own Cancel of the check ends the read quietly, as the
    // read's Cancel does.
    bool cancelledByUser = false;
    if (const QString refusal = simType.fileFormatId == SimTypeRunParams::kExodus
                                    ? HydroFileRefusalWhileWaiting(fileName, this, &cancelledByUser)
                                    : QString();
        !refusal.isEmpty()) {
        if (!cancelledByUser)
            ShowWarning(refusal);
        return 1;
    }
    // The read set is read only for a run's start.
    const RunStartRead read = ReadHydroFileData(fileName, simType.fileFormatId, useReadSet);
    if (read.stopped) {
        // Stopped as asked, not failed: it ends without a word, and leaves
        // no part of the file described.
        hydroFileData_->Clear(hydroFileData_->owner);
        return 1;
    }
    if (read.status != 0) {
        ShowWarning(QStringLiteral("Unable to read the hydro file \n") + simType.hydroFileName);
        return read.status;
    }
    const int numDimensions =
        simType.fileFormatId == SimTypeRunParams::kLsp ? 2 : hydroFileData_->numDimensions;
    if (!batch_)
        workspace_->current().geometry.SetNumDimensions(numDimensions);
    hydroFileRead_ = true;
    if (!batch_ && pageHost_ != nullptr)
        pageHost_->RefreshCurrentPage();
    return 0;
}

RunStartRead TSMainWindow::ReadHydroFileData(const QString& fileName, int fileFormatId, bool forRunStart)
{
    const auto readFile = [&] { return hydroFileData_->ReadFile(fileName, fileFormatId); };
    if (!forRunStart)
        return ReadHydroFileForWindow(readFile, fileName, this);
    // A batch run's termination request raises the engine's abort request at
    // once (StopOnTerminationRequest); a window's stops of the start do too,
    // while the read leaves the window to its events: the read of a large
    // mesh ends within a piece, and the run, not yet started, does not start.
    const RunStartRead read = ReadForRunStart(readFile, fileName, this);
    if (read.stopped && batch_) {
        std::fputs("\nTermination requested: the run is aborted.\n", stdout);
        ExitProgram(kBatchCouldNotStart);
    }
    return read;
}

bool TSMainWindow::IsWorkspaceModified() const
{
    return workspace_->CurrentDiffersFromSaved();
}

bool TSMainWindow::HoldsUnsavedEditsUnattended()
{
    // What the page's checks would ask nobody answers: a page that cannot be
    // stored holds edits all the same.
    const UnattendedDialogs unattended;
    return fileMenu_->HoldsUnsavedEdits();
}

void TSMainWindow::KeepWorkspaceAsSaved()
{
    workspace_->KeepCurrentAsSaved();
}

void TSMainWindow::SetSingleCellMode()
{
    WorkspaceRunParams& params = workspace_->current();
    // Only a switch away from a simulation file drops what was set up for the
    // file. A set that is a single cell already, as read from a workspace,
    // keeps its detector and times: its run is the batch run of that file.
    const bool switching = params.simType.hydroModelId != SimTypeRunParams::kSingleCell;
    SetSimulationKind(SimTypeRunParams::kSingleCell);
    if (!switching)
        return;
    params.detector.SetDefaults(&params);
    params.runTimes.ResetHydroTimeIndices();
}

void TSMainWindow::SetHydroFileMode()
{
    SetSimulationKind(SimTypeRunParams::kSimulationFile);
}

void TSMainWindow::SetSimulationKind(int kind)
{
    workspace_->current().simType.hydroModelId = kind;
    if (pageHost_ != nullptr)
        pageHost_->EnableModeButtons(kind == SimTypeRunParams::kSingleCell);
}

QWidget* TSMainWindow::FindDisplayWindow(const QString& objectName) const
{
    for (const std::unique_ptr<QWidget>& window : displayWindows_) {
        if (window->objectName() == objectName)
            return window.get();
    }
    return nullptr;
}

void TSMainWindow::HideDisplayWindows()
{
    for (const std::unique_ptr<QWidget>& window : displayWindows_)
        window->hide();
}

void TSMainWindow::OpenWorkspace()
{
    fileMenu_->OpenWorkspace();
}

void TSMainWindow::SaveWorkspace()
{
    fileMenu_->SaveWorkspaceFile();
}

void TSMainWindow::PlaceWithinScreen()
{
    const QScreen* shownOn = screen();
    if (shownOn == nullptr)
        return;
    setGeometry(MainWindowGeometry(shownOn->availableGeometry(), WindowFrame(*this)));
}

void TSMainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    PlaceForFrame();
}

void TSMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!frameWatched_) {
        frameWatched_ = true;
        WhenFramed(*this, [this] { PlaceForFrame(); });
    }
}

void TSMainWindow::PlaceForFrame()
{
    const QMargins frame = WindowFrame(*this);
    if (frame.isNull() || frame == placedForFrame_)
        return;
    placedForFrame_ = frame;
    const QScreen* shownOn = screen();
    if (shownOn != nullptr && !shownOn->availableGeometry().contains(FramedGeometry(*this)))
        PlaceWithinScreen();
}

void TSMainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    fileMenu_->ExitApp();
}

void TSMainWindow::StopBatchRun()
{
    WriteToStandardOutput("\nTermination requested: the run is aborted.\n");
    AbortRunOnTermination();
}

void TSMainWindow::AbortRunOnTermination()
{
    constexpr unsigned kStopGraceSeconds = 20;
    progressController_->AbortAll();
    // The engine may be inside a step that polls no abort request for long.
    // The request's last guard ends the process if the run has not ended by
    // then, from outside the event loop, with the status of a stopped run;
    // the simulation thread still runs then: no exit handlers.
    ExtendTerminationLastGuard(kStopGraceSeconds, "The run did not stop in time; the process ends.\n");
}

void TSMainWindow::EndOnTerminationRequest()
{
    // A start the request stopped before it is answered here counts as the
    // run it would have been.
    const bool runActive = IsRunActive() || progressController_->StartEndedByTermination();
    // A program that loses nothing ends quietly, as at a logout.
    const bool editsUnsaved = HoldsUnsavedEditsUnattended();
    if (runActive)
        WriteToStandardOutput("\nTermination requested: the run is aborted.\n");
    else if (editsUnsaved)
        WriteToStandardOutput("\nTermination requested: the program ends.\n");
    if (editsUnsaved)
        WriteToStandardOutput("The workspace's edits were not saved.\n");
    if (!runActive) {
        EndWithoutAsking(0);
        return;
    }
    AbortRunOnTermination();
    constexpr int kRunEndLookMs = 10;
    auto* runEnd = new QTimer(this);
    connect(runEnd, &QTimer::timeout, this, [this, runEnd] {
        if (IsRunActive()) {
            // Nobody answers a question now, and one the run waits for
            // would hold it.
            CloseOpenQuestions();
            return;
        }
        runEnd->stop();
        EndWithoutAsking(kBatchStepFailed);
    });
    runEnd->start(kRunEndLookMs);
}

void TSMainWindow::EndWithoutAsking(int status)
{
    // Every event loop ends, those of questions and waits too, and any
    // started from now on ends at once: so does the warning of a failed
    // write of the preferences, which standard output keeps.
    QCoreApplication::exit(status);
    if (const std::error_code failure = preferences_->WritePreferencesFile())
        WriteToStandardOutput(
            (WithSystemReason(QStringLiteral("The preferences file was not written."), failure) + QLatin1Char('\n'))
                .toLocal8Bit()
                .constData());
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

    // A name that is not UTF-8 text would name some other directory than the one asked for.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString runName = options.runName ? utf8(QByteArrayView(*options.runName)) : RunNameOfWorkspace(workspaceFile);
    if (utf8.hasError()) {
        ShowWarning(QStringLiteral("Invalid run name: it is not valid UTF-8 text."));
        ExitProgram(kBatchCouldNotStart);
    }
    const QString outputDir = options.outputDirectory
                                  ? QDir::current().absoluteFilePath(
                                        QString::fromLocal8Bit(options.outputDirectory->c_str()).trimmed())
                                  : workspaceFile.absolutePath();
    TVNRunParams& runData = workspace_->current().runTimes;
    runData.SetRunName(runName.trimmed());
    runData.SetRunDirectory(QDir::cleanPath(outputDir));
    overwrite_ = options.overwrite;
    CreatePreferences();
    preferences_->ReadPreferencesFile();  // a batch run goes on whatever it finds
    simulationMenu_->StartSimulation();
}

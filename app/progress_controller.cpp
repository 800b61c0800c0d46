#include "app/progress_controller.h"

#include "app/batch_status.h"
#include "app/engine_events.h"
#include "app/information_kinds.h"
#include "app/message_helpers.h"
#include "app/progress_batch.h"
#include "app/progress_wgt_impl.h"
#include "app/progress_window_impl.h"
#include "app/run_control_host.h"
#include "app/run_event_channel.h"
#include "app/run_input.h"
#include "app/run_start_read.h"
#include "app/run_termination.h"
#include "app/simulation_thread.h"
#include "app/user_dialogs.h"
#include "app/viewer_program.h"
#include "engine/runtime/step_checks.h"
#include "plot/on_screen_placement.h"
#include "plot/program_start.h"
#include "plot/started_thread.h"
#include "plot/termination_request.h"
#include "plot/termination_watchdog.h"
#include "plot/thread_handover.h"
#include "workspace/engine_input_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kAllocationFailureHint = 9000;

QString ResultsDirectory(const SimulationRunInfo& info)
{
    return QDir::fromNativeSeparators(info.workingDirectory) + QLatin1Char('/') + info.runName +
           QStringLiteral("/results");
}

QString WorkspaceCopyPath(const SimulationRunInfo& info)
{
    return QDir::fromNativeSeparators(info.workingDirectory) + QLatin1Char('/') + info.runName + QLatin1Char('/') +
           info.workspaceCopy;
}

}  // namespace

ProgressController::ProgressController(RunControlHost& host, RunEngine& engine)
    : host_(host), engine_(engine), channel_(std::make_unique<RunEventChannel>())
{
    setObjectName(QString());
    CreateProgressWindow();
    channel_->SetProgressBarsShown(widget_ != nullptr);
    // The monitor shows the latest state a few frames a second; a console
    // prints every counter.
    channel_->SetProgressCoalesced(widget_ != nullptr);
    progressFrames_ = new QTimer(this);
    progressFrames_->setInterval(EventPostingCallbacks::kBatchPeriod);
    connect(progressFrames_, &QTimer::timeout, this, [this] { channel_->PostPendingProgress(); });
    channel_->SetReceiver(this);
    register_engine_callbacks(channel_.get());
    SetWaitForGui(false);
}

ProgressController::~ProgressController()
{
    AbortRunLeftRunning();
    thread_.reset();  // waits for a running thread
    window_.reset();
    register_engine_callbacks(nullptr);
    channel_->SetReceiver(nullptr);
}

void ProgressController::CreateProgressWindow()
{
    if (host_.IsBatch())
        return;
    window_ = std::make_unique<ProgressWindowImpl>(host_.GetApplicationIcon());
    widget_ = new ProgressWgtImpl(window_.get(), *this, host_);
    window_->setCentralWidget(widget_);
    // The frame carries the monitor's caption.
    window_->setWindowTitle(widget_->windowTitle());
    window_->hide();
}

QWidget* ProgressController::ProgressWindow() const
{
    return window_.get();
}

void ProgressController::ShowProgressWindow()
{
    if (!window_)
        return;
    if (const QScreen* screen = window_->screen()) {
        // Before the first show the window manager's frame is not known; a
        // title bar's height stands in for it.
        const QSize frame = window_->isVisible() ? FramedGeometry(*window_).size() - window_->size() : QSize(0, 32);
        widget_->FitMinimumWithin(screen->availableGeometry().size() - frame);
    }
    ShowOnScreen(*window_, nullptr);
    window_->raise();
}

bool ProgressController::IsSimulationRunning() const
{
    return threadRunning_ || RunStartReadsElsewhere();
}

ProgressController::RunStartScope::RunStartScope(ProgressController& controller) : controller_(controller)
{
    controller_.idle_ = false;
    controller_.starting_ = true;
    // A request from now on is this start's.
    LowerAbortRequest();
}

ProgressController::RunStartScope::~RunStartScope()
{
    controller_.starting_ = false;
    if (controller_.threadRunning_)
        return;
    controller_.idle_ = true;
    LowerAbortRequest();
}

bool ProgressController::RunStartScope::Stopped() const
{
    return abort_request_pending();
}

void ProgressController::EndStoppedStart()
{
    startEndedByTermination_ = startEndedByTermination_ || TerminationRequested();
    if (host_.IsBatch())
        SayRunAbortedOnTermination();  // nothing else stops a batch run
    EndUnstartedRun();
}

bool ProgressController::StartSimulation(const SimulationRunInfo& info)
{
    if (threadRunning_ || (!idle_ && !starting_))
        return false;
    // As a RunStartScope does, for a start made without one.
    if (!starting_)
        LowerAbortRequest();
    idle_ = false;
    runActive_ = true;
    aborted_ = completedArrived_ = failureArrived_ = hydroFileUnread_ = false;
    completedSteps_ = 0;
    printer_.Reset();
    runInfo_ = info;
    hydroFileUnread_ = host_.ReadHydroFile(true) != 0;
    // Abort All, a termination request or a quit during the read stopped it:
    // the run does not start.
    if (abort_request_pending()) {
        EndStoppedStart();
        return false;
    }

    thread_.reset();  // the previous run's thread has ended: its kind 23 was handled
    thread_ = std::make_unique<SimulationThread>(this, engine_, *channel_, ResultsDirectory(info));
    EngineInputRecord& input = thread_->RunInput();
    if (PrepareRunInput(host_.GetWorkspaceDir(), WorkspaceCopyPath(info), info.runName, input) != 0 ||
        !CheckRunLoopCounts(input))
        return EndUnstartedRun();
    if (widget_ != nullptr) {
        widget_->StartRun(input, info);
        ShowProgressWindow();
        progressFrames_->start();
    }
    SetWaitForGui(true);
    threadRunning_ = true;
    // Normally kind 23 ends the run; when the thread could not post it (no
    // memory left), the end of the thread does. A late signal of an earlier
    // thread finds the current one still running and changes nothing.
    connect(thread_.get(), &QThread::finished, this, [this] {
        if (!idle_ && thread_ && thread_->isFinished())
            OnRunFinished();
    });
    HandOnRunStartOpenings(thread_->OpeningsOfStart());
    thread_->start();
    if (!thread_->isRunning() && !thread_->isFinished()) {
        // Qt only warns when no thread can be created; nothing would end the run.
        SetWaitForGui(false);
        progressFrames_->stop();
        threadRunning_ = false;
        idle_ = true;
        runActive_ = false;
        ShowWarning(ThreadNotStartedText(QStringLiteral("simulation")));
        if (host_.IsBatch())
            host_.EndBatch(kBatchCouldNotStart);
        return false;
    }
    // From now on a batch run that a request ends has run: the last guard
    // ends it as a stopped run ends.
    SetTerminationLastGuardStatus(kBatchStepFailed);
    return true;
}

bool ProgressController::EndUnstartedRun()
{
    idle_ = true;
    runActive_ = false;
    LowerAbortRequest();
    if (host_.IsBatch())
        host_.EndBatch(kBatchCouldNotStart);
    return false;
}

void ProgressController::AbortRunLeftRunning()
{
    if (!thread_ || !thread_->isRunning())
        return;
    SetWaitForGui(false);
    AbortAll();
    thread_->SetAbortSimulation(true);
    // A wait of the thread's ends when its event is gone, handled or not.
    constexpr unsigned long kDropEventsMs = 10;
    do {
        QCoreApplication::removePostedEvents(this);
    } while (!thread_->wait(kDropEventsMs));
}

void ProgressController::AbortAll()
{
    aborted_ = true;
    SetAbortRequest(2);
    // The thread's own flag: no further index starts even when the engine
    // finishes its step before it polls the request.
    if (thread_ && runActive_)
        thread_->SetAbortSimulation(true);
}

void ProgressController::AbortCurrent()
{
    SetAbortRequest(1);
}

void ProgressController::customEvent(QEvent* event)
{
    MarkHandOverReceived(event);
    if (event->type() == InformationEvent::EventType)
        HandleInformation(*static_cast<InformationEvent*>(event));
    else if (event->type() == ControlEvent::EventType)
        HandleControl(*static_cast<ControlEvent*>(event));
    else if (event->type() == ProgressBatchEvent::EventType && widget_ != nullptr)
        widget_->DisplayProgressReports(static_cast<ProgressBatchEvent*>(event)->Batch().Take());
}

void ProgressController::HandleInformation(const InformationEvent& event)
{
    if (event.Kind() == kInfoThreadFinished) {
        OnRunFinished();
        return;
    }
    if (widget_ != nullptr)
        widget_->DisplayInformationEvent(event);
    else
        printer_.PrintInformation(event);
    if (event.Kind() == kInfoRunCompleted) {
        runActive_ = false;
        completedArrived_ = true;
    }
}

void ProgressController::HandleControl(const ControlEvent& event)
{
    const bool active = runActive_;
    switch (event.Code()) {
    case control_run_aborted:
    case control_user_run_abort:
        if (active && thread_)
            thread_->SetAbortSimulation(true);
        runActive_ = false;
        aborted_ = true;
        break;
    case control_step_aborted:
    case control_user_step_abort:
        if (active && thread_)
            thread_->SetAbortTimeStep(true);
        break;
    case control_step_completed:
        // An Abort All of the user stays in force although the step completed.
        if (active && thread_)
            thread_->SetAbortTimeStep(false);
        break;
    case control_abort_message:
        if (event.Value() == kAllocationFailureHint)
            ShowWarning(event.Text() + QStringLiteral("\nPlease save your work and close the application."));
        break;
    default:
        break;
    }
    if (active) {
        if (event.Code() == control_step_completed)
            ++completedSteps_;
        else if (event.Code() != control_abort_message)
            failureArrived_ = true;
    }
    if (widget_ != nullptr && active)
        widget_->DisplayControlEvent(event, RunningIndex());
    else
        printer_.PrintControl(event, RunningIndex());
}

int ProgressController::RunningIndex() const
{
    return thread_ ? thread_->RunningIndex() : -1;
}

bool ProgressController::EveryStepCompleted() const
{
    return completedArrived_ && !failureArrived_ && thread_ && completedSteps_ == thread_->ExpectedSteps();
}

void ProgressController::OnRunFinished()
{
    SetWaitForGui(false);
    LowerAbortRequest();
    host_.ClearHydroFileRead();
    QDir::setCurrent(host_.RunStartDirectory());
    if (thread_)
        thread_->wait();
    threadRunning_ = false;
    runActive_ = false;
    idle_ = true;
    if (host_.IsBatch()) {
        printer_.PrintRunSummary();
        const bool succeeded = EveryStepCompleted() && !aborted_ && !hydroFileUnread_;
        host_.EndBatch(succeeded ? kBatchCompleted : kBatchStepFailed);
        return;
    }
    ShowRunEndInMonitor();
    host_.ShowStatusMessage(QStringLiteral("Simulation finished"));
    if (!aborted_)
        AskToLaunchViewer();
}

void ProgressController::ShowRunEndInMonitor()
{
    if (widget_ == nullptr)
        return;
    widget_->StopTimer();
    progressFrames_->stop();
    if (printer_.HadWarnings())
        widget_->AppendLog(RunWarningsNote());
    if (!printer_.IncompleteTimeSteps().isEmpty())
        widget_->AppendLog(printer_.IncompleteTimeSteps());
}

void ProgressController::AskToLaunchViewer() const
{
    MessageRequest question;
    question.icon = MessageIcon::Information;
    question.caption = ApplicationName();
    question.text = QStringLiteral("Simulation has completed.\n\nWould you like to launch Dodazud?\n\n");
    question.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    question.defaultButton = 1;
    question.escapeButton = 1;
    if (AskQuestion(question) == 0)
        LaunchViewer();
}

QString ProgressController::GetViewerPath() const
{
    return ViewerProgramPath(QCoreApplication::applicationDirPath(), host_.GetApplicationDir());
}

bool ProgressController::LaunchViewer() const
{
    const QString program = GetViewerPath();
    const QFileInfo programFile(program);
    if (!programFile.isFile() || !programFile.isExecutable()) {
        ShowWarning(QStringLiteral("Dodazud application not found.  Process not launched.\n"));
        return false;
    }
    // The copy of the run on display: always the absolute path, one argument.
    const QString copy = QDir(runInfo_.workingDirectory).absoluteFilePath(runInfo_.runName + QLatin1Char('/') +
                                                                         runInfo_.runName + QStringLiteral(".swc"));
    if (!StartProgramOnItsOwn(program, {QDir::toNativeSeparators(copy)})) {
        ShowWarning(QStringLiteral("Problem occurred starting up Dodazud application.  Aborted."));
        return false;
    }
    return true;
}

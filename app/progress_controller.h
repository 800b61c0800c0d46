#pragma once

#include "app/console_printer.h"
#include "app/simulation_run_info.h"

#include <QObject>
#include <QString>

#include <memory>

class ControlEvent;
class InformationEvent;
class ProgressWgtImpl;
class ProgressWindowImpl;
class QTimer;
class QWidget;
class RunControlHost;
class RunEngine;
class RunEventChannel;
class SimulationThread;

// The GUI-thread end of a run: starts it in a SimulationThread, handles the
// events the engine posts (shown in the progress monitor, or printed in batch
// mode), turns the Abort buttons into abort requests and handles the end of
// the run: interactively it offers to start the viewer on a run that was not
// aborted.
//
// A batch process ends at the end of the run with status 0 when every time
// step completed, 2 when the run could not start and 3 otherwise.
class ProgressController : public QObject {
    Q_OBJECT

public:
    ProgressController(RunControlHost& host, RunEngine& engine);
    ~ProgressController() override;

    // Starts a run of the copy <working directory>/<run>/<run>.swc. False when
    // it did not start: a run is still active, a stop ended the read of the
    // mesh, the copy could not be read or exported, or no thread could be
    // created (a batch process then ends with status 2). Inside a
    // RunStartScope it is that start's last step.
    bool StartSimulation(const SimulationRunInfo& info);

    // True while no run is active: from creation, and again once the end of
    // a run has been handled (or its start failed or was stopped).
    bool IsIdle() const { return idle_; }
    // True while the simulation thread uses the engine, from its start until
    // the end of the run has been handled, or a run's start reads the mesh
    // on a thread other than the caller's. The engine's file readers are
    // not for the GUI thread then.
    bool IsSimulationRunning() const;

    // While it lives, a run's start counts as the run, from the user's Run
    // to the start of the run's thread (its checks of the hydro file, its
    // reads of the mesh, its questions): the controller is not idle, so that
    // a close of the window is refused as during a run, and Abort All or a
    // termination request stops the start. An abort request left from
    // before (an Abort All while no run was active) is dropped as it opens;
    // a termination request is never dropped.
    class RunStartScope {
    public:
        explicit RunStartScope(ProgressController& controller);
        ~RunStartScope();
        RunStartScope(const RunStartScope&) = delete;
        RunStartScope& operator=(const RunStartScope&) = delete;

        // Whether the start was stopped: it ends without a run.
        bool Stopped() const;

    private:
        ProgressController& controller_;
    };

    // Ends a start that a stop ended, before the run's thread: the
    // controller idle again; a batch process says so and ends with status 2.
    void EndStoppedStart();
    // Whether a termination request stopped a start: the run the user asked
    // for was interrupted, as one that a request stops while it runs.
    bool StartEndedByTermination() const { return startEndedByTermination_; }

    void AbortAll();
    void AbortCurrent();
    // "Incomplete timesteps: " and each index once; the list ends the run's log.
    void AddIncompleteTimeStep(int timeIndex) { printer_.AddIncompleteTimeStep(timeIndex); }
    // A warning was reported: the end of the run says so.
    void MarkWarnings() { printer_.MarkWarnings(); }

    // The progress monitor; null in batch mode.
    ProgressWgtImpl* ProgressWidget() const { return widget_; }
    // The progress window of an interactive run; null in batch mode.
    QWidget* ProgressWindow() const;
    void ShowProgressWindow();

    // The viewer of this program's build or installation (viewer_program.h).
    QString GetViewerPath() const;
    // Starts the viewer on the run's workspace copy; false (with a warning)
    // when it is missing or does not start.
    bool LaunchViewer() const;

    ConsolePrinter& Printer() { return printer_; }

protected:
    void customEvent(QEvent* event) override;

private:
    void HandleInformation(const InformationEvent& event);
    void HandleControl(const ControlEvent& event);
    void CreateProgressWindow();
    void OnRunFinished();
    // A start that ends before its thread starts: the controller idle again.
    bool EndUnstartedRun();
    // The window goes while the run's thread runs: the run is aborted, and
    // its events are dropped as they come, so that nothing waits for them.
    void AbortRunLeftRunning();
    void ShowRunEndInMonitor();
    void AskToLaunchViewer() const;
    bool EveryStepCompleted() const;
    int RunningIndex() const;

    RunControlHost& host_;
    RunEngine& engine_;
    std::unique_ptr<RunEventChannel> channel_;
    std::unique_ptr<SimulationThread> thread_;
    std::unique_ptr<ProgressWindowImpl> window_;
    // While a run is shown: the bar and image reports that wait for a later
    // one are posted all the same, so the monitor shows them within a frame
    // even when the engine reports nothing more for a while.
    QTimer* progressFrames_ = nullptr;
    ProgressWgtImpl* widget_ = nullptr;  // the window's central widget
    SimulationRunInfo runInfo_;
    ConsolePrinter printer_;
    bool idle_ = true;
    bool starting_ = false;  // a RunStartScope lives
    bool startEndedByTermination_ = false;
    bool runActive_ = false;
    bool threadRunning_ = false;
    bool aborted_ = false;
    bool completedArrived_ = false;
    bool failureArrived_ = false;
    // The start could not read the hydro file (its times, its sizes): the
    // run goes on, each step reading for itself, but it is no success.
    bool hydroFileUnread_ = false;
    int completedSteps_ = 0;
};

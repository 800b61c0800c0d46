#pragma once

#include "engine/hydro/netcdf_openings.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <system_error>

class QObject;
class RunEngine;
class RunEventChannel;
struct EngineInputRecord;

// The thread a run computes in: it copies the run input into the engine,
// initialises it and runs one engine step per selected time index (steady
// state) or per step of the time grid (time dependent), each inside its own
// directory results/tNNNN of the run. Its last events are information kind 3
// (completed; not after a whole-run abort) and kind 23 (finished).
//
// How a failure goes on is decided from the control codes its own engine
// calls posted: 1 or 5 end the run, 2 or 4 only the current time index. A
// std::bad_alloc out of an engine call becomes the engine's allocation
// report (error 9000) and ends that time index; the process never ends
// for it.
class SimulationThread : public QThread {
public:
    // `resultsDir` is the run's results directory (absolute).
    SimulationThread(QObject* receiver, RunEngine& engine, RunEventChannel& channel, QString resultsDir);
    ~SimulationThread() override;

    // Written before the thread starts; not touched by others while it runs.
    EngineInputRecord& RunInput() { return *runInput_; }
    // The openings of the hydro file that the run's start made, handed on
    // before the thread starts (RunStartOpenings): the run keeps those of
    // the file unchanged since, and closes them as it ends.
    didevod::hydro::netcdf_openings_handover& OpeningsOfStart() { return openingsOfStart_; }

    // Set by the controller from the events it handles.
    void SetAbortSimulation(bool abort) { abortSimulation_.store(abort); }
    void SetAbortTimeStep(bool abort) { abortTimeStep_.store(abort); }

    // The time index (or step) being computed; -1 before the first.
    int RunningIndex() const { return runningIndex_.load(); }
    // How many steps complete a run of this input.
    int ExpectedSteps() const;

    // "t" and the number with at least four digits: t0003, t0123, t12345.
    static QString TimeDirectoryName(int number);

protected:
    void run() override;

private:
    void RunIndices();
    void RunTimeDependent();
    void RunSteadyStateLoop(int firstPosition, bool initialised);
    bool RunEngineInitialization(int timeIndex);
    // Makes the time directory the current one; the system's reason when it cannot.
    std::error_code MakeTimeDirectory(int number);
    void DoTimeStep(int timeIndex);
    void DoTdepTimeStep(int step, bool computeSpectrum);
    void ReportUnusableTimeDirectory(std::error_code reason);
    void ClearStepAbort();
    bool RunAborted() const;
    void PostClosingEvents();

    QObject* receiver_;
    RunEngine& engine_;
    RunEventChannel& channel_;
    QString resultsDir_;
    std::unique_ptr<EngineInputRecord> runInput_;
    didevod::hydro::netcdf_openings_handover openingsOfStart_;
    std::atomic<bool> abortSimulation_{false};
    std::atomic<bool> abortTimeStep_{false};
    std::atomic<int> runningIndex_{-1};
};

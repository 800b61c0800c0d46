#include "app/simulation_thread.h"

#include "app/engine_events.h"
#include "app/information_kinds.h"
#include "app/run_directory.h"
#include "app/run_engine.h"
#include "app/run_event_channel.h"
#include "app/run_termination.h"
#include "engine/hydro/netcdf_openings.h"
#include "engine/runtime/engine_status_channel.h"
#include "plot/thread_handover.h"
#include "workspace/engine_input_record.h"
#include "workspace/system_reason.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <new>

#include <unistd.h>

namespace {

// Runs one engine entry point. Memory that ran out outside the engine's own
// arrays (a std::bad_alloc) must not end the process: it becomes the engine's
// allocation report, which ends the step, and the call counts as failed.
// When even that report cannot be posted, the channel has still recorded
// the step's end before posting, or the step simply never completes.
template <class EngineCall>
bool WithinMemory(const char* routine, EngineCall call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        try {
            report_memory_exhausted(routine);
        } catch (const std::bad_alloc&) {
        }
        return false;
    }
}

}  // namespace

SimulationThread::SimulationThread(QObject* receiver, RunEngine& engine, RunEventChannel& channel,
                                   QString resultsDir)
    : receiver_(receiver), engine_(engine), channel_(channel), resultsDir_(std::move(resultsDir)),
      runInput_(std::make_unique<EngineInputRecord>())
{
    // An earlier run's request is lowered here, on the thread that starts
    // the run, before the run's thread begins: a request made from now on (an
    // Abort All, a termination request's signal handler) is this run's, and
    // the run's thread finds it at its first poll; so does a termination
    // request made before, which stays in force.
    LowerAbortRequest();
}

SimulationThread::~SimulationThread()
{
    wait();
}

int SimulationThread::ExpectedSteps() const
{
    const EngineInputRecord& input = *runInput_;
    return input.material.time_dependent != 0 ? input.material.num_tdep_sim_times
                                              : input.simulation_file.num_time_indices;
}

QString SimulationThread::TimeDirectoryName(int number)
{
    return QStringLiteral("t%1").arg(number, 4, 10, QLatin1Char('0'));
}

void SimulationThread::run()
{
    // A post of the thread's own that finds no memory ends the run here; the
    // controller then learns of the end from the thread's finished signal.
    try {
        RunIndices();
    } catch (const std::bad_alloc&) {
    }
}

// An Abort All that came before the thread began stays in force: the thread
// is made for one run, its flag starts clear.
void SimulationThread::RunIndices()
{
    abortTimeStep_.store(false);
    channel_.ClearStepRecord();
    channel_.RecordPostsOfThisThread();
    // The steps read the hydro file again and again: one opening of it
    // serves the run, the one its start made if the file is unchanged since,
    // and is closed as the run ends.
    const didevod::hydro::kept_netcdf_openings openingsOfRun(
        openingsOfStart_, didevod::hydro::kept_netcdf_openings::at_end::close);
    engine_.CopyInput(*runInput_);

    const EngineInputRecord& input = *runInput_;
    const int first = input.simulation_file.time_index[0];
    runningIndex_.store(first);
    const bool initialised = RunEngineInitialization(first);
    if (initialised && !RunAborted() && input.material.time_dependent != 0) {
        RunTimeDependent();
        return;
    }
    if (initialised) {
        RunSteadyStateLoop(0, true);
    } else if (!RunAborted() && channel_.StepEnded()) {
        // Only this time index failed: the next one initialises again.
        ClearStepAbort();
        RunSteadyStateLoop(1, false);
    }
    PostClosingEvents();
}

void SimulationThread::RunSteadyStateLoop(int firstPosition, bool initialised)
{
    const EngineInputRecord& input = *runInput_;
    for (int position = firstPosition; position < input.simulation_file.num_time_indices && !RunAborted();
         ++position) {
        const int timeIndex = input.simulation_file.time_index[position];
        runningIndex_.store(timeIndex);
        if (!initialised) {
            initialised = RunEngineInitialization(timeIndex);
            if (RunAborted())
                return;
            if (!initialised || channel_.StepEnded()) {
                ClearStepAbort();
                continue;
            }
        }
        if (const std::error_code failure = MakeTimeDirectory(timeIndex)) {
            ReportUnusableTimeDirectory(failure);
            return;
        }
        DoTimeStep(timeIndex);
        ClearStepAbort();
    }
}

void SimulationThread::RunTimeDependent()
{
    ClearStepAbort();
    engine_.CopyInput(*runInput_);
    const EngineInputRecord& input = *runInput_;
    for (int step = 1; step <= input.material.num_tdep_sim_times && !RunAborted(); ++step) {
        runningIndex_.store(step);
        if (const std::error_code failure = MakeTimeDirectory(step)) {
            ReportUnusableTimeDirectory(failure);
            break;
        }
        DoTdepTimeStep(step, input.material.tdep_spectrum_flag[step - 1] != 0);
        ClearStepAbort();
    }
    PostClosingEvents();
}

bool SimulationThread::RunEngineInitialization(int timeIndex)
{
    channel_.ClearStepRecord();
    return WithinMemory("initialize_simulation", [&] { return engine_.Initialize(timeIndex); });
}

std::error_code SimulationThread::MakeTimeDirectory(int number)
{
    // A negative number can only come from a damaged copy.
    if (number < 0)
        return std::make_error_code(std::errc::invalid_argument);
    const QString path = resultsDir_ + QLatin1Char('/') + TimeDirectoryName(number);
    const QFileInfo entry(path);
    // A link could lead the run's files out of the run directory: it is
    // refused as a file in the way is (EEXIST).
    if (!entry.isDir() || entry.isSymLink())
        if (const std::error_code failure = MakeDirectory(path))
            return failure;
    if (::chdir(QFile::encodeName(path).constData()) != 0)
        return {errno, std::generic_category()};
    return {};
}

void SimulationThread::DoTimeStep(int timeIndex)
{
    LowerAbortRequest();
    channel_.ClearStepRecord();
    WithinMemory("run_time_step", [&] {
        engine_.TimeStep(timeIndex);
        return true;
    });
}

void SimulationThread::DoTdepTimeStep(int step, bool computeSpectrum)
{
    LowerAbortRequest();
    channel_.ClearStepRecord();
    WithinMemory("run_tdep_time_step", [&] {
        engine_.TdepTimeStep(step, computeSpectrum);
        return true;
    });
}

void SimulationThread::ReportUnusableTimeDirectory(std::error_code reason)
{
    abortSimulation_.store(true);
    const QString text = WithSystemReason(QStringLiteral("Unable to create time directory"), reason);
    channel_.PostPendingProgress();
    PostHandedOver(receiver_, new ControlEvent(control_run_aborted, text, -1));
}

void SimulationThread::ClearStepAbort()
{
    abortTimeStep_.store(false);
    channel_.ClearStepRecord();
    LowerAbortRequest();
}

bool SimulationThread::RunAborted() const
{
    return abortSimulation_.load() || channel_.RunEnded();
}

void SimulationThread::PostClosingEvents()
{
    channel_.PostPendingProgress();
    if (!RunAborted())
        PostHandedOver(receiver_, new InformationEvent(kInfoRunCompleted, QString(), -1, -1, -1, -1.0));
    PostHandedOver(receiver_, new InformationEvent(kInfoThreadFinished, QString(), -1, -1, -1, -1.0));
}

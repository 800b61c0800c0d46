#include "app/run_start_read.h"

#include "app/busy_wait.h"
#include "app/message_helpers.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/netcdf_openings.h"
#include "engine/runtime/engine_callbacks.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"
#include "setup/wait_cursor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr std::int32_t kStopRequest = 2;  // as Abort All requests

std::atomic<bool> startReading{false};
thread_local bool startReader = false;

using didevod::hydro::kept_netcdf_openings;
using didevod::hydro::netcdf_openings_handover;

// The openings of the start in progress (RunStartOpenings): the thread's
// that starts runs.
netcdf_openings_handover* startOpenings = nullptr;

// `keptFor`: the openings of the start the read is part of, if any.
RunStartRead ReadPolled(const std::function<int()>& read, netcdf_openings_handover* keptFor)
{
    const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
    // The read asks its file for several parts: one opening serves them,
    // and the start's next read and its run after it.
    netcdf_openings_handover noneBefore;
    const kept_netcdf_openings oneOpening(keptFor != nullptr ? *keptFor : noneBefore,
                                          keptFor != nullptr ? kept_netcdf_openings::at_end::leave_in_handover
                                                             : kept_netcdf_openings::at_end::close);
    RunStartRead result;
    result.status = read();
    result.stopped = reads.stopped();
    return result;
}

// The step a quit left to end: a read ends at its next look at the request,
// a write once written; a box it hands to this thread meanwhile is still
// taken (and, the application quitting, closed at once).
void StopAndWait(const std::atomic<bool>& done)
{
    SetAbortRequest(kStopRequest);
    while (!done) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A step that no thread can be started for stops the start, as its Cancel
// does, once the user has been told why.
RunStartRead StopForWantOfThread(const QString& purpose)
{
    ShowWarning(ThreadNotStartedText(purpose));
    SetAbortRequest(kStopRequest);
    return {0, true};
}

// What a step of the start run off the window's thread shows while it lasts,
// and names when no thread can be started for it.
struct OffThreadStep {
    BusyDialog dialog;
    QString purpose;
    bool reads;  // the engine's readers are the step's while it runs
};

RunStartRead OnThreadOfItsOwn(const std::function<RunStartRead()>& step, const OffThreadStep& shown,
                              QWidget* parent)
{
    RunStartRead result;
    std::atomic<bool> done{false};
    QEventLoop loop;
    startReading = shown.reads;
    std::optional<std::thread> worker = StartThread([&] {
        startReader = true;
        result = step();
        done = true;
        QueueHandedOver(&loop, [&loop] { loop.quit(); });
    });
    if (!worker) {
        startReading = false;
        return StopForWantOfThread(shown.purpose);
    }
    {
        const WaitCursor waiting;
        WaitWhileBusy(loop, done, shown.dialog, [] { SetAbortRequest(kStopRequest); }, parent);
    }
    if (!done)
        StopAndWait(done);
    worker->join();
    startReading = false;
    return result;
}

RunStartRead ReadKeeping(netcdf_openings_handover* keptFor, const std::function<int()>& read,
                         const QString& fileName, QWidget* parent, const QString& title)
{
    if (IsNoGuiMode())
        return ReadPolled(read, keptFor);
    const QString label = QStringLiteral("Reading %1 ...").arg(QFileInfo(fileName).fileName());
    return OnThreadOfItsOwn([&] { return ReadPolled(read, keptFor); },
                            {{QStringLiteral("runStartReadDialog"), title, label}, QStringLiteral("hydro file read"), true},
                            parent);
}

}  // namespace

RunStartRead ReadForRunStart(const std::function<int()>& read, const QString& fileName, QWidget* parent)
{
    return ReadKeeping(startOpenings, read, fileName, parent, QStringLiteral("Starting the run"));
}

RunStartRead ReadAsRunStartReads(const std::function<int()>& read, const QString& fileName, QWidget* parent,
                                 const QString& title)
{
    return ReadKeeping(nullptr, read, fileName, parent, title);
}

RunStartOpenings::RunStartOpenings()
    : openings_(std::make_unique<netcdf_openings_handover>()), outer_(std::exchange(startOpenings, openings_.get()))
{
}

RunStartOpenings::~RunStartOpenings()
{
    startOpenings = outer_;
}

void HandOnRunStartOpenings(netcdf_openings_handover& run)
{
    if (startOpenings != nullptr)
        startOpenings->hand_on(run);
}

int WriteForRunStart(const std::function<int()>& write, const QString& runName, QWidget* parent)
{
    if (IsNoGuiMode())
        return write();
    const QString label = QStringLiteral("Writing the run directory of %1 ...").arg(runName);
    const RunStartRead written = OnThreadOfItsOwn(
        [&] { return RunStartRead{write(), false}; },
        {{QStringLiteral("runStartWriteDialog"), QStringLiteral("Starting the run"), label},
         QStringLiteral("run directory write"), false},
        parent);
    return written.stopped ? 1 : written.status;
}

bool RunStartReadsElsewhere()
{
    return startReading && !startReader;
}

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

namespace {

constexpr std::int32_t kStopRequest = 2;  // as Abort All requests

std::atomic<bool> startReading{false};
thread_local bool startReader = false;

RunStartRead ReadPolled(const std::function<int()>& read)
{
    const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
    // The read asks its file for several parts: one opening serves them.
    const didevod::hydro::kept_netcdf_openings oneOpening;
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

}  // namespace

RunStartRead ReadForRunStart(const std::function<int()>& read, const QString& fileName, QWidget* parent,
                             const QString& title)
{
    if (IsNoGuiMode())
        return ReadPolled(read);
    const QString label = QStringLiteral("Reading %1 ...").arg(QFileInfo(fileName).fileName());
    return OnThreadOfItsOwn([&] { return ReadPolled(read); },
                            {{QStringLiteral("runStartReadDialog"), title, label}, QStringLiteral("hydro file read"), true},
                            parent);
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

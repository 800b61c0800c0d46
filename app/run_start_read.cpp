#include "app/run_start_read.h"

#include "app/busy_wait.h"
#include "app/message_helpers.h"
#include "engine/hydro/abort_polled_reads.h"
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
    RunStartRead result;
    result.status = read();
    result.stopped = reads.stopped();
    return result;
}

// The work a quit left to end: it ends at its next look at the request; a
// box it hands to this thread meanwhile is still taken (and, the
// application quitting, closed at once).
void StopAndWait(const std::atomic<bool>& done)
{
    SetAbortRequest(kStopRequest);
    while (!done) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A read that no thread can be started for stops the start, as its Cancel
// does, once the user has been told why.
RunStartRead StopForWantOfThread()
{
    ShowWarning(ThreadNotStartedText(QStringLiteral("hydro file read")));
    SetAbortRequest(kStopRequest);
    return {0, true};
}

RunStartRead ReadOnThreadOfItsOwn(const std::function<int()>& read, const QString& fileName, QWidget* parent,
                                  const QString& title)
{
    RunStartRead result;
    std::atomic<bool> done{false};
    QEventLoop loop;
    startReading = true;
    std::optional<std::thread> worker = StartThread([&] {
        startReader = true;
        result = ReadPolled(read);
        done = true;
        QueueHandedOver(&loop, [&loop] { loop.quit(); });
    });
    if (!worker) {
        startReading = false;
        return StopForWantOfThread();
    }
    {
        const WaitCursor waiting;
        const BusyDialog dialog{QStringLiteral("runStartReadDialog"), title,
                                QStringLiteral("Reading %1 ...").arg(QFileInfo(fileName).fileName())};
        WaitWhileBusy(loop, done, dialog, [] { SetAbortRequest(kStopRequest); }, parent);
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
    return ReadOnThreadOfItsOwn(read, fileName, parent, title);
}

bool RunStartReadsElsewhere()
{
    return startReading && !startReader;
}

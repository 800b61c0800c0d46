// Races of our own that the thread-sanitizer build must report, one a run:
//
//     thread_sanitizer_probes queued-slot | reallocated-buffer | report-destructor | child-start |
//                             bus-thread
//
// Each is a mistake the suppressions of hand-overs through Qt, or the marks
// of them, could hide: a write inside a slot that Qt calls through a queued
// connection, racing a write its poster makes after the post; a read by our
// thread of a buffer that Qt reallocates meanwhile; a report's
// acknowledgement, as Qt destroys the handled report, to a handshake that
// its poster has freed; a race after a thread of ours has started a child
// process as the check of a hydro file does, which the sanitizer's model of
// Qt's start of a child could hide; a race between the thread that started
// Qt's D-Bus thread and a thread started after it, whose accesses the
// sanitizer would miss if that start left the wrong thread unseen. The
// thread-sanitizer step
// (scripts/lib.sh) runs each and fails unless the sanitizer reports it.
// Built in that build only.

#include "app/engine_events.h"
#include "app/information_kinds.h"
#include "app/netcdf_check_process.h"
#include "engine/runtime/report_handshake.h"
#include "plot/thread_handover.h"
#include "plot/toolkit_bus_thread.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>

namespace {

// Counts the calls queued to it. The poster counts too, after the post.
class QueuedSlotProbe : public QObject {
public:
    void CountQueuedCall()
    {
        ++counted;
        QCoreApplication::quit();
    }

    int counted = 0;
};

int RaceInQueuedSlot()
{
    QueuedSlotProbe probe;
    std::atomic<bool> queued{false};
    // A relaxed flag orders the two threads without telling the sanitizer:
    // the call runs only once the poster has let go of it, so that Qt drops
    // its copy here, never on the poster, whose drop would take over what
    // the call did.
    std::thread poster([&probe, &queued] {
        QueueHandedOver(&probe, [&probe] { probe.CountQueuedCall(); });
        queued.store(true, std::memory_order_relaxed);
        ++probe.counted;
    });
    while (!queued.load(std::memory_order_relaxed))
        std::this_thread::yield();
    QCoreApplication::exec();
    poster.join();
    return probe.counted;
}

int RaceWithReallocatedBuffer()
{
    QList<int> buffer(16, 1);
    const int* stale = buffer.constData();
    int sum = 0;
    std::thread reader([stale, &sum] { sum = std::accumulate(stale, stale + 16, 0); });
    buffer.resize(1 << 16);
    reader.join();
    return sum;
}

int RaceUnderReportDestructor()
{
    QObject receiver;
    std::atomic<bool> posted{false};
    std::atomic<bool> acknowledged{false};
    // Relaxed flags order the two threads without telling the sanitizer: the
    // poster stays alive, and so does its freed handshake's memory, until
    // the report is acknowledged.
    std::thread poster([&] {
        auto handshake = std::make_unique<report_handshake>();
        auto* report = new InformationEvent(kInfoLogLine, QStringLiteral("probe"), -1, -1, -1, -1.0);
        report->SetAcknowledgement(std::shared_ptr<report_handshake>(handshake.get(), [](report_handshake*) {}),
                                   handshake->issue());
        PostHandedOver(&receiver, report);
        handshake.reset();
        posted.store(true, std::memory_order_relaxed);
        while (!acknowledged.load(std::memory_order_relaxed))
            std::this_thread::yield();
    });
    while (!posted.load(std::memory_order_relaxed))
        std::this_thread::yield();
    QCoreApplication::sendPostedEvents(&receiver, InformationEvent::EventType);
    acknowledged.store(true, std::memory_order_relaxed);
    poster.join();
    return 0;
}

// A thread of ours starts a child process and waits for its end, as the
// check of a hydro file does; then this thread and one started after it
// count without a lock.
int RaceAfterAChildStart()
{
    CheckProcessEnd end;
    std::thread starter([&end] {
        end = RunCheckProcess(QCoreApplication::applicationFilePath(), {QStringLiteral("child")}, 60000,
                              [] { return false; });
    });
    starter.join();
    int counted = 0;
    std::thread counter([&counted] { ++counted; });
    ++counted;
    counter.join();
    return end.kind == CheckProcessEnd::Kind::exited ? counted : -1;
}

// This thread and one started by it count without a lock. Named apart from
// its caller, which the stack of Qt's D-Bus thread's start names too.
int CountBesideOurThread()
{
    int counted = 0;
    std::thread counter([&counted] { ++counted; });
    ++counted;
    counter.join();
    return counted;
}

// Qt's D-Bus thread is started as a program does before its windows; then
// the count races.
int RaceAfterTheBusThreadStart()
{
    return KeepToolkitBusThread() ? CountBesideOurThread() : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const char* probe = argc == 2 ? argv[1] : "";
    int result = 0;
    if (std::strcmp(probe, "queued-slot") == 0) {
        result = RaceInQueuedSlot();
    } else if (std::strcmp(probe, "reallocated-buffer") == 0) {
        result = RaceWithReallocatedBuffer();
    } else if (std::strcmp(probe, "report-destructor") == 0) {
        result = RaceUnderReportDestructor();
    } else if (std::strcmp(probe, "child-start") == 0) {
        result = RaceAfterAChildStart();
    } else if (std::strcmp(probe, "bus-thread") == 0) {
        result = RaceAfterTheBusThreadStart();
    } else if (std::strcmp(probe, "child") == 0) {
        return 0;  // the child that child-start starts
    } else {
        std::fprintf(stderr,
                     "usage: %s queued-slot | reallocated-buffer | report-destructor | child-start | bus-thread\n",
                     argv[0]);
        return 2;
    }
    std::printf("probe %s ran (%d)\n", probe, result);
    return 0;
}

#pragma once

// Every thread the set-up program and the plotting library start goes
// through StartThread. A thread the system refuses (no address space for its
// stack under a limit on either, no thread left under the process's limit)
// makes std::thread throw, which would end the program; here the start
// fails instead, and the caller reports it with ThreadNotStartedText as the
// failure of the work the thread was for. An exception that leaves the
// work would end the program by the terminate handler, with no report of
// what failed: it ends it as unreportable_failure.h says instead.

#include "plot/unreportable_failure.h"

#include <QString>

#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// The work of a thread StartThread starts, whatever its type.
class ThreadWork {
public:
    virtual ~ThreadWork() = default;
    virtual void Run() = 0;
};

// The thread running `work`, or none when the system could not start one.
// The one object of the plotting library and the programs above it that
// starts a std::thread (tests/layering reads the symbols each object uses).
std::optional<std::thread> StartThreadRunning(std::unique_ptr<ThreadWork> work);

// StartThreadRunning for work of any type, which is moved or copied here,
// on the calling thread; none when there is no memory for it.
template <typename Work>
std::optional<std::thread> StartThread(Work&& work)
{
    class HeldWork final : public ThreadWork {
    public:
        explicit HeldWork(Work&& given) : work_(std::forward<Work>(given)) {}
        void Run() override { WithoutEscapingFailures(work_); }

    private:
        std::decay_t<Work> work_;
    };
    std::unique_ptr<ThreadWork> held;
    try {
        held = std::make_unique<HeldWork>(std::forward<Work>(work));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return StartThreadRunning(std::move(held));
}

// True when the system has just started a thread of ours and released it
// again, so that the next thread asked for, of the toolkit's own, takes its
// place rather than be refused.
bool SystemGivesAThread();

// How many threads, up to `atMost`, the system gives this process now: as
// many threads of ours are started and held at once until one is refused
// (under a limit on the user's processes or on the address space), then
// ended and released again, so that as many of the toolkit's own asked for
// next take their places.
int ThreadsTheSystemGives(int atMost);

// The threads of this process the system counts now.
long ThreadsOfTheProcess();

// "Unable to start the <purpose> thread.", such as "Unable to start the
// simulation thread."
inline QString ThreadNotStartedText(const QString& purpose)
{
    return QStringLiteral("Unable to start the %1 thread.").arg(purpose);
}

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

#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// The thread running `work`, or none when the system could not start one.
template <typename Work>
std::optional<std::thread> StartThread(Work&& work)
{
    try {
        return std::optional<std::thread>(std::in_place, [work = std::forward<Work>(work)]() mutable {
            WithoutEscapingFailures(work);
        });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

// "Unable to start the <purpose> thread.", such as "Unable to start the
// simulation thread."
inline QString ThreadNotStartedText(const QString& purpose)
{
    return QStringLiteral("Unable to start the %1 thread.").arg(purpose);
}

#pragma once

// The last report of a failure that a program of ours (the set-up program,
// the viewer) could not report as it reports failures: an exception that
// left an event handler, a thread's work, main, or a report (a box, a
// console line) while it was made, most often memory that ran out while a
// failure of memory was being reported. Made without allocating: a fixed
// text ("Memory allocation error." for memory, the exception's own text
// otherwise) written to standard output by write(2); then the process ends
// at once with kUnreportableFailureStatus. Nothing else runs first: no exit
// handler, no destructor of the state the failure left half changed, while
// other threads may still be working.

// The status of a process ended so, as a set-up run ends that failed.
inline constexpr int kUnreportableFailureStatus = 3;

// The end above, for the exception being handled; called in a catch block.
[[noreturn]] void EndOnUnreportableFailure() noexcept;

// The end above for memory that ran out where no exception is being
// handled: in a message handler of the toolkit, say.
[[noreturn]] void EndAsMemoryRanOut() noexcept;

// Runs `work` so that no exception leaves it: one that would ends the
// process as above. Every event a program's application handles
// (guarded_application.h), every message the set-up program reports, the
// work of every thread started by StartThread (started_thread.h), and the
// viewer's main go through it.
template <typename Work>
auto WithoutEscapingFailures(Work&& work) noexcept -> decltype(work())
{
    try {
        return work();
    } catch (...) {
        EndOnUnreportableFailure();
    }
}

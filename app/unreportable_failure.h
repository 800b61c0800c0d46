#pragma once

// The last report of a failure that the program could not report as it
// reports failures: an exception that left an event handler or a report
// (a box, a console line) while it was made, most often memory that ran
// out while a failure of memory was being reported. Made without
// allocating: a fixed text ("Memory allocation error." for memory, the
// exception's own text otherwise) written to standard output by write(2);
// then the process ends at once with status 3, as a run that failed ends.
// Nothing else runs first: no exit handler, no destructor of the state the
// failure left half changed, while the run's thread may still be working.

// The end above, for the exception being handled; called in a catch block.
[[noreturn]] void EndOnUnreportableFailure() noexcept;

// Runs `work` so that no exception leaves it: one that would ends the
// process as above. Every event the application handles, every message the
// program reports, and the work of the threads the window's waits start
// goes through it.
template <typename Work>
auto WithoutEscapingFailures(Work&& work) noexcept -> decltype(work())
{
    try {
        return work();
    } catch (...) {
        EndOnUnreportableFailure();
    }
}

#pragma once

// The last guard of a termination request (termination_request.h): a
// program that has not ended 5 seconds after a request (its window's thread
// held by something that never ends, such as a paint that waits for a
// thread the system could not start, or its end slower than that on a
// starved processor) ends anyway, with a line on standard output and the
// guard's status. The guard is the system's alarm clock, armed by the
// request's signal handler: it needs no thread (a thread would take address
// space and a CPU's share from the run), no event loop and no memory. It is
// no way to end the program in time: the event loop answers a request
// within about a second (termination_answer.h).
//
// The guard stands down only as the process ends. An answer that defers the
// end (a window not made yet, a question closed first, a start's step that
// finds the request) leaves it counting; an answer that hands the end to a
// run's stop, which has a bound of its own, gives it that bound
// (ExtendTerminationLastGuard). So a request is never left unanswered,
// whatever comes after its answer, and later requests need no answer of
// their own.

// Makes the guard part of the program's termination handling; before this
// (and in processes that never call it) a request arms nothing. Installed
// before the termination handlers.
void InstallTerminationLastGuard();

// The status the guard ends the process with: kUnreportableFailureStatus
// (plot/unreportable_failure.h) unless the program says otherwise, as a
// batch run does while it starts (a run that could not start).
void SetTerminationLastGuardStatus(int status);

// From the termination signal's handler: starts the guard's 5 seconds at
// the first request. Async-signal-safe.
void ArmTerminationLastGuard();

// The request's answer has handed the end to work that ends the program
// within `seconds` from now or not at all (a run's stop, which the engine
// looks at between its steps): the guard counts those seconds instead, and
// then writes `line` (a string of static storage). Nothing before a request.
void ExtendTerminationLastGuard(unsigned seconds, const char* line);

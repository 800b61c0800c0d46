#pragma once

// The last guard of a termination request (termination_request.h): a
// request that the event loop has not answered within 5 seconds (the
// window's thread held by something that never ends, such as a paint that
// waits for a thread the system could not start) ends the process anyway,
// with a line on standard output and status 3. The guard is the system's
// alarm clock, armed by the request's signal handler: it needs no thread
// (a thread would take address space and a CPU's share from the run), no
// event loop and no memory. It is no way to end the program in time: the
// event loop answers a request within about a second (console_session.h),
// and the guard then stands down.

// Makes the guard part of the program's termination handling; before this
// (and in processes that never call it) a request arms nothing.
void InstallTerminationLastGuard();

// From the termination signal's handler: starts the guard's 5 seconds on
// the first request. Async-signal-safe.
void ArmTerminationLastGuard();

// The event loop has answered the request: the guard stands down.
void MarkTerminationAnswered();

#pragma once

// The process's termination request: SIGTERM (a queue system's time limit,
// a desktop session's logout) or SIGINT (Ctrl-C in the terminal). The
// handlers are installed before anything else the program does, so that a
// request is never lost to the signals' default action, and a request
// stays in force until the process ends: whatever starts after it (a run's
// start, its check of the hydro file, the run) finds it and ends.
//
// The handler itself, safe in a signal handler: raises the request, raises
// the engine's abort request (2, as Abort All), cancels the checks of hydro
// files in progress, and wakes the event loop (console_session.h) that
// answers the request.

// Installs the handlers of SIGTERM and SIGINT (again, after a change of
// them; the pipe and the request stay).
// Without the pipe that wakes the event loop the signals keep their default
// action: they end the process.
void InstallTerminationHandlers();

// Whether a termination request came since the handlers were installed.
bool TerminationRequested();

// The read end of the pipe that the handler writes a byte into at each
// request (one written before an event loop listens is kept for it); -1
// when the handlers are not installed.
int TerminationWakeUpFd();

// The engine's abort request lowered, as a new start or step does, unless
// a termination request is in force: that one stays raised.
void LowerAbortRequest();

// Forgets the request and lowers the abort request, for a test process
// that asks for its own termination and then goes on to its next case; the
// program itself never forgets one.
void ForgetTerminationRequest();

// "Termination requested: the run is aborted." on standard output, as a
// termination request that stops a run or its start says it.
void SayRunAbortedOnTermination();

#pragma once

// The process's termination request, in both programs (the set-up program
// and the viewer): SIGTERM (a queue system's time limit, a desktop
// session's logout), SIGINT (Ctrl-C in the terminal) and, where the program
// asks for it, SIGHUP (its terminal closed). The handlers are installed
// before anything else the program does, so that a request is never lost to
// the signals' default action, and a request stays in force until the
// process ends: whatever starts after it finds it and ends.
//
// The handler itself, safe in a signal handler: raises the request, takes
// the program's own action (SetTerminationSignalAction), starts the last
// guard (termination_watchdog.h), and wakes the event loop that answers
// the request (termination_answer.h).

#include <csignal>
#include <initializer_list>

// Installs the handler of each signal of `numbers` (again, after a change
// of them; the pipe and the request stay). A hang-up that the program was
// started with ignored (under nohup) stays ignored. Without the pipe that
// wakes the event loop the signals keep their default action: they end the
// process.
void InstallTerminationHandlers(std::initializer_list<int> numbers = {SIGTERM, SIGINT});

// What the program adds to the handler's work at each request, before the
// event loop is woken: async-signal-safe (an atomic store, a kill), such as
// the set-up program's abort request of the engine. Null takes none.
void SetTerminationSignalAction(void (*action)());

// Whether a termination request came since the handlers were installed.
bool TerminationRequested();

// The read end of the pipe that the handler writes a byte into at each
// request (one written before an event loop listens is kept for it); -1
// when the handlers are not installed.
int TerminationWakeUpFd();

// Forgets the request, for a test process that asks for its own
// termination and then goes on to its next case; a program never forgets
// one.
void ForgetTerminationRequest();

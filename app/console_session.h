#pragma once

#include <functional>

class QObject;

// How the program relates to the terminal session it was started from.

// Lets the window outlive its terminal: closing the terminal (its hang-up
// signal) no longer ends the process.
void DetachFromConsole();

// A termination request (termination_request.h: SIGTERM, as a desktop
// session sends at logout or a queue system at its time limit, or SIGINT
// from the terminal the program was started from) calls `answer` in the
// event loop of `context`'s thread, whichever loop runs there (a
// question's, a wait's); a request that comes while one is being answered
// changes nothing. The signal handler itself has already raised the
// engine's abort request and cancelled the checks of hydro files, so that
// what the thread waits for ends even while it is busy. Once answered, the
// last guard of the request stands down (termination_watchdog.h).
void AnswerTerminationRequests(QObject* context, std::function<void()> answer);

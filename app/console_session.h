#pragma once

#include <functional>

class QWidget;
class QObject;

// How the program relates to the terminal session it was started from.

// Lets the window outlive its terminal: closing the terminal (its hang-up
// signal) no longer ends the process.
void DetachFromConsole();

// In the set-up window a termination request (termination_request.h: SIGTERM,
// as a desktop session sends at logout, or SIGINT from the terminal the
// program was started from) calls `end` in the event loop of `window`'s
// thread, whichever loop runs there (a question's, a wait's); a request that
// comes while one is being handled changes nothing. The signal handler
// itself has already raised the engine's abort request and cancelled the
// checks of hydro files, so that what the window waits for ends even while
// its thread is busy.
void EndOnTerminationRequest(QWidget* window, std::function<void()> end);

// In a batch run a termination request (SIGTERM, as a queue system sends at
// its time limit, or SIGINT from the terminal) calls `stop` in the event loop
// of `context`'s thread, as EndOnTerminationRequest does.
void StopOnTerminationRequest(QObject* context, std::function<void()> stop);

#pragma once

#include <functional>

class QWidget;
class QObject;

// How the program relates to the terminal session it was started from.

// Lets the window outlive its terminal: closing the terminal (its hang-up
// signal) no longer ends the process.
void DetachFromConsole();

// A termination request (SIGTERM, as a desktop session sends at logout)
// closes `window` as its close button would; the window decides whether the
// application quits.
void CloseOnTerminationRequest(QWidget* window);

// In a batch run a termination request (SIGTERM, as a queue system sends at
// its time limit, or SIGINT from the terminal) calls `stop` in the event loop
// of `context`'s thread; a request that comes while one is being handled
// changes nothing.
void StopOnTerminationRequest(QObject* context, std::function<void()> stop);

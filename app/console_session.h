#pragma once

class QWidget;

// How the set-up window relates to the terminal session it was started from.

// Lets the window outlive its terminal: closing the terminal (its hang-up
// signal) no longer ends the process.
void DetachFromConsole();

// A termination request (SIGTERM, as a desktop session sends at logout)
// closes `window` as its close button would; the window decides whether the
// application quits.
void CloseOnTerminationRequest(QWidget* window);

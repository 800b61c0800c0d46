#pragma once

// What a termination request (plot/termination_request.h) does to the
// set-up program's run: the request's signal handler raises the engine's
// abort request (2, as Abort All) and cancels the checks of hydro files in
// progress, so that what the window's thread waits for ends even while it
// is busy, and the request stays raised for every start that follows.

#include <functional>

class QObject;

// Installs the termination handlers of SIGTERM and SIGINT with the run's
// action above.
void InstallRunTerminationHandlers();

// AnswerTerminationRequests (plot/termination_answer.h), the handlers
// installed as above first.
void AnswerRunTerminationRequests(QObject* context, std::function<void()> answer);

// The engine's abort request lowered, as a new start or step does, unless
// a termination request is in force: that one stays raised.
void LowerAbortRequest();

// Forgets the request and lowers the abort request, for a test process
// that asks for its own termination and then goes on to its next case.
void ForgetRunTerminationRequest();

// "Termination requested: the run is aborted." on standard output, as a
// termination request that stops a run or its start says it.
void SayRunAbortedOnTermination();

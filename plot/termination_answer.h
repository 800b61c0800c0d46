#pragma once

#include <functional>

class QObject;

// A termination request (termination_request.h) calls `answer` in the
// event loop of `context`'s thread, whichever loop runs there (a
// question's, a wait's); a request that comes while one is being answered,
// or after, changes nothing here: the last guard (termination_watchdog.h),
// which the first request started, ends the program if it has not ended.
// Installs the handlers of SIGTERM and SIGINT (again, in a program that
// installed them at its start), and the refusal of the user's input once
// the request is in force (user_input_once_asked_to_end.h): the request's
// answer first closes the popups open then.
void AnswerTerminationRequests(QObject* context, std::function<void()> answer);

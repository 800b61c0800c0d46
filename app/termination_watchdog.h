#pragma once

// The last guard of a termination request (termination_request.h): a
// request that the event loop has not answered within 5 seconds (the
// window's thread held by something that never ends, such as a paint that
// waits for a thread the system could not start) ends the process anyway,
// with a line on standard output and status 3, from a thread of its own
// that needs neither the event loop nor memory. It is no way to end the
// program in time: the event loop answers a request within about a second
// (console_session.h), and the guard then stands down.

// Starts the guard's thread (plot/started_thread.h) once the termination
// handlers are installed; a thread the system does not start leaves the
// request to the event loop alone.
void StartTerminationWatchdog();

// The event loop has answered the request: the guard stands down.
void MarkTerminationAnswered();

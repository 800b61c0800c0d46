#pragma once

// Sends a signal to a started test program and waits for it to end.

#include <QProcess>

#include <csignal>

#include <sys/types.h>

// Sends `signal` to `program` and waits up to `waitMs` for it to end; a
// program still running then is killed and collected. True when it ended
// by itself.
inline bool SignalAndAwaitEnd(QProcess& program, int signal, int waitMs)
{
    ::kill(static_cast<pid_t>(program.processId()), signal);
    const bool ended = program.waitForFinished(waitMs);
    if (!ended)
        program.kill();
    program.waitForFinished(5000);
    return ended;
}

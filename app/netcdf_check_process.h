#pragma once

// One run of the checking child process, waited for in the calling thread.
// The child dies with the thread that started it (the parent-death signal),
// so a parent that ends in any way leaves no check behind; a cancellation
// or the time limit kills it within the poll interval.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct CheckProcessEnd {
    enum class Kind { exited, signalled, not_started, timed_out, cancelled };
    Kind kind = Kind::exited;
    int exitCode = 0;   // for exited
    int signal = 0;     // for signalled: the signal that ended the child
    QString why;        // for not_started: what the system said
    QByteArray output;  // what the child wrote on its standard output
};

// Runs `program` with `arguments` (no standard input, standard error
// discarded) until it ends, it has run `timeLimitMs`, or `cancelled`
// answers true (asked every 50 ms). A child that a signal had already ended
// when it was to be killed ends as signalled by that signal.
CheckProcessEnd RunCheckProcess(const QString& program, const QStringList& arguments, qint64 timeLimitMs,
                                const std::function<bool()>& cancelled);

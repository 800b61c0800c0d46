#pragma once

// One run of the checking child process, waited for in the calling thread.
// The child dies with the thread that started it (the parent-death signal),
// so a parent that ends in any way leaves no check behind; a cancellation
// or a stall kills it within the poll interval.
//
// The child tells of its progress by writing to its standard error (what it
// writes is not kept). It is bounded by its own processor time since it
// last did, never by its length or the machine's load: a valid file of any
// size progresses, and a busy machine slows the child's processor time as
// much as its progress. A child that waits without using the processor (a
// file system that does not answer) waits as the reader itself would, until
// a cancellation.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct CheckProcessEnd {
    enum class Kind { exited, signalled, not_started, stalled, cancelled };
    Kind kind = Kind::exited;
    int exitCode = 0;   // for exited
    int signal = 0;     // for signalled: the signal that ended the child
    QString why;        // for not_started: what the system said
    QByteArray output;  // what the child wrote on its standard output
};

// Runs `program` with `arguments` (no standard input) until it ends, it has
// used `stallLimitMs` of processor time without progress, or `cancelled`
// answers true (asked every 50 ms). A child that a signal had already ended
// when it was to be killed ends as signalled by that signal.
CheckProcessEnd RunCheckProcess(const QString& program, const QStringList& arguments, qint64 stallLimitMs,
                                const std::function<bool()>& cancelled);

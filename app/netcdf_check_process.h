#pragma once

// One run of the checking child process, waited for in the calling thread.
// The child dies with the thread that started it (the parent-death signal),
// so a parent that ends in any way leaves no check behind; a cancellation
// or the time limit kills it within the poll interval.

#include <QString>
#include <QStringList>

#include <functional>

struct CheckProcessEnd {
    enum class Kind { exited, crashed, not_started, timed_out, cancelled };
    Kind kind = Kind::exited;
    int exitCode = 0;
    QString why;  // for not_started: what the system said
};

// Runs `program` with `arguments` (no standard streams) until it ends, it
// has run `timeLimitMs`, or `cancelled` answers true (asked every 50 ms).
CheckProcessEnd RunCheckProcess(const QString& program, const QStringList& arguments, qint64 timeLimitMs,
                                const std::function<bool()>& cancelled);

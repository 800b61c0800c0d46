#pragma once

// Every program that the programs start goes through here: the atomic-model
// tool, the viewer, the hydro file's checking process, a browser or the
// desktop's opener of a manual page. Each starts with every signal at its
// default action and none blocked, as from a terminal: an exec keeps a
// signal its starter ignores ignored, and its blocked signals blocked, and
// ours ignore SIGXFSZ from their start (file_size_signal_start.cpp) and the
// set-up window SIGHUP once it shows. A tool that inherited the ignored
// SIGXFSZ would leave a file cut at a size limit where it should end.

#include <QStringList>

#include <functional>

class QProcess;

// Makes `process` start its program as above; `inChild` runs in the child
// after the signals are reset, before the program is executed: only
// async-signal-safe calls there. For a program this one waits for.
void StartWithDefaultSignals(QProcess& process, std::function<void()> inChild = {});

// Starts `program` with `arguments` (no shell) on its own: in a session of
// its own (a Ctrl-C in this program's terminal does not reach it), with
// this program's standard input and output, signals as above, and never
// ended by this program's end. False, with nothing started, when it could
// not start.
bool StartProgramOnItsOwn(const QString& program, const QStringList& arguments);

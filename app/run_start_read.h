#pragma once

// The reads of the simulation file at the start of a run (the sector
// check's, the start's own): each looks at the abort request as it goes
// (abort_polled_reads, the request left pending for the start), so that a
// stop of the start ends it within a piece: Abort All, a termination
// request, the Cancel of its dialog, the application quitting. The start's
// writes to the run directory leave the window to its events as the reads do.

#include <QString>

#include <functional>

class QWidget;

struct RunStartRead {
    int status = 0;        // what the read returned
    bool stopped = false;  // a stop ended it: what it read is incomplete
};

// Runs `read`, reads of `fileName` through the engine's queries. Without a
// GUI it runs on the calling thread, whose termination request raises the
// abort request at once. In a window it runs on a thread of its own while
// the window's events go on (busy_wait.h: after a moment a dialog over
// `parent` whose Cancel stops the read); a box the read shows is shown by
// the window's thread. `title` captions the dialog. When no thread can be
// started for the read, a warning says so and the start is stopped as the
// dialog's Cancel stops it.
RunStartRead ReadForRunStart(const std::function<int()>& read, const QString& fileName, QWidget* parent,
                             const QString& title = QStringLiteral("Starting the run"));

// Runs `write`, the start's writes to the run directory of `runName` (its
// preparation and the workspace copy, whose sync to the disk may last long
// on a busy one), and returns its status. Without a GUI it runs on the
// calling thread. In a window it runs on a thread of its own as a read does
// (a box it shows, such as the question whether to overwrite the run, is
// shown by the window's thread); the dialog's Cancel, which cannot cut a
// write short, stops the start once the write has ended. When no thread can
// be started for it, a warning says so, the start is stopped and 1 returned.
int WriteForRunStart(const std::function<int()>& write, const QString& runName, QWidget* parent);

// True while a run's start reads on a thread other than the caller's: the
// engine's readers are that read's then.
bool RunStartReadsElsewhere();

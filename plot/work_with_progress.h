#pragma once

// Work of seconds that hands a graph's data on (a file of its data
// written, the graph copied) runs on a thread of its own, while the window's thread goes on
// handling events and, once the work has taken a tenth of a second, shows
// a progress dialog with Cancel, modal to the application.
//
// What the work reads is not changed under it: the user can edit nothing
// while the work runs (input waits until the dialog is up, which then
// takes it), a request to close a window or to quit the
// application is held (the work is cancelled, and the window closed or the
// quit asked again once it has ended), and data sets are
// looked up in their registry under its lock while the window's thread may
// add others (a curve made in the background). The window's thread waits
// for the work's thread before it returns, after Cancel, a held close or a
// quit of the application too: `cancel` must make the work end at once.

#include <QString>

#include <functional>

class QWidget;

// NotStarted: no thread could be started for the work, which was not done;
// a message has said so.
enum class WorkOutcome { Finished, Cancelled, NotStarted };

struct WorkWithProgress {
    // What the dialog says is being done ("Writing <file>").
    QString label;
    std::function<void()> work;
    // Called on the window's thread while the work runs.
    std::function<void()> cancel;
    // The bytes done so far, shown beside the label; called on the
    // window's thread while the work runs. Work that cannot count them
    // leaves it empty, and the dialog shows the label alone.
    std::function<qint64()> bytesDone;
};

// Runs the work as above and returns when its thread has ended.
WorkOutcome RunWithProgress(QWidget* parent, const WorkWithProgress& work);

// The dialog's object name, by which tests find it.
inline constexpr const char* kWorkProgressDialogName = "work progress dialog";

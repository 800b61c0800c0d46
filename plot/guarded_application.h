#pragma once

#include <QApplication>

// The application of the set-up program and of the viewer: every event it
// hands to an object (a timer's, a queued call's, an input's, a paint's), in
// any thread's event loop, is handled without an exception leaving the
// handler (unreportable_failure.h). One that left it would go through Qt's
// event dispatch, which cannot pass it on, and end the program by the
// terminate handler with no report of what failed.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};

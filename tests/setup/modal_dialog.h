#pragma once

// Driving a dialog that a page runs modally: the test's action runs inside
// the dialog's own event loop, once the dialog is the active modal widget.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace didevod::test {

// Runs `open` (the click that runs the dialog) and `act` on the dialog of
// type Dialog while it runs. True when the dialog ran. A dialog that `act`
// leaves open fails the test and is closed as cancelled.
template <typename Dialog>
bool WhileModal(const std::function<void()>& open, const std::function<void(Dialog&)>& act)
{
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        ran = true;
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
    timer.start(0);
    open();
    timer.stop();
    return ran;
}

}  // namespace didevod::test

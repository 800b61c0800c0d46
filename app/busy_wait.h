#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QEventLoop;
class QWidget;

// While it lives, a click or a key press of the user's that a wait below
// holds back from the windows calls `tell` (from the event loop, one at a
// time): the waits of a run's start tell the user that a run is going on,
// as the window tells it during the run, instead of leaving the click
// without an answer. The window's thread's only.
class HeldInputNotice {
public:
    explicit HeldInputNotice(std::function<void()> tell);
    ~HeldInputNotice();
    HeldInputNotice(const HeldInputNotice&) = delete;
    HeldInputNotice& operator=(const HeldInputNotice&) = delete;

private:
    std::function<void()> previous_;
};

// What a window shows while work it waits for goes on, once it lasts.
struct BusyDialog {
    QString objectName;
    QString title;
    QString label;
};

// Runs `loop` until the work it waits for, done on another thread, sets
// `done` and quits the loop, while this thread's events go on. In a window
// a busy dialog over `parent` shows after a short moment, with a Cancel
// button that calls `cancel`; until it shows no window takes user input,
// then only the dialog does, and a box the work shows meanwhile. A close of
// a window by its window manager still reaches it. Without a GUI nothing
// shows. Returns when the loop ends: `done` is still false then when the
// loop was ended from outside (the application quits).
void WaitWhileBusy(QEventLoop& loop, const std::atomic<bool>& done, const BusyDialog& dialog,
                   const std::function<void()>& cancel, QWidget* parent);

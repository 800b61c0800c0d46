#pragma once

// A display window's draws of its selection (a time, a variable), whose
// reads of the simulation file run off the window's thread while its events
// go on: a selection may change meanwhile. One draw of a window at a time:
// a selection made while a draw reads is drawn once that draw ends, the
// latest selection only and only while the window is shown.
//
// While a draw runs, the engine's queries know the window that asks
// (AskingWindow): their dialog shows over it, and its close stops the read
// as the dialog's Cancel does. A draw whose read was stopped ends at once
// (ReadStopped), leaving the window showing what it showed.

#include <functional>

class QWidget;

class SelectionDraws {
public:
    explicit SelectionDraws(QWidget& window) : window_(window) {}

    // Runs `draw`, which draws the window's current selection; during a
    // draw of this window it only marks the selection to be drawn after it.
    void Draw(const std::function<void()>& draw);
    // Whether the last draw of this window ended with its read stopped.
    bool LastDrawStopped() const { return lastStopped_; }

    // The window whose draw runs on the window's thread (the innermost one);
    // null when none does.
    static QWidget* AskingWindow();
    // Marks the read of the draw that runs as stopped; nothing outside a draw.
    static void MarkReadStopped();
    // Whether a read of the draw that runs was stopped; false outside a draw.
    static bool ReadStopped();

private:
    QWidget& window_;
    bool drawing_ = false;
    bool redraw_ = false;
    bool lastStopped_ = false;
};

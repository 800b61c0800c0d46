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
// (ReadStopped), leaving the window showing what it showed; its controls
// then go back to that (the window's `restoreDrawnSelection`, which starts
// no read), so that no control names what is not drawn.
//
// A window destroyed while its draw or its show reads (its owner deleting
// it) stops the read as its close does; the draw or show learns it
// (WindowGone) and ends without touching the window.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

class SelectionDraws {
public:
    SelectionDraws(QWidget& window, std::function<void()> restoreDrawnSelection)
        : window_(window), restoreDrawnSelection_(std::move(restoreDrawnSelection))
    {
    }
    // The draws and show of this window that run learn that it has gone,
    // and their read stops.
    ~SelectionDraws();
    SelectionDraws(const SelectionDraws&) = delete;
    SelectionDraws& operator=(const SelectionDraws&) = delete;

    // Runs `draw`, which draws the window's current selection; during a
    // draw of this window it only marks the selection to be drawn after it.
    // A draw stopped puts back the selection drawn before it.
    void Draw(const std::function<void()>& draw);
    // Whether the last draw of this window ended with its read stopped.
    bool LastDrawStopped() const { return lastStopped_; }
    // Runs `show`, the window's show, whose reads (the file's description,
    // its mesh, its lists) are this window's as a draw's are, though not
    // asked over it: it is not shown yet.
    void Show(const std::function<void()>& show);

    // The window whose draw runs on the window's thread (the innermost one);
    // null when none does, or a show runs within it.
    static QWidget* AskingWindow();
    // Marks the read of the draw that runs as stopped; nothing outside a draw.
    static void MarkReadStopped();
    // Whether a read of the draw that runs was stopped; false outside a draw.
    static bool ReadStopped();
    // Whether the window of the draw or show that runs was destroyed during
    // it: then its read was stopped too, and nothing of the window may be
    // touched.
    static bool WindowGone();

    // Runs `work`, a draw's reads and what it makes of them without widgets
    // (sorting, the plotted arrays), as one read of the file would: off the
    // window's thread through the installed preparer, at once without one.
    // False when it did not run to its end: stopped (the draw learns it as
    // of a read) or refused.
    static bool Prepare(const std::function<void()>& work);
    // For the loops of such work, on its thread: told of the units of work
    // (values, cells) done since it last told, whether the work is to end
    // as a stopped read does; never outside one, or without a preparer.
    static bool PreparedWorkStopped(std::int64_t unitsDone);
    using Preparer = std::function<bool(const std::function<void()>&)>;
    using WorkStop = std::function<bool(std::int64_t unitsDone)>;
    // The engine queries' way of running such work, of stopping the read
    // that runs as its Cancel does, and of telling such work of a stop;
    // empty for none.
    static void InstallPreparer(Preparer preparer, std::function<void()> stopRead = {}, WorkStop workStop = {});

private:
    struct Running;

    QWidget& window_;
    std::function<void()> restoreDrawnSelection_;
    bool drawing_ = false;
    bool redraw_ = false;
    bool lastStopped_ = false;

    // Runs `run` as the innermost draw or show: whether its read was
    // stopped, nothing when the window went.
    std::optional<bool> RunAsInnermost(const std::function<void()>& run, bool drawing);

    static Running* innermost_;  // the window's thread's only
};

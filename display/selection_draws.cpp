/*
 * Keeps the running draws and shows as a stack of records linked from innermost_, each living in
 * its RunAsInnermost call. Code called during a run marks the top record, while the destructor
 * marks each record of its own window. Draw looks at the marks once its callback returns, then
 * repeats, restores the controls or leaves.
 */
#include "display/selection_draws.h"

#include <QWidget>

#include <optional>
#include <utility>

// A draw or show as it runs; those of other windows may run within it.
struct SelectionDraws::Running {
    QWidget* window;
    bool drawing;  // else the window's show
    Running* outer;
    bool readStopped = false;
    bool windowGone = false;
};

SelectionDraws::Running* SelectionDraws::innermost_ = nullptr;

namespace {

SelectionDraws::Preparer installedPreparer;
std::function<void()> installedReadStop;
SelectionDraws::WorkStop installedWorkStop;

}  // namespace

SelectionDraws::~SelectionDraws()
{
    bool running = false;
    for (Running* draw = innermost_; draw != nullptr; draw = draw->outer) {
        if (draw->window != &window_)
            continue;
        // The record belongs to a call still on the stack, so it outlives this object and carries
        // the news back.
        draw->windowGone = true;
        draw->readStopped = true;
        running = true;
    }
    if (running && installedReadStop)
        installedReadStop();
}

std::optional<bool> SelectionDraws::RunAsInnermost(const std::function<void()>& run, bool drawing)
{
    Running running{&window_, drawing, innermost_};
    innermost_ = &running;
    run();
    // The run may have deleted this object, so only the local record and the static are touched
    // from here on.
    innermost_ = running.outer;
    if (running.windowGone)
        return std::nullopt;
    return running.readStopped;
}

void SelectionDraws::Draw(const std::function<void()>& draw)
{
    if (drawing_) {
        redraw_ = true;
        return;
    }
    drawing_ = true;
    do {
        // Cleared before each pass, so three selections made during one pass lead to a single
        // further pass.
        redraw_ = false;
        const std::optional<bool> stopped = RunAsInnermost(draw, true);
        if (!stopped)
            return;  // this object went with its window
        lastStopped_ = *stopped;
    } while (redraw_ && !lastStopped_ && window_.isVisible());
    // A selection still pending after a stop or on a hidden window is dropped.
    redraw_ = false;
    drawing_ = false;
    if (lastStopped_)
        restoreDrawnSelection_();
}

void SelectionDraws::Show(const std::function<void()>& show)
{
    RunAsInnermost(show, false);
}

QWidget* SelectionDraws::AskingWindow()
{
    // Outer records are not searched, so a show within a draw gives null.
    if (innermost_ == nullptr || !innermost_->drawing || innermost_->windowGone)
        return nullptr;
    return innermost_->window;
}

void SelectionDraws::MarkReadStopped()
{
    // Outer draws stay unmarked and go on.
    if (innermost_ != nullptr)
        innermost_->readStopped = true;
}

bool SelectionDraws::ReadStopped()
{
    return innermost_ != nullptr && innermost_->readStopped;
}

bool SelectionDraws::WindowGone()
{
    return innermost_ != nullptr && innermost_->windowGone;
}

bool SelectionDraws::Prepare(const std::function<void()>& work)
{
    if (!installedPreparer) {
        work();
        return true;
    }
    return installedPreparer(work);
}

bool SelectionDraws::PreparedWorkStopped(std::int64_t unitsDone)
{
    return installedWorkStop && installedWorkStop(unitsDone);
}

void SelectionDraws::InstallPreparer(Preparer preparer, std::function<void()> stopRead, WorkStop workStop)
{
    installedPreparer = std::move(preparer);
    installedReadStop = std::move(stopRead);
    installedWorkStop = std::move(workStop);
}

#include "display/selection_draws.h"

#include <QWidget>

#include <utility>

namespace {

// A draw as it runs; draws of other windows may run within it.
struct RunningDraw {
    QWidget* window;
    bool readStopped;
    RunningDraw* outer;
};

RunningDraw* innermostDraw = nullptr;  // the window's thread's only
SelectionDraws::Preparer installedPreparer;

}  // namespace

void SelectionDraws::Draw(const std::function<void()>& draw)
{
    if (drawing_) {
        redraw_ = true;
        return;
    }
    drawing_ = true;
    do {
        redraw_ = false;
        RunningDraw running{&window_, false, innermostDraw};
        innermostDraw = &running;
        draw();
        innermostDraw = running.outer;
        lastStopped_ = running.readStopped;
    } while (redraw_ && !lastStopped_ && window_.isVisible());
    redraw_ = false;
    drawing_ = false;
    if (lastStopped_)
        restoreDrawnSelection_();
}

QWidget* SelectionDraws::AskingWindow()
{
    return innermostDraw != nullptr ? innermostDraw->window : nullptr;
}

void SelectionDraws::MarkReadStopped()
{
    if (innermostDraw != nullptr)
        innermostDraw->readStopped = true;
}

bool SelectionDraws::ReadStopped()
{
    return innermostDraw != nullptr && innermostDraw->readStopped;
}

bool SelectionDraws::Prepare(const std::function<void()>& work)
{
    if (!installedPreparer) {
        work();
        return true;
    }
    return installedPreparer(work);
}

void SelectionDraws::InstallPreparer(Preparer preparer)
{
    installedPreparer = std::move(preparer);
}

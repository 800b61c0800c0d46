#include "plot/on_screen_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QSize FrameSize(const QWidget& window)
{
    return window.frameGeometry().size() - window.geometry().size();
}

// The window manager's frame is not known before a window is shown: the
// owner's, or the active window's, stands in for it.
QSize FrameOf(const QWidget& window, const QWidget* owner)
{
    if (window.isVisible())
        return FrameSize(window);
    if (owner != nullptr)
        return FrameSize(*owner);
    const QWidget* active = QApplication::activeWindow();
    return active != nullptr ? FrameSize(*active) : QSize(0, 0);
}

}  // namespace

void KeepOnScreen(QWidget& window, const QWidget* owner)
{
    const QWidget* shown = owner != nullptr ? owner->window() : &window;
    const QScreen* screen = shown->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = FrameOf(window, owner != nullptr ? owner->window() : nullptr);
    const QSize size = window.size().expandedTo(window.minimumSizeHint()).boundedTo(area.size() - frame);
    window.resize(size);
    const QPoint corner = window.frameGeometry().topLeft();
    const int width = size.width() + frame.width();
    const int height = size.height() + frame.height();
    const int x = std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - width));
    const int y = std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    window.move(x, y);
}

void PlaceBesideOnScreen(QWidget& window, const QWidget& beside)
{
    const QWidget& owner = *beside.window();
    const QRect ownerFrame = owner.frameGeometry();
    window.move(ownerFrame.right() + 1, ownerFrame.top());
    KeepOnScreen(window, &owner);
}

void ShowOnScreen(QWidget& window, const QWidget* owner)
{
    KeepOnScreen(window, owner);
    window.show();
    KeepOnScreen(window, owner);
}

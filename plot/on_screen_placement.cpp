#include "plot/on_screen_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void PlaceBesideOnScreen(QWidget& window, const QWidget& beside)
{
    const QWidget& owner = *beside.window();
    const QScreen* screen = owner.screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame is not known before the window is shown:
    // the owner's stands in for it.
    const QSize frame = owner.frameGeometry().size() - owner.geometry().size();
    const QSize size = window.size().expandedTo(window.minimumSizeHint()).boundedTo(area.size() - frame);
    window.resize(size);
    const QRect ownerFrame = owner.frameGeometry();
    const int width = size.width() + frame.width();
    const int height = size.height() + frame.height();
    const int x = std::clamp(ownerFrame.right() + 1, area.left(), std::max(area.left(), area.right() + 1 - width));
    const int y = std::clamp(ownerFrame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    window.move(x, y);
}

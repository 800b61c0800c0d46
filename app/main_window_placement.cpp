#include "app/main_window_placement.h"

#include <algorithm>

namespace {

const QRect kUsualClientArea(80, 80, 800, 600);

// The frame's first coordinate on one axis: where it is wanted, else as near
// as the area allows.
int FrameStart(int wanted, int areaStart, int areaLength, int frameLength)
{
    return std::clamp(wanted, areaStart, std::max(areaStart, areaStart + areaLength - frameLength));
}

}  // namespace

QRect MainWindowGeometry(const QRect& available, const QMargins& frame)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int width = std::max(1, std::min(kUsualClientArea.width(), available.width() - frameWidth));
    const int height = std::max(1, std::min(kUsualClientArea.height(), available.height() - frameHeight));
    const int x = FrameStart(kUsualClientArea.x() - frame.left(), available.x(), available.width(), width + frameWidth);
    const int y = FrameStart(kUsualClientArea.y() - frame.top(), available.y(), available.height(), height + frameHeight);
    return {x + frame.left(), y + frame.top(), width, height};
}

/*
 * Turns a click into the lines to draw and the view's mode: the public functions each choose such
 * a pair, and Releasing makes the button states from it.
 */
#include "display/los_selection.h"

#include "display/image_3d_wgt.h"
#include "display/view_los_window.h"

#include <initializer_list>

namespace {

constexpr int kCentre = 1;

// `lines` index the array unchecked, so callers pass 1 to 9; {3, 5} leaves those two released and
// the other seven pressed.
LosSelection Releasing(std::initializer_list<int> lines, int mode)
{
    LosSelection selection;
    selection.pressed.fill(true);
    selection.pressed[0] = false;
    for (const int line : lines)
        selection.pressed[static_cast<std::size_t>(line)] = false;
    selection.mode = mode;
    return selection;
}

}  // namespace

LosSelection SelectLosGroup(int id)
{
    switch (id) {
    case ViewLOSWindow::kAll:
        return Releasing({1, 2, 3, 4, 5, 6, 7, 8, 9}, Image3DWgt::kAllLinesMode);
    case ViewLOSWindow::kNone:
        return Releasing({}, Image3DWgt::kNoLinesMode);
    case ViewLOSWindow::kCorners:
        return Releasing({3, 5, 7, 9}, Image3DWgt::kCornersMode);
    case ViewLOSWindow::kEdgeCenters:
        return Releasing({2, 4, 6, 8}, Image3DWgt::kEdgeCentresMode);
    default:
        return CentreLineOnly();
    }
}

LosSelection SelectSingleLos(int line, bool pressedAfterClick)
{
    if (line < 1 || line > 9 || pressedAfterClick)
        return Releasing({}, Image3DWgt::kNoLinesMode);
    // A single line's number serves as its mode too.
    return Releasing({line}, line);
}

LosSelection CentreLineOnly()
{
    return Releasing({kCentre}, kCentre);
}

/*
 * Works from the three rectangles alone and picks x and y independently of each other.
 */
#include "display/plot_window_placement.h"

namespace {

// Distance of a window placed at a screen edge from that edge.
constexpr int kEdgeGap = 5;

}  // namespace

QPoint PlotWindowPosition(const QRect& screen, const QRect& frame, const QRect& widget)
{
    int x = screen.left() + kEdgeGap;
    // On a screen spanning 0 to 1919 with a frame from 500 to 1600, 319 is too little, so x
    // becomes 500 - 400 = 100.
    if (screen.right() - frame.right() > kPlotWindowSide) {
        x = frame.right() + 1;
    } else if (frame.left() - kPlotWindowSide > screen.left()) {
        x = frame.left() - kPlotWindowSide;
    }
    const int y = screen.top() + screen.height() > frame.top() + kPlotWindowSide ? widget.top() + kEdgeGap
                                                                                   : screen.top() + kEdgeGap;
    return QPoint(x, y);
}

#pragma once

// Where a plot window goes beside its parent window: to the parent's right
// when the screen has room there, else to its left, else at the screen's
// left edge; level with the parent's top when the window fits below it on
// the screen, else at the screen's top.

#include <QPoint>
#include <QRect>

// The side of a plot window, in pixels.
inline constexpr int kPlotWindowSide = 400;

// The top left corner for a plot window on the screen `screen`, beside a
// parent with frame geometry `frame` and widget geometry `widget`.
QPoint PlotWindowPosition(const QRect& screen, const QRect& frame, const QRect& widget);

#pragma once

#include <QMargins>
#include <QRect>

// Where the set-up window opens: at (80, 80) with a client area of 800 x 600
// where that fits, else shrunk and moved so that the window, frame included,
// lies wholly within `available` (the free area of the screen it opens on).
// Returns the client area's geometry.
QRect MainWindowGeometry(const QRect& available, const QMargins& frame);

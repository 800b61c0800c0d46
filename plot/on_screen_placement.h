#pragma once

// Where a new top-level window opens: beside the window it belongs to and
// wholly on the available area of that window's screen, shrunk to that area
// where it is larger.

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

// The frame the window manager has put round `window`, as the platform
// reports it at this moment: none before the window is shown and framed.
QMargins WindowFrame(const QWidget& window);
// Calls `place` once the window manager has framed the shown `window`, and
// again each time its frame settles at other margins. On a busy desktop the
// frame can come long after the window is shown, with no event when the
// manager leaves the window where it is, and a look before the manager has
// granted the window's last geometry measures the frame against that
// geometry: the frame is looked at a few times a second, for a while, and
// `place` is never called when nothing frames the window.
void WhenFramed(QWidget& window, std::function<void()> place);
// The widget's rectangle with the frame round it: the window manager's frame
// WindowFrame reports for a window, none for a widget within a window.
QRect FramedGeometry(const QWidget& widget);

void PlaceBesideOnScreen(QWidget& window, const QWidget& beside);
// Shrinks the window to the available area of the screen that shows its
// owner (its own screen when there is no owner) and moves it, frame
// included, wholly onto that area; a window that is on it already stays.
void KeepOnScreen(QWidget& window, const QWidget* owner);
// Shows the window wholly on the free area of its screen: kept there before
// it is shown, with the frame guessed, again once shown, with the frame the
// platform reports by then, and once more when the window manager has framed
// it, with its own frame.
void ShowOnScreen(QWidget& window, const QWidget* owner);

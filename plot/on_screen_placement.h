#pragma once

// Where a new top-level window opens: beside the window it belongs to and
// wholly on the available area of that window's screen, shrunk to that area
// where it is larger.

class QWidget;

void PlaceBesideOnScreen(QWidget& window, const QWidget& beside);
// Shrinks the window to the available area of the screen that shows its
// owner (its own screen when there is no owner) and moves it, frame
// included, wholly onto that area; a window that is on it already stays.
void KeepOnScreen(QWidget& window, const QWidget* owner);
// Shows the window wholly on the free area of its screen: kept there before
// it is shown, with the frame guessed, and again once shown, with the frame
// the platform reports by then.
void ShowOnScreen(QWidget& window, const QWidget* owner);

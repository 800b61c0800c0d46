#pragma once

// Where a new top-level window opens: beside the window it belongs to and
// wholly on the available area of that window's screen, shrunk to that area
// where it is larger.

class QWidget;

void PlaceBesideOnScreen(QWidget& window, const QWidget& beside);

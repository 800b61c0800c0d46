#pragma once

// The window that shows a contour plot with its horizontal and vertical
// line-outs. The simulation-file windows hide it when they hide their plot
// windows; they find it as the nearest ancestor of a line-out graph.

#include <QMainWindow>

class VLineoutWindow : public QMainWindow {
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;
};

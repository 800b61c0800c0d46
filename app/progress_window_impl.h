#pragma once

#include <QMainWindow>

class QPixmap;

// The top-level window of the progress monitor (object name "progress
// window"): it carries the main window's icon and holds the monitor as its
// central widget. Hidden between runs.
class ProgressWindowImpl : public QMainWindow {
    Q_OBJECT

public:
    explicit ProgressWindowImpl(const QPixmap& icon);
};

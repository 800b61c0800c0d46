#pragma once

#include <QObject>

#include <functional>

class QMenuBar;
class QWidget;

// The View menu: brings up the progress window of runs, also between runs.
class MWViewMenu : public QObject {
public:
    // Inserts the menu "&View" into the menu bar. `progressWindow` gives the
    // progress controller's window, null when there is none.
    MWViewMenu(QMenuBar* menuBar, std::function<QWidget*()> progressWindow);

    void ShowProgressWindow();

private:
    std::function<QWidget*()> progressWindow_;
};

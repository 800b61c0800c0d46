// Linked with the program's own main: the set-up application as it runs,
// whose progress monitor is shown from the View menu as soon as the main
// window shows, as a user would show it. A process test thus finds a window
// of the program's own placed beside its main window on the screen.

#include "tests/support/qt_pooled_threads.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

namespace {

// The View menu's first item, the progress monitor; null while the main
// window is not shown.
QAction* ProgressMonitorItem()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(window);
        if (main == nullptr || !main->isVisible())
            continue;
        for (QAction* action : main->menuBar()->actions()) {
            if (action->text() == QStringLiteral("&View") && action->menu() != nullptr &&
                !action->menu()->actions().isEmpty())
                return action->menu()->actions().at(0);
        }
    }
    return nullptr;
}

// Looks for the item every 20 ms, in the application's own event loop only,
// and shows the monitor once.
void ShowTheProgressMonitorOnceTheWindowShows()
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (QThread::currentThread()->loopLevel() != 1)
            return;
        if (QAction* item = ProgressMonitorItem()) {
            poll->stop();
            item->trigger();
        }
    });
    poll->start(20);
}

// As in the test application: the threads of Qt's pool, which paint the
// window, run Qt's own work only (tests/support/qt_pooled_threads.h).
void IgnoreQtPooledThreads()
{
    didevod::test::IgnoreQtPooledThreads();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(IgnoreQtPooledThreads)
Q_COREAPP_STARTUP_FUNCTION(ShowTheProgressMonitorOnceTheWindowShows)

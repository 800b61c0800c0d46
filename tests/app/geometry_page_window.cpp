// Linked with the program's own main: the set-up application as it runs,
// whose Geometry page is asked for as soon as the window shows, as a user
// would ask for it. A process test thus finds the window reading the
// workspace's hydro file for that page.

#include "tests/support/qt_pooled_threads.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// Looks for the page button every 20 ms until it shows, then clicks it.
// Only in the application's own event loop, which runs once the window is
// made and has opened the workspace: while it is made, the window handles
// events before the workspace is open.
void AskForTheGeometryPageOnceTheWindowShows()
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (QThread::currentThread()->loopLevel() != 1)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* button = window->findChild<QPushButton*>(QStringLiteral("m_geometryButton"));
            if (button == nullptr || !button->isVisible())
                continue;
            poll->stop();  // before the click, which waits for the hydro file
            button->click();
            return;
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
Q_COREAPP_STARTUP_FUNCTION(AskForTheGeometryPageOnceTheWindowShows)

// Linked with the program's own main: the set-up application as it runs,
// which asks for every page of the set-up window in turn, as a user clicks
// its button, each as the first page asked for on its workspace (the mark
// of the hydro file read cleared before: a page that needs the file reads
// it). For each page it prints a line
//
//   page=BUTTON shown_s=S hold_ms=H
//
// with the time from the click until the page was shown and the longest the
// window's thread left its event loop meanwhile; a box that a page shows is
// closed, and printed as "box: TEXT". After the last page it prints
// "pages_done" and ends. What tests/app/window_image_run_bench.py measures
// the window's holds over the pages of a large mesh with.

#include "app/main_window.h"
#include "tests/app/window_run_start.h"
#include "tests/support/qt_pooled_threads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

using didevod::test::VisibleWidget;

constexpr int kTurnMs = 5;

// The page buttons, in the order the window lists them.
const char* const kPageButtons[] = {
    "m_simTypeButton",      "m_geometryButton",       "m_plasmaPropsButton", "m_materialsButton",
    "m_atomicDataButton",   "m_kineticsModelButton",  "m_extRadSourceButton", "m_detectorButton",
    "m_backlighterButton",  "m_spectralParamsButton", "m_simulationTimesButton",
};

TSMainWindow* MainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TSMainWindow*>(window))
            return main;
    return nullptr;
}

class ScriptedVisits : public QObject {
public:
    ScriptedVisits() : QObject(QCoreApplication::instance())
    {
        connect(&turns_, &QTimer::timeout, this, &ScriptedVisits::Turn);
        turns_.start(kTurnMs);
    }

private:
    void Turn()
    {
        longestHoldMs_ = std::max(longestHoldMs_, sinceTurn_.restart() - kTurnMs);
        if (CloseBox())
            return;
        if (!ready_) {
            ready_ = !didevod::test::CloseStartNotice() && QThread::currentThread()->loopLevel() == 1 &&
                     MainWindow() != nullptr && VisibleWidget<QPushButton>("m_geometryButton") != nullptr;
            return;
        }
        if (visiting_ && !visitEnded_)
            return;
        if (visiting_)
            ReportVisit();
        if (next_ == std::size(kPageButtons)) {
            std::puts("pages_done");
            std::fflush(stdout);
            ::_exit(0);
        }
        Visit(kPageButtons[next_++]);
    }

    // A box a page shows, closed as read.
    static bool CloseBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return false;
        std::printf("box: %s\n", qPrintable(box->text().simplified()));
        std::fflush(stdout);
        box->reject();
        return true;
    }

    // A click from the event loop, not from a turn of the timer, which turns
    // on while the page reads its file.
    void Visit(const char* button)
    {
        MainWindow()->ClearHydroFileRead();
        visiting_ = true;
        visitEnded_ = false;
        button_ = button;
        longestHoldMs_ = 0;
        sinceClick_.start();
        QPointer<QPushButton> target = VisibleWidget<QPushButton>(button);
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (target != nullptr && target->isEnabled())
                    target->click();
                visitEnded_ = true;
            },
            Qt::QueuedConnection);
    }

    void ReportVisit()
    {
        visiting_ = false;
        std::printf("page=%s shown_s=%.2f hold_ms=%lld\n", button_, static_cast<double>(sinceClick_.elapsed()) / 1000.0,
                    static_cast<long long>(longestHoldMs_));
        std::fflush(stdout);
    }

    QTimer turns_;
    QElapsedTimer sinceTurn_ = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    QElapsedTimer sinceClick_;
    qint64 longestHoldMs_ = 0;
    bool ready_ = false;
    bool visiting_ = false;
    bool visitEnded_ = false;
    const char* button_ = "";
    std::size_t next_ = 0;
};

void ScriptTheVisits()
{
    new ScriptedVisits;
}

// As in the test application: the threads of Qt's pool, which paint the
// window, run Qt's own work only (tests/support/qt_pooled_threads.h).
void IgnoreQtPooledThreads()
{
    didevod::test::IgnoreQtPooledThreads();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(IgnoreQtPooledThreads)
Q_COREAPP_STARTUP_FUNCTION(ScriptTheVisits)

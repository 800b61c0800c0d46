// Linked with the program's own main: the set-up application as it runs,
// which starts the run of its workspace as a user would (the notices it
// starts with closed, Run Simulation, a working directory and run name, Run) and, once its progress window says
// "Simulation completed.", prints how far the window was behind the engine
// and ends. What tests/app/window_image_run_bench.py measures a
// megapixel image run from the window with:
//
//   run_s                 from the click on Run to the window's completion
//   completed_after_engine_s
//                         from the engine's last result file to that completion
//   longest_hold_ms       the longest the window's thread left its event loop
//   peak_resident_MB      the process's peak resident memory
//
// Two lines come before, for the tests and the stop benchmark that end the
// program as the run starts (tests/app/sigterm_to_exit_bench.py): "clicked_run"
// as it clicks Run, and once the progress monitor shows the run started
//
//   start_s               from the click on Run to the monitor's show
//   start_hold_ms         the longest the window's thread left its event
//                         loop meanwhile (the start's reads of the mesh)
//
// and, when the program quits before the run's completion (a stop), one line
//
//   ended_s               from the click on Run to the quit
//   ended_hold_ms         the longest the window's thread left its event
//                         loop since the click, the hold the quit ends
//                         included
//   peak_resident_MB      the process's peak resident memory
//
// DIDEVOD_BENCH_RUN_DIRECTORY names the working directory the run is made in.
// DIDEVOD_SLOW_DISK_FLUSH_MS, when set, makes each flush of a file to the
// disk (fsync, fdatasync) take that many milliseconds more, as on a busy
// disk, where a flush waits for everything written before it. The line
// printed at the quit also counts the flushes since the click:
//
//   window_disk_flushes   flushes the window's thread waited for
//
// DIDEVOD_ANSWER_TERMINATION_AFTER_START, when set, holds the program's
// answer to a termination request (console_session.h) back while the run
// is active: a request during the start, which stops it by itself, is then
// answered only once the start has ended, as a window's thread busy
// elsewhere answers it. A message the stopped start shows meanwhile is
// answered, as a user answers it, with one line
//
//   answered_start_message=TEXT

#include "app/main_window.h"
#include "plot/termination_request.h"
#include "tests/app/window_run_start.h"
#include "tests/support/qt_pooled_threads.h"
#include "tests/viewer/peak_memory.h"

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr int kTurnMs = 5;

std::atomic<bool> watchingRun{false};
std::atomic<int> windowDiskFlushes{0};
std::thread::id windowThread;

// A flush as a busy disk makes it: counted on the window's thread once the
// run is started, then slowed by DIDEVOD_SLOW_DISK_FLUSH_MS.
template <class Flush>
int SlowFlush(const char* name, int fd)
{
    static const auto systems = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, name));
    if (watchingRun && std::this_thread::get_id() == windowThread)
        ++windowDiskFlushes;
    static const int delayMs = qEnvironmentVariableIntValue("DIDEVOD_SLOW_DISK_FLUSH_MS");
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    return systems(fd);
}

// The time the engine wrote the last of the run's result files.
QDateTime LastResultWritten()
{
    QDateTime last;
    const QString results = qEnvironmentVariable("DIDEVOD_BENCH_RUN_DIRECTORY") + QLatin1Char('/') +
                            QLatin1String(didevod::test::kWindowRunName) + QStringLiteral("/results");
    QDirIterator files(results, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QDateTime written = QFileInfo(files.next()).lastModified();
        if (!last.isValid() || written > last)
            last = written;
    }
    return last;
}

// Each step of the user's, then the watch of the run, on one timer of the
// window's thread; the gaps between its turns are the window's holds.
class ScriptedRun : public QObject {
public:
    ScriptedRun() : QObject(QCoreApplication::instance())
    {
        connect(&turns_, &QTimer::timeout, this, &ScriptedRun::Turn);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ScriptedRun::ReportEndHold);
        turns_.start(kTurnMs);
    }

private:
    void Turn()
    {
        if (!watching_) {
            watching_ = runStart_.Turn();
            sinceRun_.start();
            sinceTurn_.start();
            if (watching_) {
                watchingRun = true;
                std::puts("clicked_run");
                std::fflush(stdout);
            }
            return;
        }
        WatchRun();
    }

    void WatchRun()
    {
        longestHoldMs_ = std::max(longestHoldMs_, sinceTurn_.elapsed() - kTurnMs);
        sinceTurn_.restart();
        auto* log = didevod::test::VisibleWidget<QTextEdit>("m_logTextEdit");
        if (log != nullptr && !startReported_) {
            startReported_ = true;
            std::printf("start_s=%.2f start_hold_ms=%lld\n", static_cast<double>(sinceRun_.elapsed()) / 1000.0,
                        static_cast<long long>(longestHoldMs_));
            std::fflush(stdout);
        }
        if (log == nullptr || !log->toPlainText().endsWith(QStringLiteral("Simulation completed.")))
            return;
        const QDateTime completed = QDateTime::currentDateTime();
        const QDateTime engineEnd = LastResultWritten();
        std::printf("run_s=%.2f completed_after_engine_s=%.3f longest_hold_ms=%lld peak_resident_MB=%.0f\n",
                    static_cast<double>(sinceRun_.elapsed()) / 1000.0,
                    engineEnd.isValid() ? static_cast<double>(engineEnd.msecsTo(completed)) / 1000.0 : -1.0,
                    static_cast<long long>(longestHoldMs_), didevod::test::PeakMemoryMegabytes());
        std::fflush(stdout);
        // The offer to open the viewer that follows is not measured.
        ::_exit(0);
    }

    // A run stopped before its completion: the longest hold since the click,
    // the one that ends as the program quits included.
    void ReportEndHold()
    {
        if (!watching_)
            return;
        longestHoldMs_ = std::max(longestHoldMs_, sinceTurn_.elapsed() - kTurnMs);
        std::printf("ended_s=%.2f ended_hold_ms=%lld peak_resident_MB=%.0f window_disk_flushes=%d\n",
                    static_cast<double>(sinceRun_.elapsed()) / 1000.0, static_cast<long long>(longestHoldMs_),
                    didevod::test::PeakMemoryMegabytes(), windowDiskFlushes.load());
        std::fflush(stdout);
    }

    didevod::test::WindowRunStart runStart_;
    bool watching_ = false;
    QTimer turns_;
    QElapsedTimer sinceRun_;
    QElapsedTimer sinceTurn_;
    qint64 longestHoldMs_ = 0;
    bool startReported_ = false;
};

// Whether the set-up window has a run, or its start, active.
bool RunActive()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (const auto* main = qobject_cast<TSMainWindow*>(window))
            return main->IsRunActive();
    }
    return false;
}

// Holds the wake-up of the termination request's answer back while the run
// is active, and lets it through once it is not.
class TerminationAnswerAfterStart : public QObject {
public:
    TerminationAnswerAfterStart() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(&looks_, &QTimer::timeout, this, &TerminationAnswerAfterStart::ReleaseOnceInactive);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* wakeUp = qobject_cast<QSocketNotifier*>(watched);
        if (event->type() != QEvent::SockAct || wakeUp == nullptr || wakeUp->socket() != TerminationWakeUpFd() ||
            !RunActive())
            return false;
        // The request stays unread in its pipe: enabled again, the
        // notifier wakes at once.
        wakeUp->setEnabled(false);
        held_ = wakeUp;
        looks_.start(kTurnMs);
        return true;
    }

private:
    void ReleaseOnceInactive()
    {
        if (RunActive()) {
            AnswerTheStartsMessage();
            return;
        }
        looks_.stop();
        if (held_)
            held_->setEnabled(true);
    }

    // A start that a request stopped may tell why in a message (the check
    // of its netCDF-4 file cancelled): the user answers it, as the answer to
    // the request would close it. Unanswered, it would hold the start, and
    // the request's last guard would end the program with the status of a
    // stopped run whatever the answer would have decided.
    static void AnswerTheStartsMessage()
    {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("answered_start_message=%s\n", qPrintable(message->text().simplified()));
            std::fflush(stdout);
            message->accept();
        }
    }

    QPointer<QSocketNotifier> held_;
    QTimer looks_;
};

void ScriptTheRun()
{
    windowThread = std::this_thread::get_id();
    new ScriptedRun;
    if (qEnvironmentVariableIsSet("DIDEVOD_ANSWER_TERMINATION_AFTER_START"))
        new TerminationAnswerAfterStart;
}

// As in the test application: the threads of Qt's pool, which paint the
// window, run Qt's own work only (tests/support/qt_pooled_threads.h).
void IgnoreQtPooledThreads()
{
    didevod::test::IgnoreQtPooledThreads();
}

}  // namespace

extern "C" int fsync(int fd)
{
    return SlowFlush<int (*)(int)>("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return SlowFlush<int (*)(int)>("fdatasync", fd);
}

Q_COREAPP_STARTUP_FUNCTION(IgnoreQtPooledThreads)
Q_COREAPP_STARTUP_FUNCTION(ScriptTheRun)

#include "plot/work_with_progress.h"

#include "plot/plot_message.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace {

// Work that ends this soon shows no dialog: the window's thread handles
// events meanwhile, the user's input kept waiting until the work has ended
// or the dialog is up.
constexpr auto kQuietWait = std::chrono::milliseconds(100);
constexpr int kProgressInterval = 50;  // ms between looks at the work

// While it lives, a request to close any window but the dialog, or to quit
// the application (a desktop's logout, which would close every window and
// be dropped at the first that refuses), is refused and remembered, and the
// work cancelled; once the work has ended, the windows are closed again and
// the quit is asked again.
class HeldCloses : public QObject {
public:
    HeldCloses(const QWidget* dialog, std::function<void()> cancel) : dialog_(dialog), cancel_(std::move(cancel))
    {
        qApp->installEventFilter(this);
    }

    ~HeldCloses() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : held_) {
            if (window != nullptr)
                QTimer::singleShot(0, window.data(), &QWidget::close);
        }
        if (quitHeld_)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    HeldCloses(const HeldCloses&) = delete;
    HeldCloses& operator=(const HeldCloses&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            quitHeld_ = true;
            cancel_();
            return true;
        }
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Close || window == nullptr || !window->isWindow() || window == dialog_)
            return false;
        event->ignore();
        if (!held_.contains(window))
            held_.append(window);
        cancel_();
        return true;
    }

private:
    const QWidget* dialog_;
    std::function<void()> cancel_;
    QList<QPointer<QWidget>> held_;
    bool quitHeld_ = false;
};

QString MegabytesText(qint64 bytes)
{
    return QStringLiteral("%1 MB written").arg(double(bytes) / (1 << 20), 0, 'f', 1);
}

// Shows the dialog and handles events until the work has ended, Cancel is
// pressed or the application exits; the work is cancelled in the last two.
void ShowProgressUntilEnded(QWidget* parent, const WorkWithProgress& work, const std::future<void>& ended,
                            bool* cancelled)
{
    QProgressDialog dialog(work.label, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setObjectName(QString::fromLatin1(kWorkProgressDialogName));
    dialog.setWindowTitle(QStringLiteral("Please wait"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    const auto cancel = [&] {
        *cancelled = true;
        work.cancel();
    };
    const HeldCloses closes(&dialog, cancel);
    QEventLoop loop;
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, cancel);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            loop.quit();
            return;
        }
        if (work.bytesDone)
            dialog.setLabelText(work.label + QLatin1Char('\n') + MegabytesText(work.bytesDone()));
    });
    look.start(kProgressInterval);
    dialog.show();
    loop.exec();
    // An exit of the application ends every event loop, this one too.
    if (ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        cancel();
}

// The first moments of the work, before any dialog: the window's thread
// goes on handling events other than the user's input, which waits, so
// that nothing the work reads is edited while the window still paints,
// its timers run and its other threads' results come. A close or a quit
// meanwhile is held as the dialog holds it.
class QuietWait : public QObject {
public:
    enum class Outcome { WorkEnded, QuietTimePassed, LoopEnded };

    // On the work's thread, once the work has ended: ends the wait.
    void TellEnded()
    {
        QueueHandedOver(this, [this] {
            if (loop_ != nullptr)
                loop_->quit();
        });
    }

    // Until the work has ended or kQuietWait has passed; LoopEnded when
    // the application's exit ended the wait first.
    Outcome Wait(const std::future<void>& ended, const std::function<void()>& cancel)
    {
        if (HasEnded(ended))
            return Outcome::WorkEnded;
        const HeldCloses closes(nullptr, cancel);
        QEventLoop loop;
        bool quietTimePassed = false;
        QTimer::singleShot(kQuietWait, &loop, [&] {
            quietTimePassed = true;
            loop.quit();
        });
        loop_ = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        loop_ = nullptr;
        if (HasEnded(ended))
            return Outcome::WorkEnded;
        return quietTimePassed ? Outcome::QuietTimePassed : Outcome::LoopEnded;
    }

private:
    static bool HasEnded(const std::future<void>& ended)
    {
        return ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    QEventLoop* loop_ = nullptr;
};

}  // namespace

WorkOutcome RunWithProgress(QWidget* parent, const WorkWithProgress& work)
{
    std::promise<void> done;
    const std::future<void> ended = done.get_future();
    QuietWait quiet;
    std::optional<std::thread> worker = StartThread([&] {
        work.work();
        done.set_value();
        quiet.TellEnded();
    });
    if (!worker) {
        ShowPlotMessage(work.label + QStringLiteral("\n\n") + ThreadNotStartedText(QStringLiteral("background")),
                        parent);
        return WorkOutcome::NotStarted;
    }
    bool cancelled = false;
    const auto cancel = [&] {
        cancelled = true;
        work.cancel();
    };
    const QuietWait::Outcome waited = quiet.Wait(ended, cancel);
    if (waited == QuietWait::Outcome::QuietTimePassed)
        ShowProgressUntilEnded(parent, work, ended, &cancelled);
    else if (waited == QuietWait::Outcome::LoopEnded)
        cancel();
    worker->join();
    return cancelled ? WorkOutcome::Cancelled : WorkOutcome::Finished;
}

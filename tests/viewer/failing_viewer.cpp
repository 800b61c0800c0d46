// Linked with the viewer's own main: the viewer as it runs, failing where
// DIDEVOD_VIEWER_FAILURE says, for the test that a failure leaving the
// viewer's top-level code ends it with its message and status 3:
//
//   start        the start throws as main makes the application object,
//                before any event is handled ("the viewer's start failed")
//   timer        a timer's handler throws once the window is shown ("a
//                timer's handler failed")
//   run opened   once the window is shown, a queued call opens a run on the
//                window's thread, which finds no memory left from the
//                moment the opening begins, as under a limit on the address
//                space that the window's thread reaches

#include "tests/support/failing_allocations.h"
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// Does `fail` to the viewer's window on the window's thread when it is
// first shown: the window exists then, and its event loop runs next.
class OnWindowShown : public QObject {
public:
    explicit OnWindowShown(std::function<void(ViewerWindow*)> fail)
        : QObject(QCoreApplication::instance()), fail_(std::move(fail))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* window = qobject_cast<ViewerWindow*>(receiver);
        if (window != nullptr && event->type() == QEvent::Show && fail_)
            std::exchange(fail_, nullptr)(window);
        return false;
    }

private:
    std::function<void(ViewerWindow*)> fail_;
};

void ThrowingTimer(ViewerWindow* window)
{
    QTimer::singleShot(1, window, [] { throw std::runtime_error("a timer's handler failed"); });
}

void RunOpenedWithoutMemory(ViewerWindow* window)
{
    const QString notARun = QCoreApplication::applicationDirPath();
    QMetaObject::invokeMethod(
        window,
        [window, notARun] {
            FailThisThreadsAllocations();
            window->OpenRun(notARun);
        },
        Qt::QueuedConnection);
}

void FailWhereAsked()
{
    const QByteArray failure = qgetenv("DIDEVOD_VIEWER_FAILURE");
    if (failure == "start")
        throw std::runtime_error("the viewer's start failed");
    if (failure == "timer")
        new OnWindowShown(ThrowingTimer);
    if (failure == "run opened")
        new OnWindowShown(RunOpenedWithoutMemory);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(FailWhereAsked)

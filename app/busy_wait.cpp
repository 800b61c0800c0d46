#include "app/busy_wait.h"

#include "app/message_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// How long work may take before its dialog shows.
constexpr int kQuietWaitMs = 300;

// What a held click or key press calls (HeldInputNotice), and whether a call
// is pending or under way: the presses meanwhile are held without one.
std::function<void()> heldInputNotice;
bool noticeUnderWay = false;

bool IsPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress;
}

void TellOfHeldPress()
{
    if (!heldInputNotice || noticeUnderWay)
        return;
    noticeUnderWay = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [tell = heldInputNotice] {
            tell();
            noticeUnderWay = false;
        },
        Qt::QueuedConnection);
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// While it lives, the user's input reaches no window but the one allowed
// (none at first) and a modal window opened above it, such as a box the work
// shows or the question a close of the window asks: that must be
// answerable. Unlike a modal dialog it lets a window manager's close request
// through to the window it closes, which may end the program.
class InputHeldBack : public QObject {
public:
    InputHeldBack() : modalBelow_(QApplication::activeModalWidget())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHeldBack() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHeldBack(const InputHeldBack&) = delete;
    InputHeldBack& operator=(const InputHeldBack&) = delete;

    void Allow(const QWidget* window) { allowed_ = window; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsUserInput(event->type()) || IsAllowed(receiver))
            return false;
        if (IsPress(event->type()))
            TellOfHeldPress();
        return true;
    }

private:
    bool IsAllowed(QObject* receiver) const
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return IsWithin(receiver, allowed_) || (modal != modalBelow_ && IsWithin(receiver, modal));
    }

    // Whether `receiver` is `window`, one of its widgets or its platform window.
    static bool IsWithin(QObject* receiver, const QWidget* window)
    {
        if (window == nullptr)
            return false;
        if (const auto* widget = qobject_cast<const QWidget*>(receiver))
            return widget->window() == window;
        const auto* platformWindow = qobject_cast<const QWindow*>(receiver);
        return platformWindow != nullptr && platformWindow == window->windowHandle();
    }

    const QWidget* allowed_ = nullptr;
    // The modal window in force when the hold began, which it holds back too.
    const QPointer<QWidget> modalBelow_;
};

}  // namespace

HeldInputNotice::HeldInputNotice(std::function<void()> tell) : previous_(std::exchange(heldInputNotice, std::move(tell)))
{
}

HeldInputNotice::~HeldInputNotice()
{
    heldInputNotice = std::move(previous_);
}

void WaitWhileBusy(QEventLoop& loop, const std::atomic<bool>& done, const BusyDialog& dialog,
                   const std::function<void()>& cancel, QWidget* parent)
{
    if (IsNoGuiMode()) {
        loop.exec();
        return;
    }
    // Quick work shows nothing; the window takes no input meanwhile, then
    // only the dialog does.
    InputHeldBack heldBack;
    bool quietWaitOver = false;
    // Gone with this call: the caller may go on taking events.
    QTimer quietWait;
    quietWait.setSingleShot(true);
    QObject::connect(&quietWait, &QTimer::timeout, &loop, [&] {
        quietWaitOver = true;
        loop.quit();
    });
    quietWait.start(kQuietWaitMs);
    loop.exec();
    if (done || !quietWaitOver)
        return;
    // The dialog goes with its parent, which may be destroyed meanwhile.
    const QPointer<QProgressDialog> busy = new QProgressDialog(dialog.label, QStringLiteral("Cancel"), 0, 0, parent);
    busy->setObjectName(dialog.objectName);
    busy->setWindowTitle(dialog.title);
    busy->setMinimumDuration(0);
    QObject::connect(busy, &QProgressDialog::canceled, &loop, cancel);
    heldBack.Allow(busy);
    busy->show();
    if (!done)
        loop.exec();
    delete busy;
}

#include "plot/on_screen_placement.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// How often, and for how long after it is shown, a window's frame is looked
// for: long enough for a window manager on a loaded machine.
constexpr std::chrono::milliseconds kFrameLookInterval(50);
constexpr std::chrono::seconds kFrameLookSpan(10);

QSize FrameSize(const QWidget& window)
{
    const QMargins frame = WindowFrame(window);
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

// The window manager's frame is not known before a window is shown: the
// owner's, or the active window's, stands in for it.
QSize FrameOf(const QWidget& window, const QWidget* owner)
{
    if (window.isVisible())
        return FrameSize(window);
    if (owner != nullptr)
        return FrameSize(*owner);
    const QWidget* active = QApplication::activeWindow();
    return active != nullptr ? FrameSize(*active) : QSize(0, 0);
}

// Whether the window manager has mapped `window` in a frame of its own.
// Before it has, the platform measures the frame against a geometry the
// manager may not have granted yet.
bool IsFramed(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed() && !WindowFrame(window).isNull();
}

}  // namespace

QMargins WindowFrame(const QWidget& window)
{
    // The widget's own frame geometry is brought up to date only by a move or
    // a resize, which a window manager that frames a window where it stands
    // does not make; the platform window knows the frame as soon as it is put.
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && window.isVisible() ? handle->frameMargins() : QMargins();
}

QRect FramedGeometry(const QWidget& widget)
{
    return widget.geometry().marginsAdded(WindowFrame(widget));
}

void WhenFramed(QWidget& window, std::function<void()> place)
{
    auto* look = new QTimer(&window);
    look->setInterval(kFrameLookInterval);
    const auto giveUp = std::chrono::steady_clock::now() + kFrameLookSpan;
    // A manager that frames a window answers in several steps (reparenting,
    // moving, resizing): a frame counts once two looks in a row agree.
    struct Looks {
        QMargins lastSeen;
        QMargins placedFor;
    };
    auto looks = std::make_shared<Looks>();
    QObject::connect(look, &QTimer::timeout, &window, [&window, look, giveUp, looks, place = std::move(place)] {
        const QMargins frame = IsFramed(window) ? WindowFrame(window) : QMargins();
        const bool settled = !frame.isNull() && frame == looks->lastSeen;
        looks->lastSeen = frame;
        if (settled && frame != looks->placedFor) {
            looks->placedFor = frame;
            place();
        }
        if (window.isVisible() && std::chrono::steady_clock::now() < giveUp)
            return;
        look->stop();
        look->deleteLater();
    });
    look->start();
}

void KeepOnScreen(QWidget& window, const QWidget* owner)
{
    const QWidget* shown = owner != nullptr ? owner->window() : &window;
    const QScreen* screen = shown->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = FrameOf(window, owner != nullptr ? owner->window() : nullptr);
    const QSize size = window.size().expandedTo(window.minimumSizeHint()).boundedTo(area.size() - frame);
    window.resize(size);
    const QMargins shownFrame = WindowFrame(window);
    const QPoint corner = window.geometry().topLeft() - QPoint(shownFrame.left(), shownFrame.top());
    const int width = size.width() + frame.width();
    const int height = size.height() + frame.height();
    const int x = std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - width));
    const int y = std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    // A window not yet shown is moved by its frame's corner; a shown one is
    // placed by its own area, the frame the platform reports round it.
    if (window.isVisible())
        window.setGeometry(QRect(QPoint(x + shownFrame.left(), y + shownFrame.top()), size));
    else
        window.move(x, y);
}

void PlaceBesideOnScreen(QWidget& window, const QWidget& beside)
{
    const QWidget& owner = *beside.window();
    const QRect ownerFrame = FramedGeometry(owner);
    window.move(ownerFrame.right() + 1, ownerFrame.top());
    KeepOnScreen(window, &owner);
}

void ShowOnScreen(QWidget& window, const QWidget* owner)
{
    KeepOnScreen(window, owner);
    window.show();
    KeepOnScreen(window, owner);
    WhenFramed(window, [&window, keptBy = QPointer<const QWidget>(owner)] { KeepOnScreen(window, keptBy.data()); });
}

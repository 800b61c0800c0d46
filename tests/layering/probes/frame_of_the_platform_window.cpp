// A window's frame taken from its platform window, which knows it.
#include <QWidget>
#include <QWindow>

QRect ProbeFrameOfThePlatformWindow(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameGeometry() : QRect();
}

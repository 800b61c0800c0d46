// A window's frame size taken from the widget.
#include <QWidget>

QSize ProbeFrameSizeOfTheWidget(const QWidget& window)
{
    return window.frameSize();
}

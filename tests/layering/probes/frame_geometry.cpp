// A window's frame taken from the widget.
#include <QWidget>

QRect ProbeFrameGeometryOfTheWidget(const QWidget& window)
{
    return window.frameGeometry();
}

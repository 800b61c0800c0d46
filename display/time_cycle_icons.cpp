/*
 * Draws each button glyph from a few filled shapes at fixed pixel positions. TimeCycleIcon picks
 * the pixmap size from the glyph, gets a cleared pixmap from Blank and paints triangles, bars or a
 * circle on it, with Triangle supplying the corner points.
 */
#include "display/time_cycle_icons.h"

#include <QPainter>
#include <QPolygonF>

namespace {

// A triangle pointing left or right in the box (x, y, w, h).
QPolygonF Triangle(double x, double y, double w, double h, bool right)
{
    // The tip lies at half height: the box (4, 2, 8, 10) pointing right gives the corners (4, 2),
    // (12, 7) and (4, 12).
    if (right)
        return QPolygonF({QPointF(x, y), QPointF(x + w, y + h / 2), QPointF(x, y + h)});
    return QPolygonF({QPointF(x + w, y), QPointF(x, y + h / 2), QPointF(x + w, y + h)});
}

QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined contents, so it must be filled before painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap TimeCycleIcon(TimeCycleGlyph glyph)
{
    const bool wide = glyph == TimeCycleGlyph::First || glyph == TimeCycleGlyph::Last;
    QPixmap pixmap = wide ? Blank(21, 20) : glyph == TimeCycleGlyph::Stop ? Blank(20, 20) : Blank(16, 14);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen no outline is added, and the shapes keep the sizes given below.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    switch (glyph) {
    case TimeCycleGlyph::First:
        painter.drawPolygon(Triangle(2, 4, 8, 12, false));
        // Starts at x = 10, where the first triangle ends, so the two touch without overlapping.
        painter.drawPolygon(Triangle(10, 4, 8, 12, false));
        break;
    case TimeCycleGlyph::Last:
        painter.drawPolygon(Triangle(3, 4, 8, 12, true));
        painter.drawPolygon(Triangle(11, 4, 8, 12, true));
        break;
    case TimeCycleGlyph::Previous:
        painter.drawRect(QRectF(3, 2, 2, 10));
        painter.drawPolygon(Triangle(6, 2, 7, 10, false));
        break;
    case TimeCycleGlyph::Next:
        // Mirrors Previous about x = 8: the triangle covers 3 to 10 and the bar 11 to 13.
        painter.drawPolygon(Triangle(3, 2, 7, 10, true));
        painter.drawRect(QRectF(11, 2, 2, 10));
        break;
    case TimeCycleGlyph::PlayBackwards:
        painter.drawPolygon(Triangle(4, 2, 8, 10, false));
        break;
    case TimeCycleGlyph::PlayForwards:
        painter.drawPolygon(Triangle(4, 2, 8, 10, true));
        break;
    case TimeCycleGlyph::Stop:
        painter.drawEllipse(QRectF(4, 4, 12, 12));
        break;
    }
    return pixmap;
}

/*
 * Paints icons and cursors with QPainter when asked, so no image files are loaded. Icons go
 * through Draw, which supplies a transparent pixmap and hands its painter to a callback; cursors
 * go through BitmapCursor, which does the same with a one-bit picture. The callbacks use fixed
 * pixel coordinates that fit the size given beside them, so a size and its coordinates must change
 * together. Arrow, CrossHair and Magnifier are shared shapes that leave their pen or brush set on
 * the painter.
 */
#include "plot/tool_bar_pictures.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int kCursorSide = 32;
// Both the hot spot and the cursor drawings are placed from this value, 16, which keeps the drawn
// centre on the point the cursor reports.
constexpr int kCursorCentre = kCursorSide / 2;

QPixmap BlankPicture(int width, int height)
{
    QPixmap picture(width, height);
    // A new pixmap has undefined content, so it must be cleared before anything is drawn over it.
    picture.fill(Qt::transparent);
    return picture;
}

QIcon Draw(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QPixmap picture = BlankPicture(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
    // Painting ends before the icon takes the pixmap, so the picture is complete and no longer in
    // use by the painter.
    painter.end();
    return QIcon(picture);
}

// A cross hair through the centre of a 17 x 17 picture, black with a white
// outline so that it shows on any background.
void CrossHair(QPainter& painter)
{
    // Both white strokes come before both black ones; finishing one line at a time would let the
    // second white stroke cut through the first black line.
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(8, 1, 8, 15);
    painter.drawLine(1, 8, 15, 8);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(8, 1, 8, 15);
    painter.drawLine(1, 8, 15, 8);
}

// Draws the shaft and a filled triangular head whose tip is at the end point, with its base 4
// pixels back and 3 to each side. From (7, 9) to (1, 9) the direction is (-1, 0), so the base
// corners are (5, 6) and (5, 12).
void Arrow(QPainter& painter, QPointF from, QPointF to)
{
    painter.drawLine(from, to);
    // The lower bound of 1 avoids a division by zero when both points coincide.
    const QPointF along = (to - from) / std::max(1.0, QLineF(from, to).length());
    const QPointF across(-along.y(), along.x());
    QPolygonF head;
    head << to << to - 4.0 * along + 3.0 * across << to - 4.0 * along - 3.0 * across;
    // The head takes the colour of the caller's pen, so the pen must be set before the call. The
    // brush stays set afterwards and would fill closed shapes drawn later.
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(head);
}

void Magnifier(QPainter& painter, bool plus)
{
    painter.setPen(QPen(Qt::black, 2));
    // The lens is centred on (6, 6), where the strokes of the minus and plus signs cross.
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(4, 6, 8, 6);
    if (plus) {
        painter.drawLine(6, 4, 6, 8);
    }
}

QIcon MoveArrow(QPointF from, QPointF to)
{
    return Draw(16, 16, [from, to](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        Arrow(p, from, to);
    });
}

QCursor BitmapCursor(const std::function<void(QPainter&)>& draw)
{
    // A bitmap has one bit per pixel: color0 clears it and color1 marks the drawn pixels.
    QBitmap bitmap(kCursorSide, kCursorSide);
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setPen(QPen(Qt::color1, 1));
    draw(painter);
    painter.end();
    // The mask is the picture itself: the lines are drawn, the rest is
    // transparent on every window system.
    return QCursor(bitmap, bitmap, kCursorCentre, kCursorCentre);
}

}  // namespace

QIcon MakeToolIcon(ToolPicture picture)
{
    switch (picture) {
    case ToolPicture::CrossHairs:
        return Draw(17, 17, CrossHair);
    case ToolPicture::DataCrossHairs:
        return Draw(17, 17, [](QPainter& p) {
            CrossHair(p);
            p.setPen(QPen(Qt::black, 1));
            // The corner 4.5 plus half the width 3.5 gives 8, the centre of the cross.
            p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        });
    case ToolPicture::XRange:
        // The picture is symmetric about x = 11, the middle of columns 0 to 22: bars at 8 and 14,
        // arrow tips at 1 and 21.
        return Draw(23, 19, [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(8, 2, 8, 16);
            p.drawLine(14, 2, 14, 16);
            Arrow(p, QPointF(7, 9), QPointF(1, 9));
            Arrow(p, QPointF(15, 9), QPointF(21, 9));
        });
    case ToolPicture::Select:
        return Draw(16, 16, [](QPainter& p) {
            QPolygonF arrow;
            arrow << QPointF(3, 1) << QPointF(3, 13) << QPointF(6, 10) << QPointF(8.5, 15) << QPointF(10.5, 14)
                  << QPointF(8, 9) << QPointF(12, 9);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            // drawPolygon joins the last point back to the first, which closes the pointer's
            // outline.
            p.drawPolygon(arrow);
        });
    case ToolPicture::ZoomIn:
        return Draw(16, 16, [](QPainter& p) { Magnifier(p, true); });
    case ToolPicture::ZoomOut:
        return Draw(16, 16, [](QPainter& p) { Magnifier(p, false); });
    case ToolPicture::RescaleX:
        return Draw(16, 16, [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            Arrow(p, QPointF(8, 8), QPointF(1, 8));
            Arrow(p, QPointF(8, 8), QPointF(15, 8));
        });
    case ToolPicture::RescaleY:
        return Draw(16, 16, [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            Arrow(p, QPointF(8, 8), QPointF(8, 1));
            Arrow(p, QPointF(8, 8), QPointF(8, 15));
        });
    case ToolPicture::RescaleAll:
        return Draw(16, 16, [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            for (const QPointF& end : {QPointF(1, 8), QPointF(15, 8), QPointF(8, 1), QPointF(8, 15)}) {
                Arrow(p, QPointF(8, 8), end);
            }
        });
    case ToolPicture::AxesProperties:
        return Draw(16, 16, [](QPainter& p) {
            p.setPen(QPen(Qt::blue, 2));
            p.drawLine(5, 1, 5, 11);
            p.setPen(QPen(Qt::darkGreen, 2));
            p.drawLine(5, 11, 15, 11);
            p.setPen(QPen(Qt::red, 2));
            // The three axes meet at (5, 11); the red one is drawn last and so lies on top there.
            p.drawLine(5, 11, 1, 15);
        });
    case ToolPicture::LineOut:
        return Draw(17, 17, [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(2, 1, 2, 15);
            p.drawLine(2, 15, 16, 15);
            const QPointF zigzag[] = {{3, 12}, {6, 5}, {9, 10}, {12, 3}, {15, 8}};
            // The count must match the number of points in the array.
            p.drawPolyline(zigzag, 5);
        });
    case ToolPicture::MoveUp:
        // Picture y grows downwards, so an upward arrow runs from 15 to 2.
        return MoveArrow(QPointF(8, 15), QPointF(8, 2));
    case ToolPicture::MoveDown:
        return MoveArrow(QPointF(8, 1), QPointF(8, 14));
    case ToolPicture::MoveLeft:
        return MoveArrow(QPointF(15, 8), QPointF(2, 8));
    case ToolPicture::MoveRight:
        return MoveArrow(QPointF(1, 8), QPointF(14, 8));
    }
    // Reached only by a value outside the enumeration, which gets a null icon.
    return {};
}

QIcon MakeLayerNumberIcon(int number, const QFont& font, const QColor& fill)
{
    QPixmap picture(18, 18);
    // The fill sets the whole picture, so it needs no clearing to transparent first.
    picture.fill(fill);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(number));
    painter.end();
    return QIcon(picture);
}

QCursor MakeZoomCursor()
{
    return BitmapCursor([](QPainter& p) {
        QPen dashed(Qt::color1, 1, Qt::DashLine);
        p.setPen(dashed);
        // The square runs from 6 to 26 in both directions, evenly around 16.
        p.drawRect(kCursorCentre - 10, kCursorCentre - 10, 20, 20);
        // Back to a solid pen, as dashes would break up the short strokes of the cross.
        p.setPen(QPen(Qt::color1, 1));
        p.drawLine(kCursorCentre - 3, kCursorCentre, kCursorCentre + 3, kCursorCentre);
        p.drawLine(kCursorCentre, kCursorCentre - 3, kCursorCentre, kCursorCentre + 3);
    });
}

QCursor MakeDataCursor()
{
    return BitmapCursor([](QPainter& p) {
        p.setPen(QPen(Qt::color1, 2));
        // Open at the centre so that the point under it stays visible.
        p.drawLine(kCursorCentre, 0, kCursorCentre, kCursorCentre - 4);
        // The arms cover 0 to 12 and 20 to 31, which leaves the gap round 16.
        p.drawLine(kCursorCentre, kCursorCentre + 4, kCursorCentre, kCursorSide - 1);
        p.drawLine(0, kCursorCentre, kCursorCentre - 4, kCursorCentre);
        p.drawLine(kCursorCentre + 4, kCursorCentre, kCursorSide - 1, kCursorCentre);
        p.setPen(QPen(Qt::color1, 1));
        // With radius 7 the circle runs from 9 to 23, outside the gap and across the arms.
        p.drawEllipse(QPoint(kCursorCentre, kCursorCentre), 7, 7);
    });
}

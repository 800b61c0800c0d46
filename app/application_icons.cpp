/*
 * Draws the application icon with QPainter and takes the workspace icons from the current Qt
 * style, so all of them need a running QApplication.
 */
#include "app/application_icons.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

QPixmap MakeApplicationIcon()
{
    // A hot plasma core with its spectrum lines beside it.
    QPixmap icon(32, 32);
    // A new pixmap's content is undefined; this clears what the drawing leaves uncovered.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(12, 16), 11);
    glow.setColorAt(0.0, QColor(255, 250, 220));
    glow.setColorAt(0.5, QColor(255, 160, 40));
    glow.setColorAt(1.0, QColor(170, 30, 20));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(12, 16), 10, 10);
    const QColor lines[] = {QColor(120, 60, 200), QColor(40, 120, 220), QColor(40, 170, 90)};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(lines[i], 2));
        // The lines stand at x 25, 27.5 and 30 and shrink about y 16, with lengths 20, 14 and 8.
        painter.drawLine(QPointF(25 + 2.5 * i, 6 + 4 * i), QPointF(25 + 2.5 * i, 26 - 2 * i));
    }
    return icon;
}

QIcon OpenWorkspaceIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
}

QIcon SaveWorkspaceIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
}

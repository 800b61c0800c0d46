/*
 * Gives the monitor's window its object name, icon, and starting position and size.
 */
#include "app/progress_window_impl.h"

#include <QIcon>
#include <QPixmap>

ProgressWindowImpl::ProgressWindowImpl(const QPixmap& icon)
{
    setObjectName(QStringLiteral("progress window"));
    setWindowIcon(QIcon(icon));
    setGeometry(100, 100, 650, 500);
}

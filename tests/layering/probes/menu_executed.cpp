// A popup menu run by its own exec.
#include <QMenu>

QAction* ProbeMenuExecuted(QMenu& menu, const QPoint& at)
{
    return menu.exec(at);
}

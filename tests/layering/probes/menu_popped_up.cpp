// A popup menu shown by its own popup, which returns at once and leaves the
// menu to trigger the choice.
#include <QMenu>

void ProbeMenuPoppedUp(QMenu& menu, const QPoint& at)
{
    menu.popup(at);
}

#include "setup/periodic_table_selector_impl.h"

#include <QIcon>
#include <QPixmap>

PeriodicTableSelectorImpl::PeriodicTableSelectorImpl(QWidget* mainWindow, const QPixmap& icon) : QDialog(mainWindow)
{
    setObjectName(QStringLiteral("pts"));
    setModal(true);
    setWindowIcon(QIcon(icon));
}

#include "app/preferences_dialog_impl.h"

#include <QIcon>
#include <QPixmap>

PreferencesDialogImpl::PreferencesDialogImpl(QWidget* mainWindow, const QPixmap& icon) : QDialog(mainWindow)
{
    setObjectName(QStringLiteral("pref dlg"));
    setModal(true);
    setWindowIcon(QIcon(icon));
}

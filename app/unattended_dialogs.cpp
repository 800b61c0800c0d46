/*
 * Installs itself as the answering dialogs and restores the former ones on destruction, so nested
 * instances must go in reverse order of their creation.
 */
#include "app/unattended_dialogs.h"

UnattendedDialogs::UnattendedDialogs() : replaced_(InstallUserDialogs(this)) {}

UnattendedDialogs::~UnattendedDialogs()
{
    InstallUserDialogs(replaced_);
}

int UnattendedDialogs::ShowMessage(const MessageRequest& request)
{
    return request.escapeButton >= 0 ? request.escapeButton : 0;
}

QString UnattendedDialogs::Choose(const ChooserRequest&)
{
    return QString();
}

QColor UnattendedDialogs::ChooseColor(const QColor&, QWidget*)
{
    return QColor();
}

bool UnattendedDialogs::OpenUrl(const QUrl&)
{
    return false;
}

#include "app/widget_helpers.h"

#include "app/message_helpers.h"
#include "app/user_dialogs.h"

#include <QApplication>
#include <QComboBox>

namespace {

// The check mode that offers browsing for a replacement file.
constexpr int kBrowseMode = 1;

}  // namespace

QString GetApplicationName()
{
    return ApplicationName();
}

int FindComboBoxItem(const QComboBox* box, const QString& text)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).contains(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString BrowseForMissingFileDialog(const QString& path, const QString& caption, int mode)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || IsNoGuiMode())
        return {};
    if (mode != kBrowseMode)
        return {};
    MessageRequest question;
    question.caption = caption;
    question.text = QStringLiteral("The file ") + path + QStringLiteral(" cannot be accessed. \nBrowse for the file?");
    question.buttons = {QStringLiteral("Yes"), QStringLiteral("Cancel")};
    question.escapeButton = 1;
    if (AskQuestion(question) != 0)
        return {};
    return CurrentUserDialogs().Choose({ChooserKind::OpenFile, QString(), QString(), QString()});
}

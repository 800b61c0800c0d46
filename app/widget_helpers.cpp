#include "app/widget_helpers.h"

#include "app/message_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>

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

QString BrowseForMissingFileDialog(const QString& path, const QString& caption, int mode,
                                   QWidget* parent)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || IsNoGuiMode())
        return {};
    if (mode != kBrowseMode)
        return {};
    QMessageBox box(QMessageBox::Warning, caption,
                    QStringLiteral("The file ") + path +
                        QStringLiteral(" cannot be accessed. \nBrowse for the file?"),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Yes)
        return {};
    return QFileDialog::getOpenFileName(parent);
}

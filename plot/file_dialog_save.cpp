/*
 * A save dialog that asks before an existing file is replaced: accept() closes it only once the
 * chosen path is free or the user has agreed.
 */
#include "plot/save_dialogs.h"

#include "plot/blocking_calls.h"

#include <QFileInfo>
#include <QMessageBox>

bool AskOverwriteFile(QWidget* parent, const QString& path)
{
    return AskPlotYes(parent, QStringLiteral("Overwrite existing file?"),
                      QStringLiteral("The file '") + path + QStringLiteral("' already exists.\n") +
                          QStringLiteral("Would you like to overwrite it?"),
                      QMessageBox::Yes | QMessageBox::No);
}

FileDialogSave::FileDialogSave(const QString& directory, const QString& filter, QWidget* parent, const char* name,
                               bool modal)
    : QFileDialog(parent, QString(), directory, filter)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // Qt's own dialog, so that this accept() runs; it asks itself.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(QStringLiteral("Save File"));
}

void FileDialogSave::accept()
{
    // value(0) gives an empty string when nothing is selected, instead of failing on an empty
    // list.
    const QString file = selectedFiles().value(0);
    if (!file.isEmpty() && QFileInfo(file).isFile() && !AskOverwriteFile(this, file)) {
        // Leaving without the base class's accept() keeps the dialog open, so that another name
        // can be chosen.
        return;
    }
    QFileDialog::accept();
}

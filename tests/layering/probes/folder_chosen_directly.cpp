// A folder chosen through the file dialog's static getter.
#include <QFileDialog>

QString ProbeFolderChosenDirectly(QWidget* parent)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Folder"), QString(),
                                             QFileDialog::ShowDirsOnly);
}

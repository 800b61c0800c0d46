// A question asked through the message box's static shortcut.
#include <QMessageBox>

bool ProbeQuestionAsked(QWidget* parent)
{
    return QMessageBox::question(parent, QStringLiteral("Delete?"), QStringLiteral("Delete it?")) ==
           QMessageBox::Yes;
}

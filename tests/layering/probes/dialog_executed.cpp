// A dialog of the program's own run by its exec, called on the dialog
// itself: the symbol is the base's, QDialog::exec.
#include <QDialog>

class ProbeOwnDialog : public QDialog {};

bool ProbeDialogExecuted()
{
    ProbeOwnDialog dialog;
    return dialog.exec() == QDialog::Accepted;
}

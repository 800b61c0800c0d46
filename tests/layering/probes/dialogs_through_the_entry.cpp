// A dialog of the program's own, a chooser, a menu run and one shown, and a
// drag, each through the plotting library's entry, which the check lets
// pass; the dialog's table of virtual functions, made here, names the exec
// it inherits.
#include "plot/blocking_calls.h"

#include <QDialog>
#include <QDrag>
#include <QFileDialog>
#include <QMenu>

class ProbeEntryDialog : public QDialog {};

bool ProbeThroughTheEntry(QFileDialog& chooser, QMenu& menu, QDrag& drag)
{
    ProbeEntryDialog dialog;
    const bool accepted = RunPlotDialog(dialog) == QDialog::Accepted;
    const bool chosen = !RunPlotFileDialog(chooser).isEmpty();
    const bool picked = RunPlotMenu(menu, QPoint()) != nullptr;
    const bool shown = ShowPlotPopupMenu(menu, QPoint());
    return accepted && chosen && picked && shown && RunPlotDrag(drag) != Qt::IgnoreAction;
}

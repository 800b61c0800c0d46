/*
 * Puts the user-facing waits of the plotting library behind five static std::function slots:
 * dialog, menu, drag, colour and help. A filled slot takes the place of the Qt or help call, an
 * empty one leaves the default. The file chooser and the warning, question and text boxes build
 * their dialog and hand it to RunPlotDialog, so one dialog runner scripts them too. Menus and
 * drags look for a termination request before they start; dialogs, menus, drags and colours look
 * again when the answer is there.
 */
#include "plot/blocking_calls.h"

#include "plot/help_pages.h"
#include "plot/termination_request.h"
#include "plot/user_input_once_asked_to_end.h"

#include <QColorDialog>
#include <QDialog>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QString>
#include <QtDebug>

namespace {

// The slot is a function-local static, built on the first call, so a setter may run from another
// file's static initialiser. It starts as an empty function, which means the default.
PlotDialogRunner& DialogRunner()
{
    static PlotDialogRunner runner;
    return runner;
}

PlotDragRunner& DragRunner()
{
    static PlotDragRunner runner;
    return runner;
}

PlotMenuRunner& MenuRunner()
{
    static PlotMenuRunner runner;
    return runner;
}

PlotColorChooser& ColorChooser()
{
    static PlotColorChooser chooser;
    return chooser;
}

PlotHelpLauncher& HelpLauncher()
{
    static PlotHelpLauncher launcher;
    return launcher;
}

// The answer of a dialog or menu, or `cancelled` when a termination
// request came before or while it was open: looked at once the dialog has
// returned, so that an acceptance given after the request, before the
// program has ended, counts as a cancel.
template <class Answer>
Answer UnlessTerminationRequested(Answer answer, Answer cancelled)
{
    // Callers pass the running dialog as the argument, and arguments are evaluated before this
    // body: the request is therefore read after the event loop has ended, not before.
    return TerminationRequested() ? cancelled : answer;
}

}  // namespace

int RunPlotDialog(QDialog& dialog)
{
    return UnlessTerminationRequested(DialogRunner() ? DialogRunner()(dialog) : dialog.exec(),
                                      int(QDialog::Rejected));
}

void SetPlotDialogRunner(PlotDialogRunner runner)
{
    DialogRunner() = std::move(runner);
}

bool RejectedOnceAskedToEnd(QDialog& dialog)
{
    if (!TerminationRequested()) {
        return false;
    }
    // Ends a running exec with the Rejected code, so the caller of RunPlotDialog also sees a
    // cancel.
    dialog.reject();
    return true;
}

QString RunPlotFileDialog(QFileDialog& dialog)
{
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    return RunPlotDialog(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool AskPlotYes(QWidget* parent, const QString& caption, const QString& text, int buttons)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::StandardButtons(buttons), parent);
    // A cancelled run gives Rejected, which is 0 and no button's value, so it counts as not Yes.
    return RunPlotDialog(box) == QMessageBox::Yes;
}

int AskPlotYesNoCancel(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Rejected is no button, which callers take for "go on": Cancel stays.
    return UnlessTerminationRequested(RunPlotDialog(box), int(QMessageBox::Cancel));
}

bool AskPlotText(QWidget* parent, const QString& caption, const QString& label, const QString& defaultText,
                 QString* text)
{
    QInputDialog input(parent);
    input.setWindowTitle(caption);
    input.setLabelText(label);
    input.setTextEchoMode(QLineEdit::Normal);
    input.setTextValue(defaultText);
    // On a cancel *text keeps what the caller had in it.
    if (RunPlotDialog(input) != QDialog::Accepted) {
        return false;
    }
    *text = input.textValue();
    return true;
}

QAction* RunPlotMenu(QMenu& menu, const QPoint& position)
{
    if (TerminationRequested()) {
        return nullptr;
    }
    // The menu triggers the chosen action itself, inside its own loop,
    // before its exec returns: the filter refuses a choice made there.
    RefuseUserInputOnceAskedToEnd();
    return UnlessTerminationRequested(MenuRunner() ? MenuRunner()(menu, position) : menu.exec(position),
                                      static_cast<QAction*>(nullptr));
}

void SetPlotMenuRunner(PlotMenuRunner runner)
{
    MenuRunner() = std::move(runner);
}

bool ShowPlotPopupMenu(QMenu& menu, const QPoint& position)
{
    if (TerminationRequested()) {
        return false;
    }
    // The filter has to be in place before the menu shows: popup returns at once, so the choice
    // comes after this function has ended and there is no answer left to replace.
    RefuseUserInputOnceAskedToEnd();
    menu.popup(position);
    return true;
}

Qt::DropAction RunPlotDrag(QDrag& drag)
{
    if (TerminationRequested()) {
        return Qt::IgnoreAction;
    }
    // The target has dealt with the drop by the time exec returns. IgnoreAction tells the source
    // that nothing was moved, so a source that deletes moved data keeps it.
    return UnlessTerminationRequested(DragRunner() ? DragRunner()(drag) : drag.exec(Qt::CopyAction | Qt::MoveAction),
                                      Qt::IgnoreAction);
}

void SetPlotDragRunner(PlotDragRunner runner)
{
    DragRunner() = std::move(runner);
}

bool DropIgnoredOnceAskedToEnd(QDropEvent& event)
{
    if (!TerminationRequested()) {
        return false;
    }
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
    return true;
}

void OpenPlotHelp(const QString& url, QWidget* parent)
{
    if (HelpLauncher()) {
        HelpLauncher()(url, parent);
        return;
    }
    OpenHelpPage(url);
}

void SetPlotHelpLauncher(PlotHelpLauncher launcher)
{
    HelpLauncher() = std::move(launcher);
}

QColor ChoosePlotColor(const QColor& initial, QWidget* parent)
{
    // getColor also returns an invalid colour on a cancel, so callers need one isValid test for
    // both cases.
    return UnlessTerminationRequested(
        ColorChooser() ? ColorChooser()(initial, parent) : QColorDialog::getColor(initial, parent), QColor());
}

void SetPlotColorChooser(PlotColorChooser chooser)
{
    ColorChooser() = std::move(chooser);
}

#include "plot/blocking_calls.h"

#include "plot/help_pages.h"
#include "plot/termination_request.h"

#include <QColorDialog>
#include <QDialog>
#include <QDrag>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QString>
#include <QtDebug>

namespace {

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
    dialog.reject();
    return true;
}

bool AskPlotYes(QWidget* parent, const QString& caption, const QString& text, int buttons)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::StandardButtons(buttons), parent);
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
    if (RunPlotDialog(input) != QDialog::Accepted) {
        return false;
    }
    *text = input.textValue();
    return true;
}

QAction* RunPlotMenu(QMenu& menu, const QPoint& position)
{
    return UnlessTerminationRequested(MenuRunner() ? MenuRunner()(menu, position) : menu.exec(position),
                                      static_cast<QAction*>(nullptr));
}

void SetPlotMenuRunner(PlotMenuRunner runner)
{
    MenuRunner() = std::move(runner);
}

Qt::DropAction RunPlotDrag(QDrag& drag)
{
    return DragRunner() ? DragRunner()(drag) : drag.exec(Qt::CopyAction | Qt::MoveAction);
}

void SetPlotDragRunner(PlotDragRunner runner)
{
    DragRunner() = std::move(runner);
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
    return UnlessTerminationRequested(
        ColorChooser() ? ColorChooser()(initial, parent) : QColorDialog::getColor(initial, parent), QColor());
}

void SetPlotColorChooser(PlotColorChooser chooser)
{
    ColorChooser() = std::move(chooser);
}

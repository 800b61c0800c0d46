#include "plot/blocking_calls.h"

#include "plot/help_pages.h"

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

}  // namespace

int RunPlotDialog(QDialog& dialog)
{
    return DialogRunner() ? DialogRunner()(dialog) : dialog.exec();
}

void SetPlotDialogRunner(PlotDialogRunner runner)
{
    DialogRunner() = std::move(runner);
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
    return RunPlotDialog(box);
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
    return MenuRunner() ? MenuRunner()(menu, position) : menu.exec(position);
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
    return ColorChooser() ? ColorChooser()(initial, parent) : QColorDialog::getColor(initial, parent);
}

void SetPlotColorChooser(PlotColorChooser chooser)
{
    ColorChooser() = std::move(chooser);
}

#include "plot/blocking_calls.h"

#include "plot/help_pages.h"

#include <QDialog>
#include <QDrag>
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

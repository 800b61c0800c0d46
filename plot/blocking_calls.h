#pragma once

// The plotting library's calls that wait on the user or start another
// program: a modal dialog, a drag, a help page. Each goes through a
// replaceable runner, so that tests script the outcome without a display;
// an empty runner restores the default.

#include <Qt>

#include <functional>

class QDialog;
class QDrag;
class QString;
class QWidget;

// Runs a modal dialog and returns its result code. Default: exec.
using PlotDialogRunner = std::function<int(QDialog& dialog)>;
int RunPlotDialog(QDialog& dialog);
void SetPlotDialogRunner(PlotDialogRunner runner);

// Runs a drag until it is dropped or cancelled. Default: exec, offering a
// copy and a move.
using PlotDragRunner = std::function<Qt::DropAction(QDrag& drag)>;
Qt::DropAction RunPlotDrag(QDrag& drag);
void SetPlotDragRunner(PlotDragRunner runner);

// Opens a help page. Default: OpenHelpPage, the configured browser or the
// library's help window.
using PlotHelpLauncher = std::function<void(const QString& url, QWidget* parent)>;
void OpenPlotHelp(const QString& url, QWidget* parent);
void SetPlotHelpLauncher(PlotHelpLauncher launcher);

#pragma once

// The plotting library's calls that wait on the user or start another
// program: a modal dialog, a drag, a help page. Each goes through a
// replaceable runner, so that tests script the outcome without a display;
// an empty runner restores the default.
//
// Once the program is asked to end (termination_request.h), a dialog's or a
// menu's answer starts no work: the program answers the request inside the
// dialog's own event loop, and a user who accepts the dialog before the
// program has ended would otherwise still start a print or a write. Each
// call below then returns as cancelled, whatever the dialog answered: a
// question returns the answer that keeps the data (No where only Yes acts,
// Cancel where No would let changes go).

#include <QColor>
#include <Qt>

#include <functional>

class QAction;
class QDialog;
class QDrag;
class QDropEvent;
class QFileDialog;
class QMenu;
class QPoint;
class QString;
class QWidget;

// Runs a modal dialog and returns its result code, QDialog::Rejected once
// the program is asked to end. Default: exec.
using PlotDialogRunner = std::function<int(QDialog& dialog)>;
int RunPlotDialog(QDialog& dialog);
void SetPlotDialogRunner(PlotDialogRunner runner);

// For a dialog whose own OK or Apply does the work (rather than its
// caller, after RunPlotDialog): once the program is asked to end, rejects
// `dialog` and returns true, and the slot does nothing more.
bool RejectedOnceAskedToEnd(QDialog& dialog);

// Runs a file or folder chooser through RunPlotDialog: the first path
// chosen, empty when it is cancelled or the program is asked to end.
QString RunPlotFileDialog(QFileDialog& dialog);

// A warning box with the caption, the text and the given standard buttons
// (QMessageBox::StandardButtons), run through RunPlotDialog; true when the
// answer is Yes.
bool AskPlotYes(QWidget* parent, const QString& caption, const QString& text, int buttons);

// A question box (information icon) with Yes, No and Cancel, Yes the
// default, run through RunPlotDialog; returns the button pressed
// (QMessageBox::StandardButton) or whatever the runner answers, Cancel once
// the program is asked to end.
int AskPlotYesNoCancel(QWidget* parent, const QString& caption, const QString& text);

// A line-input box with normal echo and the default text, run through
// RunPlotDialog; true, with *text set to the entered text, when confirmed.
bool AskPlotText(QWidget* parent, const QString& caption, const QString& label, const QString& defaultText,
                 QString* text);

// Runs a popup menu at a global position and returns the chosen action, or
// null. Once the program is asked to end, no menu opens, and a choice made
// in an open menu triggers no action (user_input_once_asked_to_end.h).
// Default: exec.
using PlotMenuRunner = std::function<QAction*(QMenu& menu, const QPoint& position)>;
QAction* RunPlotMenu(QMenu& menu, const QPoint& position);
void SetPlotMenuRunner(PlotMenuRunner runner);

// Shows a popup menu at a global position and returns at once, true; the
// menu triggers the chosen action itself. Once the program is asked to end,
// no menu opens (false), and a choice made in an open menu triggers no
// action, as in RunPlotMenu.
bool ShowPlotPopupMenu(QMenu& menu, const QPoint& position);

// Runs a drag until it is dropped or cancelled. Default: exec, offering a
// copy and a move. Once the program is asked to end, no drag starts and a
// drag under way returns IgnoreAction.
using PlotDragRunner = std::function<Qt::DropAction(QDrag& drag)>;
Qt::DropAction RunPlotDrag(QDrag& drag);
void SetPlotDragRunner(PlotDragRunner runner);

// For a drop target's enter and drop events: the drop happens inside the
// drag's own event loop, where the program answers a termination request,
// so a target must refuse it itself. Once the program is asked to end,
// ignores `event` and returns true, and the handler does nothing more.
bool DropIgnoredOnceAskedToEnd(QDropEvent& event);

// Opens a help page. Default: OpenHelpPage, the configured browser or the
// library's help window.
using PlotHelpLauncher = std::function<void(const QString& url, QWidget* parent)>;
void OpenPlotHelp(const QString& url, QWidget* parent);
void SetPlotHelpLauncher(PlotHelpLauncher launcher);

// Lets the user choose a colour, starting from initial; an invalid colour
// when the choice is cancelled or the program is asked to end. Default:
// QColorDialog::getColor.
using PlotColorChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
QColor ChoosePlotColor(const QColor& initial, QWidget* parent);
void SetPlotColorChooser(PlotColorChooser chooser);

#pragma once

// Helpers shared by the property dialogs of the plotting library: number
// fields judged by their validators in the C locale, the save question of a
// dialog with unapplied edits, and the line pictures of the style combos.

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

class QDoubleValidator;
class QLineEdit;
class QObject;
class QWidget;
class VGLGraphWidget;

// True when the edit's validator finds its text Acceptable. Otherwise shows
// message (ShowPlotMessage, the dialog as parent), gives the edit the focus,
// selects its whole text and answers false.
bool ValidateNumberField(QLineEdit* edit, const QString& message, QWidget* dialog);
// A number validator that reads and accepts in the C locale, with
// scientific notation.
QDoubleValidator* NewFieldValidator(QObject* parent, double bottom, double top, int decimals);
// The edit's text read in the C locale (0 when it is no number).
double NumberInField(const QLineEdit* edit);
// A number as the dialogs show it: up to six significant digits.
QString FormatFieldNumber(double value);

// Asks whether to save the unapplied edits ("Yes", "No", "Cancel") when
// changed is set. True to go on: nothing was changed, the edits were
// dropped ("No", which clears changed), saved ("Yes" and apply answered
// true), or the box was closed otherwise. False when the user stays
// ("Cancel") or apply refused a field: the edits are kept.
bool ConfirmSaveChanges(QWidget* dialog, const QString& caption, const QString& text, bool& changed,
                        const std::function<bool()>& apply);

// A white picture of the size with a horizontal line of the pen style and
// width in the colour across its middle.
QPixmap LineSamplePixmap(int width, int height, const QColor& color, int penStyle, int lineWidth);

// The library's window icon, when the application has set one.
void TakeLibraryIcon(QWidget* dialog);
// The help folder's "/dialogs/" page through the graph; nothing when no
// help folder is set.
void ShowDialogHelp(VGLGraphWidget* graph, const QString& page);

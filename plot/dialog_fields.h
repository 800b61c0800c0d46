#pragma once

// Helpers shared by the property dialogs of the plotting library: number
// fields judged by their validators in the C locale, the save question of a
// dialog with unapplied edits, the line pictures of the style combos, font
// and size lists, digit-count fields with a "default" box, and the
// placement of a dialog beside its parent.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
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

// All families of the font database, or only the fixed-pitch ones, in the
// database's order.
void FillFontFamilies(QComboBox* combo, bool fixedPitchOnly);
// The database's standard point sizes as decimal text.
void FillPointSizes(QComboBox* combo);
// Selects the first entry whose text equals text (both stripped of
// surrounding white space); without a match the selection stays. Returns
// whether an entry matched.
bool SelectComboText(QComboBox* combo, const QString& text);
// A font of the family and the decimal point size, QFont::Bold or
// QFont::Normal, and italic as asked; other attributes come from base.
// A size text that is not a positive decimal integer keeps base's size.
QFont BuildDialogFont(const QFont& base, const QString& family, const QString& sizeText, bool bold, bool italic);
// A field's text as a decimal integer; empty or unreadable gives 0.
int DecimalFieldValue(const QLineEdit* field);

// Digit counts: -1 (automatic) checks the "default" box and disables and
// empties the field; any other value unchecks it, enables the field and
// shows the number.
void LoadDigitsField(int digits, QCheckBox* defaultBox, QLineEdit* field);
// -1 when the "default" box is checked, else the field as a decimal integer.
int StoredDigits(const QCheckBox* defaultBox, const QLineEdit* field);

// Where a dialog of size `dialog` goes beside a parent whose top-left
// corner is at the global point parentTopLeft and whose frame is
// parentWidth wide, on a screen of geometry `screen`: right of the parent
// when it fits, else left of it when that stays on the screen, else x = 5;
// y = the parent's y + 5 when the dialog fits below that, else 5.
QPoint BesideParentPosition(const QPoint& parentTopLeft, int parentWidth, const QSize& dialog, const QRect& screen);
// Moves the dialog there on its parent's screen; to (5, 5) when the parent
// is on no screen; not at all without a parent.
void PlaceBesideParent(QWidget* dialog);

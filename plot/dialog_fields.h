#pragma once

// What the plotting library's property dialogs share: font and size lists,
// the selection of a combo entry by its text, the fonts they build, number
// fields checked by their validators, digit-count fields with a "default"
// box, the save-changes question and the placement beside the parent.
// Every number is read and checked in the C locale.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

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

// Runs the field's validator on its text; unless it is Acceptable, shows
// message with ShowPlotMessage (parent as given), focuses the field, selects
// its text and returns false.
bool ValidateNumberField(QLineEdit* field, const QString& message, QWidget* parent);
// A number the field's validator accepted, read in the C locale.
double NumberFieldValue(const QLineEdit* field);

// Digit counts: -1 (automatic) checks the "default" box and disables and
// empties the field; any other value unchecks it, enables the field and
// shows the number.
void LoadDigitsField(int digits, QCheckBox* defaultBox, QLineEdit* field);
// -1 when the "default" box is checked, else the field as a decimal integer.
int StoredDigits(const QCheckBox* defaultBox, const QLineEdit* field);

// The three-button question of a dialog with unapplied edits ("Yes" the
// default, no escape button), run through RunPlotDialog.
enum class SaveChangesAnswer { Yes, No, Cancel };
SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& caption, const QString& text);

// Where a dialog of size `dialog` goes beside a parent whose frame has
// global top-left `parentTopLeft` and width parentWidth, on a screen of
// geometry `screen`: right of the parent when it fits, else left of it when
// that stays on the screen, else x = 5; y = the parent's y + 5 when the
// dialog fits below that, else 5.
QPoint BesideParentPosition(const QPoint& parentTopLeft, int parentWidth, const QSize& dialog, const QRect& screen);
// Moves the dialog there on its parent's screen; to (5, 5) when the parent
// is on no screen; not at all without a parent.
void PlaceBesideParent(QWidget* dialog);

#pragma once

// How the set-up pages and dialogs read a typed number. Each function
// converts a text (a line edit's, or one given), checks it against an
// allowed range and returns the value with the ok flag set; on any failure
// it returns 0 with the ok flag cleared and, when `show` is set, tells the
// user which field is wrong and what the range is. The messages go through
// the workspace's warning, so a run without a GUI prints them.
//
// Both bounds are allowed values; a value that is not a number is out of
// every range. Integers may be typed in exponent form ("2e3", "1.5E2") as
// long as they stay whole numbers inside the int range.

#include <QString>

class QLabel;
class QLineEdit;

// A double as the pages show it: the shortest text that reads back as the
// same double, so a value shown and stored again is the value that was read.
QString DisplayedNumber(double value);
// Puts DisplayedNumber(value) into the edit, scrolled to its start: a
// number wider than its field shows its sign and leading digits.
void ShowNumber(QLineEdit* edit, double value);

// The range text is built from the bounds: "[ 0 , 1e+06 ]".
double GetLineEditDouble(const QLineEdit* edit, const QString& label, double min, double max, bool* ok,
                         bool show);
double GetLabeledLineEditDouble(const QLineEdit* edit, const QLabel* label, double min, double max, bool* ok,
                                bool show);
// The caller's range text is shown as given.
double GetLineEditDoubleInRange(const QLineEdit* edit, const QLabel* label, double min, double max,
                                const QString& range, bool* ok, bool show);
// Blanks around the number are ignored; there is no range, but the value
// must be finite ("nan" and "inf" do not convert).
double GetStringDouble(const QString& text, bool* ok, bool show);

int GetLineEditInt(const QLineEdit* edit, const QString& label, int min, int max, bool* ok, bool show);
int GetLabeledLineEditInt(const QLineEdit* edit, const QLabel* label, int min, int max, bool* ok, bool show);
int GetLineEditIntInRange(const QLineEdit* edit, const QLabel* label, int min, int max, const QString& range,
                          bool* ok, bool show);

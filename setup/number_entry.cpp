/*
 * Turns text from edit fields and table cells into numbers and reports what cannot be used. The
 * edit-field readers differ in how they get the label and range text, and end in ReadDouble or
 * ReadInt, which convert first and then pass the value to InRange. A failure gives 0 with *ok
 * false, and since 0 can also be a valid entry, callers have to test *ok. The ok pointer must not
 * be null, as it is dereferenced here.
 */
#include "setup/number_entry.h"

#include "workspace/text_helpers.h"
#include "workspace/workspace_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace {

// With show false a failure is silent and can be seen through *ok alone.
void Report(bool show, const QString& text)
{
    if (show)
        workspace_messages::ShowWarning(text);
}

QString LabelText(const QLabel* label)
{
    return label != nullptr ? label->text() : QString();
}

QString RangeText(double min, double max)
{
    // Limits of 1.0 and 250.0 read [ 1 , 250 ]. Six digits are kept, so the text may be rounder
    // than the limits InRange compares.
    return QStringLiteral("[ ") + QString::number(min, 'g', 6) + QStringLiteral(" , ") +
           QString::number(max, 'g', 6) + QStringLiteral(" ]");
}

QString RangeText(int min, int max)
{
    return QStringLiteral("[ ") + QString::number(min) + QStringLiteral(" , ") + QString::number(max) +
           QStringLiteral(" ]");
}

// The value when it lies in [min, max]; otherwise 0 after the range message.
// NaN fails both comparisons and so every range.
template <typename Number>
Number InRange(Number value, Number min, Number max, const QString& label, const QString& range, bool* ok,
               bool show)
{
    *ok = min <= value && value <= max;
    if (*ok)
        return value;
    Report(show, QStringLiteral("Value out of range.\n\nAt Label:  ") + label +
                     QStringLiteral("\n\nAllowable range =  ") + range);
    return Number{};
}

double ReadDouble(const QString& text, const QString& label, double min, double max, const QString& range,
                  bool* ok, bool show)
{
    const double value = text.toDouble(ok);
    if (!*ok) {
        Report(show, QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  ") + label);
        return 0.0;
    }
    return InRange(value, min, max, label, range, ok, show);
}

int ReadInt(const QString& text, const QString& label, int min, int max, const QString& range, bool* ok,
            bool show)
{
    // Base 10 is fixed, so 010 is ten, not an octal eight. Text that toInt refuses, such as 1e3,
    // goes to ParseExponentInt before it counts as an error.
    int value = text.toInt(ok, 10);
    if (!*ok)
        value = ParseExponentInt(text, ok);
    if (!*ok) {
        Report(show, QStringLiteral("Problem Converting Value to a Integer\n\nAt Label:  ") + label);
        return 0;
    }
    return InRange(value, min, max, label, range, ok, show);
}

}  // namespace

QString DisplayedNumber(double value)
{
    // Gives the shortest text that converts back to the same double, so a value shown and read
    // back unchanged loses nothing.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void ShowNumber(QLineEdit* edit, double value)
{
    edit->setText(DisplayedNumber(value));
    // setText leaves the cursor at the end; moving it to the start shows the leading digits of a
    // number wider than the field.
    edit->setCursorPosition(0);
}

double GetLineEditDouble(const QLineEdit* edit, const QString& label, double min, double max, bool* ok,
                         bool show)
{
    return ReadDouble(edit->text(), label, min, max, RangeText(min, max), ok, show);
}

double GetLabeledLineEditDouble(const QLineEdit* edit, const QLabel* label, double min, double max, bool* ok,
                                bool show)
{
    return GetLineEditDouble(edit, LabelText(label), min, max, ok, show);
}

// The caller's range text is for the message; min and max decide what is accepted, so the two must
// agree.
double GetLineEditDoubleInRange(const QLineEdit* edit, const QLabel* label, double min, double max,
                                const QString& range, bool* ok, bool show)
{
    return ReadDouble(edit->text(), LabelText(label), min, max, range, ok, show);
}

// No range is applied beyond being finite, so a negative value passes.
double GetStringDouble(const QString& text, bool* ok, bool show)
{
    const QString stripped = text.trimmed();
    const double value = stripped.toDouble(ok);
    // "nan" and "inf" convert, but are no value a table or a fraction can hold.
    *ok = *ok && std::isfinite(value);
    if (*ok)
        return value;
    Report(show, QStringLiteral("Problem Converting Value to a Double\n\nValue:  ") + stripped);
    return 0.0;
}

int GetLineEditInt(const QLineEdit* edit, const QString& label, int min, int max, bool* ok, bool show)
{
    return ReadInt(edit->text(), label, min, max, RangeText(min, max), ok, show);
}

int GetLabeledLineEditInt(const QLineEdit* edit, const QLabel* label, int min, int max, bool* ok, bool show)
{
    return GetLineEditInt(edit, LabelText(label), min, max, ok, show);
}

int GetLineEditIntInRange(const QLineEdit* edit, const QLabel* label, int min, int max, const QString& range,
                          bool* ok, bool show)
{
    return ReadInt(edit->text(), LabelText(label), min, max, range, ok, show);
}

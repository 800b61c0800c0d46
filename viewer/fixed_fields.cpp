/*
 * Turns fixed columns of a text line into numbers, or into a fault worded by its columns.
 * ReadFixedField judges one field; ReadFixedRecord walks a list of fields and checks the gaps
 * between them; ReadFixedHeader blanks out the labels and hands the rest to ReadFixedRecord. The
 * labelled readers pass a single field through ReadFixedHeader, and AppendFixedFieldNumbers
 * repeats ReadFixedField at equal steps. Nothing is kept between calls. Columns count from 1 in
 * fields and messages but from 0 in the string views, hence the many "- 1".
 */
#include "viewer/fixed_fields.h"

#include "viewer/result_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

QString Columns(FixedField field)
{
    return QStringLiteral("columns %1-%2").arg(field.firstColumn).arg(field.LastColumn());
}

// The first character that is no printable ASCII, or -1.
qsizetype FirstUnprintable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() < 0x20 || text[i].unicode() > 0x7e)
            return i;
    return -1;
}

// What a field's text, a number or not, does wrong.
QString NumberFaultText(NumberFault fault)
{
    switch (fault) {
    case NumberFault::NotFinite:
        return QStringLiteral("which is not a finite number");
    case NumberFault::OutOfRange:
        return QStringLiteral("which lies beyond the range of numbers");
    default:
        return QStringLiteral("which is no number");
    }
}

// `what` carries on from "columns 36-46", so callers open it with a plural verb: "are blank",
// "hold ...".
FieldReading Fault(FixedField field, const QString& what)
{
    return {std::nullopt, Columns(field) + QLatin1Char(' ') + what};
}

}  // namespace

FieldReading ReadFixedField(QStringView line, FixedField field)
{
    // mid() clips at the line's end, so `text` may be shorter than the field or empty; the size
    // test further down tells these cases apart.
    const qsizetype first = field.firstColumn - 1;
    const QStringView text = line.mid(first, field.width);
    if (const qsizetype bad = FirstUnprintable(text); bad >= 0)
        return Fault(field, QStringLiteral("hold a character that is no printable ASCII (code %1) in column %2")
                                .arg(text[bad].unicode())
                                .arg(field.firstColumn + bad));
    // Only leading blanks are skipped. Blanks at the end must stay visible, as they show that the
    // number does not reach its last column.
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    const QStringView written = text.mid(start);
    // For columns 36-46, `first` is 35: a line of 35 characters or fewer has nothing of the field,
    // one of 36 to 45 has a part of it, and one of 46 passes. A part is refused even if it would
    // parse, since "2.238E-0" would read as 2.238.
    if (line.size() < first + field.width) {
        if (line.size() <= first)
            return Fault(field, QStringLiteral("lie past the line's end at column %1").arg(line.size()));
        if (written.isEmpty())
            return Fault(field, QStringLiteral("are blank up to the line's end at column %1").arg(line.size()));
        return Fault(field, QStringLiteral("hold \"%1\", cut short by the line's end at column %2")
                                .arg(written.toString())
                                .arg(line.size()));
    }
    if (written.isEmpty())
        return Fault(field, QStringLiteral("are blank"));
    // `written` is not empty here, which back() requires.
    if (IsBlank(written.back()))
        return Fault(field, QStringLiteral("hold \"%1\", which stops short of the field's last column")
                                .arg(written.trimmed().toString()));
    NumberFault why = NumberFault::None;
    const std::optional<double> number = ParseResultNumber(written, &why);
    if (!number)
        return Fault(field, QStringLiteral("hold \"%1\", ").arg(written.toString()) + NumberFaultText(why));
    return {number, QString()};
}

bool ReadFixedHeader(QStringView line, std::span<const FixedText> labels, std::span<const FixedField> fields,
                     std::vector<double>& numbers, QString& fault)
{
    // The fields are read first, with the labels' columns as blanks, so
    // that a field cut short is told as such, before the label it moved.
    QString record = line.toString();
    for (const FixedText& label : labels) {
        // Both values are clipped to the record. For a label at column 34 of a 30-character line,
        // `first` becomes 30 and `count` 0, so nothing is written past the end.
        const qsizetype first = std::min<qsizetype>(label.firstColumn - 1, record.size());
        const qsizetype count = std::min<qsizetype>(label.text.size(), record.size() - first);
        std::fill_n(record.begin() + first, count, QLatin1Char(' '));
    }
    if (!ReadFixedRecord(record, fields, numbers, fault))
        return false;
    // Compared with the line itself, as `record` has blanks here. A line that ends inside a label
    // gives a shorter text, which is unequal too.
    for (const FixedText& label : labels) {
        const QStringView held = line.mid(label.firstColumn - 1, label.text.size());
        if (held == label.text)
            continue;
        // The fields did read, so their numbers are dropped before the header is refused.
        numbers.clear();
        fault = QStringLiteral("columns %1-%2 hold \"%3\", not \"%4\"")
                    .arg(label.firstColumn)
                    .arg(label.LastColumn())
                    .arg(EscapedText(held), label.text.toString());
        return false;
    }
    return true;
}

// The label is cut from the line itself, so its comparison cannot fail: it serves to blank the
// columns before the field. With a field at 41-52, columns 1-40 are passed over and anything but
// blanks from column 53 on is a fault.
FieldReading ReadLabelledField(QStringView line, FixedField field)
{
    const FixedText label{1, line.left(field.firstColumn - 1)};
    std::vector<double> numbers;
    QString fault;
    if (!ReadFixedHeader(line, {&label, 1}, {&field, 1}, numbers, fault))
        return {std::nullopt, fault};
    return {numbers.front(), QString()};
}

FieldReading ReadLabelledCount(QStringView line, FixedField field, int labelColumns)
{
    // A label shorter than the columns before the field leaves a gap that is checked: with 35
    // label columns and a field at column 41, a digit in columns 36-40 is refused.
    const FixedText label{1, line.left(labelColumns < 0 ? field.firstColumn - 1 : labelColumns)};
    std::vector<double> numbers;
    QString fault;
    const FieldReading reading = ReadFixedHeader(line, {&label, 1}, {&field, 1}, numbers, fault)
        ? FieldReading{numbers.front(), QString()}
        : FieldReading{std::nullopt, fault};
    const std::optional<double> count = reading.number;
    // Callers may cast an accepted count to int: 2.5 fails the trunc test, and 2147483648 the
    // range test.
    if (count && (*count < 0 || *count > std::numeric_limits<int>::max() || std::trunc(*count) != *count))
        return Fault(field, QStringLiteral("hold %1, which is no count").arg(*count, 0, 'g', 12));
    return reading;
}

std::optional<double> FixedFieldNumber(QStringView line, FixedField field)
{
    return ReadFixedField(line, field).number;
}

std::optional<int> FixedFieldInteger(QStringView line, FixedField field, int least)
{
    const std::optional<double> number = FixedFieldNumber(line, field);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined.
    if (!number || *number < least || *number > std::numeric_limits<int>::max() || std::trunc(*number) != *number)
        return std::nullopt;
    return static_cast<int>(*number);
}

// Goes along the line once, gap then field, with `column` marking how far it has come. After false
// only `fault` counts: `numbers` may still hold the fields read before the faulty one.
bool ReadFixedRecord(QStringView line, std::span<const FixedField> fields, std::vector<double>& numbers,
                     QString& fault)
{
    numbers.clear();
    int column = 1;  // the first column not yet looked at
    const FixedField* before = nullptr;  // the field just read
    // Checks the columns from `column` up to but without `end`. It stops quietly where the line
    // ends, leaving a missing field to be reported by ReadFixedField.
    const auto outside = [&](int end) {
        for (; column < end && column <= line.size(); ++column) {
            if (IsBlank(line[column - 1]))
                continue;
            // A field that runs on past its columns is the field's fault.
            fault = before != nullptr && column == before->EndColumn()
                ? Columns(*before) + QStringLiteral(" are followed by column %1, which is not blank").arg(column)
                : QStringLiteral("column %1, which lies outside the line's fields, is not blank").arg(column);
            return false;
        }
        return true;
    };
    for (const FixedField& field : fields) {
        if (!outside(field.firstColumn))
            return false;
        const FieldReading reading = ReadFixedField(line, field);
        if (!reading.number) {
            fault = reading.fault;
            return false;
        }
        numbers.push_back(*reading.number);
        column = field.EndColumn();
        before = &field;
    }
    // One past the line's size, so that its last character is checked as well.
    return outside(static_cast<int>(line.size()) + 1);
}

bool AppendFixedFieldNumbers(QStringView line, int firstColumn, int width, std::vector<double>& numbers,
                             QString& fault)
{
    const std::size_t before = numbers.size();
    for (FixedField field{firstColumn, width}; field.firstColumn <= line.size(); field.firstColumn += width) {
        // With width 11 from column 45, a 60-character line has a field at 45-55 and five columns
        // left. If those are blank the line is done; otherwise ReadFixedField reports them as cut
        // short.
        if (field.LastColumn() > line.size() && line.mid(field.firstColumn - 1).trimmed().isEmpty())
            break;  // blanks after the last field, fewer than a field's columns
        const FieldReading reading = ReadFixedField(line, field);
        if (!reading.number) {
            // Takes back this line's numbers only; what the caller had gathered from earlier lines
            // stays.
            numbers.resize(before);
            fault = reading.fault;
            return false;
        }
        numbers.push_back(*reading.number);
    }
    return true;
}

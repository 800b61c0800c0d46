#pragma once

// Fields at fixed columns of a result file's line, as the engine writes
// them: each number right-aligned in its field, so that its last character
// stands in the field's last column. A field that fills its columns touches
// the one before it (an eight-digit pixel index after a negative value), so
// a record whose layout is known is read by its columns, never split at
// blanks.
//
// A field whose text stops short of its last column was damaged (cut by a
// column or more, "2.238E-0" for "2.238E-02" in an E11.3 field), and so is
// one that is blank, no number or not finite: it is never read as another
// number, and the reader says which columns of the line are at fault and
// why. Blanks after a line's last field, fewer than a field's columns, are
// no field: a line that ends in a blank still reads.

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

// Columns of a line, counted from 1.
struct FixedField {
    int firstColumn = 1;
    int width = 0;

    // The column just after the field.
    int EndColumn() const { return firstColumn + width; }
    int LastColumn() const { return firstColumn + width - 1; }
};

// What one field reads as: its number, or why it has none.
struct FieldReading {
    std::optional<double> number;
    // Empty with a number; otherwise what is wrong, as the message of a
    // line gives it: "columns 36-46 hold "2.238E-0", which stops short of
    // the field's last column".
    QString fault;
};

// The field as a finite number that fills its columns.
FieldReading ReadFixedField(QStringView line, FixedField field);

// Text that a header line holds at fixed columns: one of its labels.
struct FixedText {
    int firstColumn = 1;
    QStringView text;

    int LastColumn() const { return firstColumn + static_cast<int>(text.size()) - 1; }
};

// The numbers of a header line laid out as `labels` and `fields`, in
// `numbers`: each label's text at its columns, and the rest of the line read
// as ReadFixedRecord reads a record, every column outside the labels and
// the fields blank. A field that runs on past its last column ("time =
// 10.00000000E+00" for the E15.8 field of "time =") is refused, never read
// from its columns alone. False, with the fault, when a label is not at its
// columns or the rest does not read.
bool ReadFixedHeader(QStringView line, std::span<const FixedText> labels, std::span<const FixedField> fields,
                     std::vector<double>& numbers, QString& fault);

// The one number of a header line whose label, which the caller has
// matched, fills the columns before `field`, the line's last field: read
// by ReadFixedHeader, so that only blanks may follow the field.
FieldReading ReadLabelledField(QStringView line, FixedField field);

// A count written in `field`, the last field of its line, after a label
// that the caller has matched in the line's first `labelColumns` columns
// (by default all those before the field) and blanks, read as
// ReadLabelledField reads any such field: a whole number of at least 0 and
// at most the largest int. A count too wide for its field, which the run
// writes as asterisks, is no number, and so is one that reaches into the
// blanks before the field.
FieldReading ReadLabelledCount(QStringView line, FixedField field, int labelColumns = -1);

// The number of ReadFixedField, without the reason.
std::optional<double> FixedFieldNumber(QStringView line, FixedField field);

// The field as a whole number of at least `least`; nullopt for anything
// else, a number too large for an int included ("1e+300" fits the six
// columns of a count).
std::optional<int> FixedFieldInteger(QStringView line, FixedField field, int least);

// The numbers of a line laid out as `fields` (in column order), in
// `numbers`: false, with the fault, when a field does not read or when a
// column outside the fields holds more than a blank.
bool ReadFixedRecord(QStringView line, std::span<const FixedField> fields, std::vector<double>& numbers,
                     QString& fault);

// The numbers of the line's fields of `width` columns from `firstColumn` to
// its end, appended to `numbers`; blanks after the last field that fill no
// field's columns are no field. False, with the fault and none appended,
// when one of them does not read, a blank field or a last field cut short
// by the line's end included.
bool AppendFixedFieldNumbers(QStringView line, int firstColumn, int width, std::vector<double>& numbers,
                             QString& fault);

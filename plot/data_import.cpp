#include "plot/data_import.h"

#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/missing_value.h"

#include <QLocale>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {

constexpr int kInitialRows = 4000;
constexpr int kRowsPerGrowth = 500;

enum class LineKind { NotData, Numeric, EndsInNaN };

bool IsNaNField(const QString& field)
{
    return field == QLatin1String("NaN") || field == QLatin1String("nan");
}

// Fields of a line: pieces between commas when it holds one, else between
// runs of white space; empty pieces dropped, blanks around a field removed.
QStringList SplitFields(const QString& line)
{
    QStringList fields;
    if (line.contains(QLatin1Char(','))) {
        for (const QString& piece : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            fields.append(piece.trimmed());
        }
        return fields;
    }
    const qsizetype length = line.size();
    qsizetype at = 0;
    while (at < length) {
        while (at < length && line[at].isSpace()) {
            ++at;
        }
        const qsizetype start = at;
        while (at < length && !line[at].isSpace()) {
            ++at;
        }
        if (at > start) {
            fields.append(line.mid(start, at - start));
        }
    }
    return fields;
}

// A field as a number: complete and finite in the C locale; "NaN" is the
// missing value.
bool ParseField(const QString& field, double* value)
{
    if (IsNaNField(field)) {
        *value = kMissingValue;
        return true;
    }
    bool ok = false;
    *value = QLocale::c().toDouble(field, &ok);
    return ok && std::isfinite(*value);
}

class TableReader {
public:
    TableReader(const QString& directory, const QString& fileName, VGLGraphWidget* owner)
        : directory_(directory), fileName_(fileName), owner_(owner)
    {
    }

    void Read(QTextStream& stream)
    {
        QString line;
        while (stream.readLineInto(&line)) {
            TakeLine(SplitFields(line));
        }
        if (inBlock_) {
            EndBlock();
        }
    }

    const QList<DataSet*>& Sets() const { return sets_; }

private:
    // With requiredCount 0 the line needs two fields or more, else exactly
    // that many; the kind is the mark of its last field. The values of a
    // numeric line are left in values_.
    LineKind Classify(const QStringList& fields, int requiredCount)
    {
        const int count = static_cast<int>(fields.size());
        if (requiredCount == 0 ? count < 2 : count != requiredCount) {
            return LineKind::NotData;
        }
        values_.resize(std::size_t(count));
        LineKind kind = LineKind::NotData;
        for (int i = 0; i < count; ++i) {
            if (!ParseField(fields[i], &values_[std::size_t(i)])) {
                return LineKind::NotData;
            }
            kind = IsNaNField(fields[i]) ? LineKind::EndsInNaN : LineKind::Numeric;
        }
        return kind;
    }

    void TakeLine(const QStringList& fields)
    {
        const LineKind kind = Classify(fields, expectedCount_);
        if (kind == LineKind::EndsInNaN) {
            return;
        }
        if (kind == LineKind::Numeric) {
            TakeNumericLine();
            return;
        }
        // Not data under the table's width: the table or pending line ends,
        // and a numeric line of its own width is the next pending line.
        if (inBlock_) {
            EndBlock();
        }
        pending_.clear();
        expectedCount_ = 0;
        if (Classify(fields, 0) == LineKind::Numeric) {
            TakeNumericLine();
        }
    }

    void TakeNumericLine()
    {
        if (inBlock_) {
            AddRow(values_);
            return;
        }
        if (pending_.empty()) {
            pending_ = values_;
            expectedCount_ = static_cast<int>(values_.size());
            return;
        }
        StartSet();
        AddRow(pending_);
        AddRow(values_);
        pending_.clear();
        inBlock_ = true;
    }

    void StartSet()
    {
        set_ = new DataSet(owner_, directory_, fileName_);
        // Unique among the other sets: the set's own name must not count.
        const QString name = set_->GetName();
        set_->SetName(QString(), false);
        set_->SetName(name, true);
        for (int j = 0; j < expectedCount_; ++j) {
            auto* column = new DataColumn(DoubleArray(kInitialRows),
                                          j == 0 ? QStringLiteral("X") : QStringLiteral("Y_") + QString::number(j));
            column->SetRole(j == 0 ? 0 : 1);
            set_->AddColumn(column);
        }
        sets_.append(set_);
        rowCount_ = 0;
    }

    void AddRow(const std::vector<double>& row)
    {
        const QList<DataColumn*>& columns = set_->GetColumns();
        ++rowCount_;
        if (columns.first()->size() < rowCount_) {
            set_->ResizeColumns(columns.first()->size() + kRowsPerGrowth, DataSet::ResizeHint::Speed);
        }
        for (int i = 0; i < columns.size(); ++i) {
            columns[i]->Values()[rowCount_ - 1] = row[std::size_t(i)];
        }
    }

    void EndBlock()
    {
        set_->ResizeColumns(rowCount_, DataSet::ResizeHint::Memory);
        inBlock_ = false;
        expectedCount_ = 0;
        rowCount_ = 0;
        set_ = nullptr;
    }

    QString directory_;
    QString fileName_;
    VGLGraphWidget* owner_;
    QList<DataSet*> sets_;
    DataSet* set_ = nullptr;
    std::vector<double> values_;
    std::vector<double> pending_;
    int expectedCount_ = 0;
    int rowCount_ = 0;
    bool inBlock_ = false;
};

}  // namespace

QList<DataSet*> ImportTextTables(QTextStream& stream, const QString& directory, const QString& fileName,
                                 VGLGraphWidget* owner)
{
    TableReader reader(directory, fileName, owner);
    reader.Read(stream);
    return reader.Sets();
}

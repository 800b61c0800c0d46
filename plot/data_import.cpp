#include "plot/data_import.h"

#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/missing_value.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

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

class TableReader {
public:
    TableReader(const QString& directory, const QString& fileName, VGLGraphWidget* owner)
        : directory_(directory), fileName_(fileName), owner_(owner)
    {
        validator_.setLocale(QLocale::c());
        validator_.setNotation(QDoubleValidator::ScientificNotation);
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
    // that many; the kind is the mark of its last field.
    LineKind Classify(const QStringList& fields, int requiredCount)
    {
        const int count = static_cast<int>(fields.size());
        if (requiredCount == 0 ? count < 2 : count != requiredCount) {
            return LineKind::NotData;
        }
        LineKind kind = LineKind::NotData;
        for (QString field : fields) {
            if (IsNaNField(field)) {
                kind = LineKind::EndsInNaN;
                continue;
            }
            int position = 0;
            if (validator_.validate(field, position) != QValidator::Acceptable) {
                return LineKind::NotData;
            }
            kind = LineKind::Numeric;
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
            TakeNumericLine(fields);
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
            TakeNumericLine(fields);
        }
    }

    void TakeNumericLine(const QStringList& fields)
    {
        if (inBlock_) {
            AddRow(fields);
            return;
        }
        if (pending_.isEmpty()) {
            pending_ = fields;
            expectedCount_ = static_cast<int>(fields.size());
            return;
        }
        StartSet();
        AddRow(pending_);
        AddRow(fields);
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

    void AddRow(const QStringList& fields)
    {
        const QList<DataColumn*>& columns = set_->GetColumns();
        ++rowCount_;
        if (columns.first()->size() < rowCount_) {
            set_->ResizeColumns(columns.first()->size() + kRowsPerGrowth, DataSet::ResizeHint::Speed);
        }
        for (int i = 0; i < columns.size(); ++i) {
            columns[i]->Values()[rowCount_ - 1] = ToValue(fields[i]);
        }
    }

    static double ToValue(const QString& field)
    {
        if (IsNaNField(field)) {
            return kMissingValue;
        }
        bool ok = false;
        const double value = QLocale::c().toDouble(field, &ok);
        return ok ? value : 0.0;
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
    QDoubleValidator validator_;
    QList<DataSet*> sets_;
    DataSet* set_ = nullptr;
    QStringList pending_;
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

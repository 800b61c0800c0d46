#include "setup/validated_table.h"

#include "setup/number_entry.h"
#include "workspace/workspace_messages.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// Where a cell written by the table keeps its exact value and the text it
// was written with; the value holds while the text is unchanged.
constexpr int kValueRole = Qt::UserRole;
constexpr int kWrittenTextRole = Qt::UserRole + 1;
constexpr int kCellWidth = 16;
const QString kPlaceholder = QStringLiteral(" - ");

}  // namespace

bool CellTextNumber(const QString& text, double* value)
{
    bool ok = false;
    const double number = GetStringDouble(text, &ok, false);
    if (ok)
        *value = number;
    return ok;
}

QTable_Enhanced::QTable_Enhanced(QObject* parent, QTableWidget* table)
    : QObject(parent), table_(table), columns_(static_cast<size_t>(std::max(table->columnCount(), 0)))
{
    connect(table_, &QTableWidget::cellChanged, this, &QTable_Enhanced::OnValueChanged);
}

void QTable_Enhanced::SetColumnRange(int column, double min, double max)
{
    if (!HasColumn(column))
        return;
    ColumnSettings& settings = columns_[static_cast<size_t>(column)];
    settings.rangeCheck = true;
    settings.min = min;
    settings.max = max;
}

void QTable_Enhanced::SetColumnFormat(int column, const QString& letter, int precision)
{
    if (!HasColumn(column))
        return;
    ColumnSettings& settings = columns_[static_cast<size_t>(column)];
    static const QString kLetters = QStringLiteral("eEfgG");
    if (letter.size() == 1 && kLetters.contains(letter))
        settings.format = letter.at(0).toLatin1();
    settings.precision = precision;
}

QString QTable_Enhanced::CellText(int column, double value) const
{
    ColumnSettings settings;
    settings.format = 'e';
    if (HasColumn(column))
        settings = columns_[static_cast<size_t>(column)];
    const QString blanks = QStringLiteral("   ");
    return (blanks + QString::number(value, settings.format, settings.precision) + blanks)
        .rightJustified(kCellWidth, QLatin1Char(' '));
}

void QTable_Enhanced::SetCellValue(int row, int column, double value)
{
    const ProgramWrites quiet(*this);
    const QString text = CellText(column, value);
    QTableWidgetItem* item = table_->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setData(kValueRole, value);
        item->setData(kWrittenTextRole, text);
        item->setText(text);
        table_->setItem(row, column, item);
        return;
    }
    // The item is changed in place: the cell may be the one whose edit is
    // being reported, and its item must outlive the report.
    item->setData(kValueRole, value);
    item->setData(kWrittenTextRole, text);
    item->setText(text);
}

int QTable_Enhanced::GetCellValue(int row, int column, double* value) const
{
    const QTableWidgetItem* item = table_->item(row, column);
    if (item == nullptr)
        return 1;
    const QString text = item->text();
    const QVariant exact = item->data(kValueRole);
    if (exact.isValid() && std::isfinite(exact.toDouble()) && item->data(kWrittenTextRole).toString() == text) {
        *value = exact.toDouble();
        return 0;
    }
    return CellTextNumber(text, value) ? 0 : 1;
}

bool QTable_Enhanced::GetCompleteRow(int row, std::vector<double>* values) const
{
    values->resize(columns_.size());
    for (int column = 0; column < NumColumns(); ++column) {
        if (GetCellValue(row, column, &(*values)[static_cast<size_t>(column)]) != 0)
            return false;
    }
    return true;
}

void QTable_Enhanced::EnsureRows(int row)
{
    if (row < table_->rowCount() - 1)
        return;
    table_->setRowCount(kRowStep * ((row + kRowStep + 1) / kRowStep));
}

int QTable_Enhanced::LastOccupiedRow() const
{
    for (int row = table_->rowCount() - 1; row >= 0; --row) {
        for (int column = 0; column < NumColumns(); ++column) {
            const QTableWidgetItem* item = table_->item(row, column);
            if (item != nullptr && !item->text().isEmpty() && item->text() != kPlaceholder)
                return row;
        }
    }
    return -1;
}

void QTable_Enhanced::AppendColumnValues(int column, const std::vector<double>& values)
{
    const int last = LastOccupiedRow();
    const int count = static_cast<int>(values.size());
    EnsureRows(last + count);
    for (int i = 0; i < count; ++i)
        SetCellValue(last + 1 + i, column, values[static_cast<size_t>(i)]);
}

int QTable_Enhanced::ValidateCells(bool rangeCheck, bool* ok) const
{
    int complete = 0;
    for (int row = 0; row < table_->rowCount(); ++row) {
        bool rowComplete = true;
        for (int column = 0; column < NumColumns() && rowComplete; ++column) {
            double value = 0.0;
            if (GetCellValue(row, column, &value) != 0) {
                rowComplete = false;
                break;
            }
            const ColumnSettings& settings = columns_[static_cast<size_t>(column)];
            if (rangeCheck && settings.rangeCheck && (value < settings.min || value > settings.max)) {
                workspace_messages::ShowWarning(
                    QStringLiteral("Table entry lies outside of allowable range of [ ") +
                    QString::number(settings.min, 'g', 6) + QStringLiteral(" , ") +
                    QString::number(settings.max, 'g', 6) + QStringLiteral(" ] \n\n  row = ") +
                    QString::number(row + 1) + QStringLiteral(" , column = ") + QString::number(column + 1));
                *ok = false;
                return 0;
            }
        }
        if (rowComplete)
            ++complete;
    }
    *ok = true;
    return complete;
}

int QTable_Enhanced::CountCompleteRows() const
{
    bool ok = false;
    return ValidateCells(false, &ok);
}

void QTable_Enhanced::RemoveSelectedRows()
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange& first = ranges.first();
    for (int row = first.bottomRow(); row >= first.topRow(); --row)
        table_->removeRow(row);
}

void QTable_Enhanced::ClearAll()
{
    const ProgramWrites quiet(*this);
    table_->clearContents();
    table_->setRowCount(0);
    EnsureRows(0);
}

void QTable_Enhanced::InsertRow()
{
    const int row = table_->currentRow();
    if (row >= 0)
        table_->insertRow(row);
}

void QTable_Enhanced::SetCurrentRow(int row)
{
    table_->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
}

void QTable_Enhanced::OnValueChanged(int row, int column)
{
    if (programWrites_ > 0)
        return;
    const QTableWidgetItem* item = table_->item(row, column);
    if (item == nullptr || item->text().isEmpty())
        return;
    bool ok = false;
    const double value = GetStringDouble(item->text(), &ok, true);
    if (ok)
        SetCellValue(row, column, value);
}

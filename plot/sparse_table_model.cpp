#include "plot/sparse_table_model.h"

#include "plot/missing_value.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

bool IsNumberCell(const QVariant& cell)
{
    return cell.typeId() == QMetaType::Double;
}

// The shortest text that reads back to the same double.
QString CellEditText(const QVariant& cell)
{
    if (!IsNumberCell(cell)) {
        return cell.toString();
    }
    const double value = cell.toDouble();
    return IsMissingValue(value) ? QString() : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString CellDisplayText(const QVariant& cell)
{
    if (!IsNumberCell(cell)) {
        return cell.toString();
    }
    const double value = cell.toDouble();
    return IsMissingValue(value) ? QString() : QString::number(value, 'g', 6);
}

double CellValue(const QVariant& cell)
{
    if (IsNumberCell(cell)) {
        return cell.toDouble();
    }
    bool ok = false;
    const double value = cell.toString().toDouble(&ok);
    return ok ? value : kMissingValue;
}

QVariant CellFromText(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant(text);
}

SparseTableModel::SparseTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int SparseTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int SparseTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant SparseTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return CellDisplayText(GetCell(index.row(), index.column()));
    }
    if (role == Qt::EditRole) {
        return CellEditText(GetCell(index.row(), index.column()));
    }
    return {};
}

bool SparseTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    SetCell(index.row(), index.column(), CellFromText(value.toString()));
    emit CellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags SparseTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant SparseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    return orientation == Qt::Horizontal ? QVariant(labels_.value(section)) : QVariant(section + 1);
}

const QVariant* SparseTableModel::FindCell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size())) {
        return nullptr;
    }
    const CellRow& cells = rows_[std::size_t(row)];
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const StoredCell& cell, int c) { return cell.column < c; });
    return it != cells.end() && it->column == column ? &it->cell : nullptr;
}

QVariant SparseTableModel::GetCell(int row, int column) const
{
    const QVariant* cell = FindCell(row, column);
    return cell != nullptr ? *cell : QVariant();
}

void SparseTableModel::PutCell(int row, int column, const QVariant& cell)
{
    CellRow& cells = rows_[std::size_t(row)];
    if (cells.empty() || cells.back().column < column) {
        if (cells.capacity() == 0) {
            cells.reserve(std::size_t(columns_));
        }
        cells.push_back({column, cell});
        return;
    }
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const StoredCell& stored, int c) { return stored.column < c; });
    if (it != cells.end() && it->column == column) {
        it->cell = cell;
    } else {
        cells.insert(it, {column, cell});
    }
}

void SparseTableModel::SetCell(int row, int column, const QVariant& cell)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_) {
        return;
    }
    PutCell(row, column, cell);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void SparseTableModel::SetColumnValues(int column, const std::vector<double>& values)
{
    if (column < 0 || column >= columns_) {
        return;
    }
    const int rows = std::min(rowCount(), int(values.size()));
    for (int row = 0; row < rows; ++row) {
        PutCell(row, column, values[std::size_t(row)]);
    }
    if (rows > 0) {
        emit dataChanged(index(0, column), index(rows - 1, column), {Qt::DisplayRole, Qt::EditRole});
    }
}

void SparseTableModel::SetHeaderLabel(int column, const QString& label)
{
    if (column < 0 || column >= columns_) {
        return;
    }
    labels_[column] = label;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SparseTableModel::Reset(int rows, int columns)
{
    beginResetModel();
    rows_.assign(std::size_t(std::max(rows, 0)), CellRow());
    columns_ = std::max(columns, 0);
    labels_ = QStringList(columns_, QString());
    endResetModel();
}

void SparseTableModel::InsertRows(int first, int count)
{
    if (count <= 0 || first < 0 || first > rowCount()) {
        return;
    }
    beginInsertRows(QModelIndex(), first, first + count - 1);
    rows_.insert(rows_.begin() + first, std::size_t(count), CellRow());
    endInsertRows();
}

void SparseTableModel::RemoveRows(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > rowCount()) {
        return;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    endRemoveRows();
}

void SparseTableModel::InsertColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first > columns_) {
        return;
    }
    beginInsertColumns(QModelIndex(), first, first + count - 1);
    for (CellRow& cells : rows_) {
        for (StoredCell& cell : cells) {
            if (cell.column >= first) {
                cell.column += count;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        labels_.insert(first, QString());
    }
    columns_ += count;
    endInsertColumns();
}

void SparseTableModel::RemoveColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > columns_) {
        return;
    }
    beginRemoveColumns(QModelIndex(), first, first + count - 1);
    for (CellRow& cells : rows_) {
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [first, count](const StoredCell& cell) {
                                       return cell.column >= first && cell.column < first + count;
                                   }),
                    cells.end());
        for (StoredCell& cell : cells) {
            if (cell.column >= first + count) {
                cell.column -= count;
            }
        }
    }
    labels_.remove(first, count);
    columns_ -= count;
    endRemoveColumns();
}

void SparseTableModel::SortByColumn(int column, bool wholeRows)
{
    if (column < 0 || column >= columns_) {
        return;
    }
    struct Entry {
        double value;
        int row;
    };
    std::vector<int> filledRows;
    std::vector<Entry> entries;
    for (int row = 0; row < rowCount(); ++row) {
        if (const QVariant* cell = FindCell(row, column)) {
            const double value = CellValue(*cell);
            filledRows.push_back(row);
            entries.push_back({std::isnan(value) ? kMissingValue : value, row});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
    if (wholeRows) {
        std::vector<CellRow> moved(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            moved[i] = std::move(rows_[std::size_t(entries[i].row)]);
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            rows_[std::size_t(filledRows[i])] = std::move(moved[i]);
        }
    } else {
        std::vector<QVariant> cells;
        cells.reserve(entries.size());
        for (const Entry& entry : entries) {
            cells.push_back(*FindCell(entry.row, column));
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            PutCell(filledRows[i], column, cells[i]);
        }
    }
    EmitAllChanged(wholeRows ? 0 : column, wholeRows ? columns_ - 1 : column);
}

void SparseTableModel::EmitAllChanged(int firstColumn, int lastColumn)
{
    if (rowCount() > 0 && lastColumn >= firstColumn) {
        emit dataChanged(index(0, firstColumn), index(rowCount() - 1, lastColumn), {Qt::DisplayRole, Qt::EditRole});
    }
}

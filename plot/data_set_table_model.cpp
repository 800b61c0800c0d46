#include "plot/data_set_table_model.h"

#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/double_array.h"
#include "plot/missing_value.h"

#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// The array's values in the order given, `order` being a permutation of
// its positions.
void Permute(std::vector<double>& values, const std::vector<std::size_t>& order)
{
    std::vector<double> ordered(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        ordered[i] = values[order[i]];
    }
    values.swap(ordered);
}

}  // namespace

DataSetTableModel::DataSetTableModel(int dataSetId, QObject* parent) : CellTableModel(parent), dataSetId_(dataSetId) {}

void DataSetTableModel::Load()
{
    beginResetModel();
    columnIds_.clear();
    rows_ = 0;
    if (const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(dataSetId_))) {
        for (const DataColumn* column : set->GetColumns()) {
            columnIds_.push_back(column->GetId());
        }
        rows_ = set->GetColumns().isEmpty() ? 0 : set->GetColumns().first()->size();
    }
    ResetLabels(int(columnIds_.size()));
    texts_.clear();
    endResetModel();
}

void DataSetTableModel::BindColumn(int column, int columnId)
{
    if (column < 0 || column >= columnCount()) {
        return;
    }
    columnIds_[std::size_t(column)] = columnId;
    if (rows_ > 0) {
        emit dataChanged(index(0, column), index(rows_ - 1, column), {Qt::DisplayRole, Qt::EditRole});
    }
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIds_.size());
}

DataColumn* DataSetTableModel::ColumnAt(int column) const
{
    if (column < 0 || column >= columnCount() || columnIds_[std::size_t(column)] < 0) {
        return nullptr;
    }
    const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(dataSetId_));
    return set != nullptr ? set->FindColumnById(columnIds_[std::size_t(column)]) : nullptr;
}

double DataSetTableModel::StoredValue(int row, int column) const
{
    const DataColumn* stored = ColumnAt(column);
    return stored != nullptr && row >= 0 && row < stored->size() ? stored->Values()[row] : kMissingValue;
}

QVariant DataSetTableModel::GetCell(int row, int column) const
{
    if (row < 0 || row >= rows_) {
        return {};
    }
    if (const auto text = texts_.find({row, column}); text != texts_.end()) {
        return text->second;
    }
    const DataColumn* stored = ColumnAt(column);
    if (stored == nullptr || row >= stored->size()) {
        return {};
    }
    return stored->Values()[row];
}

void DataSetTableModel::PutCell(int row, int column, const QVariant& cell)
{
    if (IsTextCell(cell) && !cell.toString().isEmpty() && IsMissingValue(CellValue(cell))) {
        texts_[{row, column}] = cell.toString();
    } else {
        texts_.erase({row, column});
    }
    DataColumn* stored = ColumnAt(column);
    if (stored != nullptr && row < stored->size()) {
        DoubleArray values = stored->Values();
        values[row] = CellValue(cell);
    }
}

ColumnCells DataSetTableModel::CopyColumnCells(int column, int first, int count) const
{
    const DataColumn* stored = ColumnAt(column);
    if (stored == nullptr || first < 0 || count < 0 || first + count > stored->size()) {
        return CellTableModel::CopyColumnCells(column, first, count);
    }
    ColumnCells cells;
    const std::vector<double>& values = stored->Values().Values();
    cells.values.assign(values.begin() + first, values.begin() + first + count);
    for (auto text = texts_.lower_bound({first, column}); text != texts_.end() && text->first.first < first + count;
         ++text) {
        if (text->first.second == column) {
            cells.texts.emplace(text->first.first - first, text->second);
        }
    }
    return cells;
}

void DataSetTableModel::PutColumnCells(int column, int first, const ColumnCells& cells)
{
    DataColumn* stored = ColumnAt(column);
    if (stored == nullptr || first + cells.size() > stored->size()) {
        CellTableModel::PutColumnCells(column, first, cells);
        return;
    }
    std::vector<double>& values = stored->Values().Values();
    std::copy(cells.values.begin(), cells.values.end(), values.begin() + first);
    RemoveTexts(column, first, cells.size());
    for (const auto& [row, text] : cells.texts) {
        // What PutCell makes of a text: a number is stored as its double.
        PutCell(first + row, column, text);
    }
}

void DataSetTableModel::PutEmptyCells(int column, int first, int count)
{
    if (DataColumn* stored = ColumnAt(column)) {
        std::vector<double>& values = stored->Values().Values();
        const auto end = std::min<std::size_t>(std::size_t(first + count), values.size());
        std::fill(values.begin() + std::min<std::size_t>(std::size_t(first), end), values.begin() + end,
                  kMissingValue);
    }
    RemoveTexts(column, first, count);
}

void DataSetTableModel::RemoveTexts(int column, int first, int count)
{
    for (auto text = texts_.lower_bound({first, column}); text != texts_.end() && text->first.first < first + count;) {
        text = text->first.second == column ? texts_.erase(text) : std::next(text);
    }
}

bool DataSetTableModel::StoreEditedCell(int row, int column, const QVariant& cell)
{
    const double before = StoredValue(row, column);
    PutCell(row, column, cell);
    return StoredValue(row, column) != before;
}

std::vector<DoubleArray> DataSetTableModel::DistinctArrays() const
{
    std::vector<DoubleArray> arrays;
    for (int column = 0; column < columnCount(); ++column) {
        if (const DataColumn* stored = ColumnAt(column)) {
            const DoubleArray values = stored->Values();
            const bool seen = std::any_of(arrays.begin(), arrays.end(),
                                          [&values](const DoubleArray& array) { return array.SharesWith(values); });
            if (!seen) {
                arrays.push_back(values);
            }
        }
    }
    return arrays;
}

void DataSetTableModel::MoveTexts(const std::function<bool(int& row, int& column)>& move)
{
    std::map<CellKey, QString> moved;
    for (auto& [key, text] : texts_) {
        int row = key.first;
        int column = key.second;
        if (move(row, column)) {
            moved[{row, column}] = std::move(text);
        }
    }
    texts_.swap(moved);
}

void DataSetTableModel::InsertRows(int first, int count)
{
    if (count <= 0 || first < 0 || first > rows_) {
        return;
    }
    beginInsertRows(QModelIndex(), first, first + count - 1);
    for (DoubleArray& array : DistinctArrays()) {
        std::vector<double>& values = array.Values();
        const auto at = values.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(values.size()));
        values.insert(at, std::size_t(count), kMissingValue);
    }
    rows_ += count;
    MoveTexts([first, count](int& row, int&) {
        row += row >= first ? count : 0;
        return true;
    });
    endInsertRows();
}

void DataSetTableModel::RemoveRows(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > rows_) {
        return;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    for (DoubleArray& array : DistinctArrays()) {
        std::vector<double>& values = array.Values();
        const auto size = std::ptrdiff_t(values.size());
        values.erase(values.begin() + std::min<std::ptrdiff_t>(first, size),
                     values.begin() + std::min<std::ptrdiff_t>(first + count, size));
    }
    rows_ -= count;
    MoveTexts([first, count](int& row, int&) {
        if (row >= first && row < first + count) {
            return false;
        }
        row -= row >= first + count ? count : 0;
        return true;
    });
    endRemoveRows();
}

void DataSetTableModel::InsertColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first > columnCount()) {
        return;
    }
    beginInsertColumns(QModelIndex(), first, first + count - 1);
    columnIds_.insert(columnIds_.begin() + first, std::size_t(count), -1);
    InsertLabels(first, count);
    MoveTexts([first, count](int&, int& column) {
        column += column >= first ? count : 0;
        return true;
    });
    endInsertColumns();
}

void DataSetTableModel::RemoveColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > columnCount()) {
        return;
    }
    beginRemoveColumns(QModelIndex(), first, first + count - 1);
    columnIds_.erase(columnIds_.begin() + first, columnIds_.begin() + first + count);
    RemoveLabels(first, count);
    MoveTexts([first, count](int&, int& column) {
        if (column >= first && column < first + count) {
            return false;
        }
        column -= column >= first + count ? count : 0;
        return true;
    });
    endRemoveColumns();
}

void DataSetTableModel::SortByColumn(int column, bool wholeRows)
{
    if (column < 0 || column >= columnCount()) {
        return;
    }
    std::vector<double> values(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        const auto text = texts_.find({row, column});
        values[std::size_t(row)] = text != texts_.end() ? CellValue(text->second) : StoredValue(row, column);
    }
    const std::vector<std::size_t> order = OrderOfCellValues(values);
    std::vector<DoubleArray> arrays;
    if (wholeRows) {
        arrays = DistinctArrays();
    } else if (const DataColumn* stored = ColumnAt(column)) {
        arrays.push_back(stored->Values());
    }
    for (DoubleArray& array : arrays) {
        // A column of other length than the table's is no row of it.
        if (array.size() == rows_) {
            Permute(array.Values(), order);
        }
    }
    if (!texts_.empty()) {
        std::vector<int> newRow(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            newRow[order[i]] = int(i);
        }
        MoveTexts([&](int& row, int& textColumn) {
            if (wholeRows || textColumn == column) {
                row = newRow[std::size_t(row)];
            }
            return true;
        });
    }
    EmitAllChanged(wholeRows ? 0 : column, wholeRows ? columnCount() - 1 : column);
}

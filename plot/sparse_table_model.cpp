/*
 * Stores a table as one sorted vector of cells per row and finds a cell by binary search on its
 * column number. FindCell serves reading and sorting, while PutCell is the way new cells get in
 * and keeps the order that the search relies on. The column count is kept separately, because rows
 * may have gaps, and must change together with the labels and the cells' column numbers.
 * Structural changes are made between the begin and end calls of the Qt model, so that attached
 * views stay in step.
 */
#include "plot/sparse_table_model.h"

#include <algorithm>

SparseTableModel::SparseTableModel(QObject* parent) : CellTableModel(parent) {}

int SparseTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children; Qt expects 0 for them.
    return parent.isValid() ? 0 : int(rows_.size());
}

int SparseTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

// Returns null for a row out of range as well as for a cell that does not exist. The pointer leads
// into the row's vector, so it must not be kept across a PutCell or a structural change.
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

// The row must exist, as it is not checked here, and no change signal is sent.
void SparseTableModel::PutCell(int row, int column, const QVariant& cell)
{
    CellRow& cells = rows_[std::size_t(row)];
    // Filling a row from left to right takes this path, with no search or shifting. The first cell
    // reserves room for the full width, so such a row is allocated once.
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

void SparseTableModel::Reset(int rows, int columns)
{
    beginResetModel();
    // Negative sizes become an empty table.
    rows_.assign(std::size_t(std::max(rows, 0)), CellRow());
    columns_ = std::max(columns, 0);
    ResetLabels(columns_);
    endResetModel();
}

bool SparseTableModel::InsertRows(int first, int count)
{
    if (count <= 0 || first < 0 || first > rowCount()) {
        return false;
    }
    // Qt takes the last row inclusively: 3 rows inserted at 2 are announced as 2 to 4.
    beginInsertRows(QModelIndex(), first, first + count - 1);
    rows_.insert(rows_.begin() + first, std::size_t(count), CellRow());
    endInsertRows();
    return true;
}

bool SparseTableModel::RemoveRows(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > rowCount()) {
        return false;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    endRemoveRows();
    return true;
}

bool SparseTableModel::InsertColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first > columns_) {
        return false;
    }
    beginInsertColumns(QModelIndex(), first, first + count - 1);
    // Existing cells move before new ones are put in, otherwise column numbers would clash. With
    // cells in columns 0, 2 and 3, inserting 2 columns at 2 renumbers them 0, 4 and 5, leaving 2
    // and 3 free.
    for (CellRow& cells : rows_) {
        for (StoredCell& cell : cells) {
            if (cell.column >= first) {
                cell.column += count;
            }
        }
    }
    InsertLabels(first, count);
    columns_ += count;
    // New columns get an empty string in every row, so these cells exist, unlike those of inserted
    // rows.
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = first; column < first + count; ++column) {
            PutCell(row, column, QString());
        }
    }
    endInsertColumns();
    return true;
}

void SparseTableModel::RemoveColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > columns_) {
        return;
    }
    beginRemoveColumns(QModelIndex(), first, first + count - 1);
    // Erasing comes first, then the cells to the right close the gap: removing columns 1 and 2
    // from cells 0, 1 and 3 leaves 0 and 3, and 3 becomes 1. The ascending order survives.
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
    RemoveLabels(first, count);
    columns_ -= count;
    endRemoveColumns();
}

bool SparseTableModel::SortByColumn(int column, bool wholeRows)
{
    if (column < 0 || column >= columns_) {
        return false;
    }
    // Rows without a cell in this column keep their places; the others are rearranged among the
    // places they held. With rows 0, 2 and 5 filled and an order of 1, 2, 0, row 0 receives what
    // row 2 had, row 2 what row 5 had and row 5 what row 0 had.
    std::vector<int> filledRows;
    std::vector<double> values;
    for (int row = 0; row < rowCount(); ++row) {
        if (const QVariant* cell = FindCell(row, column)) {
            filledRows.push_back(row);
            values.push_back(CellValue(*cell));
        }
    }
    const std::vector<std::size_t> order = OrderOfCellValues(values);
    if (wholeRows) {
        // The rows pass through a second vector, since moving them directly would overwrite rows
        // still to be moved.
        std::vector<CellRow> moved(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            moved[i] = std::move(rows_[std::size_t(filledRows[order[i]])]);
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            rows_[std::size_t(filledRows[i])] = std::move(moved[i]);
        }
    } else {
        // Copies are taken before the first write for the same reason; the other columns stay as
        // they were.
        std::vector<QVariant> cells;
        cells.reserve(order.size());
        for (const std::size_t i : order) {
            cells.push_back(*FindCell(filledRows[i], column));
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            PutCell(filledRows[i], column, cells[i]);
        }
    }
    EmitAllChanged(wholeRows ? 0 : column, wholeRows ? columns_ - 1 : column);
    return true;
}

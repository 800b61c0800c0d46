/*
 * Presents a data set's columns as an editable table while holding only their ids, a row count and
 * the texts that are no number. Load must run before there are cells to show; after that ColumnAt
 * turns an id into a column for each use. Block operations on few cells are left to
 * CellTableModel, and small row moves are done in place. Larger changes go through MakeChange in
 * two steps: one builds new vectors from array handles gathered beforehand, the other swaps them
 * in. That second step also moves or drops the texts and emits the model's signals, so values,
 * texts_ and rows_ stay in agreement.
 */
#include "plot/data_set_table_model.h"

#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/double_array.h"
#include "plot/many_row_change.h"
#include "plot/missing_value.h"

#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <numeric>

namespace {

// Rows gone through between two looks at a change's stop.
constexpr std::size_t kRowsBetweenLooks = 4096;

// The values in the order given, `order` being a permutation of their
// positions; as long as the change is not stopped.
std::vector<double> Permuted(const std::vector<double>& values, const std::vector<std::size_t>& order,
                             const ChangeStop& stop)
{
    std::vector<double> ordered(values.size());
    // The stop is looked at for i = 0, 4096, 8192 and so on, so that the check costs little beside
    // the copying. After a stop the remaining values are zeros, and the result is fit only to be
    // thrown away.
    for (std::size_t i = 0; i < order.size() && !(i % kRowsBetweenLooks == 0 && stop.Stopped()); ++i) {
        ordered[i] = values[order[i]];
    }
    return ordered;
}

// Whether `order` leaves every position where it is.
bool IsInOrder(const std::vector<std::size_t>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] != i) {
            return false;
        }
    }
    return true;
}

// The row each row moves to when rows are put in the order given.
std::vector<int> NewRows(const std::vector<std::size_t>& order)
{
    std::vector<int> newRow(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The inverse of the order: order[i] is the old row that ends up at i. For the order {2,
        // 0, 1}, old row 2 goes to 0, row 0 to 1 and row 1 to 2, which gives {1, 2, 0}.
        newRow[order[i]] = int(i);
    }
    return newRow;
}

// The values moved when `count` are inserted (removed) at `first` in place:
// those after them; none fit without a new array for an insertion beyond
// the array's capacity.
std::int64_t ValuesMovedInPlace(const std::vector<DoubleArray>& arrays, int first, int count, bool insert)
{
    std::int64_t moved = 0;
    for (const DoubleArray& array : arrays) {
        const std::vector<double>& values = array.Values();
        // One array without room is enough to rule out the whole in-place route: the maximum
        // exceeds any limit the caller compares with.
        if (insert && values.capacity() < values.size() + std::size_t(count)) {
            return std::numeric_limits<std::int64_t>::max();
        }
        // With 10 values and first = 3, inserting 2 moves 7 values and removing 2 moves 5. An
        // array that ends before the change would give a negative number, which counts as 0.
        moved += std::max<std::int64_t>(std::int64_t(values.size()) - first - (insert ? 0 : count), 0);
    }
    return moved;
}

// The values with the block's rows missing.
std::vector<double> EmptiedValues(const std::vector<double>& values, const CellBlock& block, const ChangeStop& stop)
{
    // As many rows are put in as are taken out, so the length stays the same and the rows after
    // the block keep their places.
    return SplicedValues(values, std::size_t(block.firstRow), std::size_t(block.rows), std::size_t(block.rows),
                         kMissingValue, stop);
}

std::int64_t ValuesOf(const std::vector<DoubleArray>& arrays)
{
    // The 64-bit start value makes the whole sum 64-bit, so that many long columns do not overflow
    // an int.
    return std::accumulate(arrays.begin(), arrays.end(), std::int64_t(0),
                           [](std::int64_t sum, const DoubleArray& array) { return sum + array.size(); });
}

}  // namespace

// The model starts with no columns and no rows; Load fills it.
DataSetTableModel::DataSetTableModel(int dataSetId, QObject* parent) : CellTableModel(parent), dataSetId_(dataSetId) {}

void DataSetTableModel::Load()
{
    beginResetModel();
    columnIds_.clear();
    rows_ = 0;
    // A set that is not found and one that is no DataSet both give null here, and the table is
    // then left with no rows or columns.
    if (const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(dataSetId_))) {
        for (const DataColumn* column : set->GetColumns()) {
            columnIds_.push_back(column->GetId());
        }
        // Other columns may be shorter or longer than the first. Code that takes a row below rows_
        // to exist in a column has to check that column's size as well.
        rows_ = set->GetColumns().isEmpty() ? 0 : set->GetColumns().first()->size();
    }
    ResetLabels(int(columnIds_.size()));
    texts_.clear();
    endResetModel();
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent has none; the same holds for
    // columnCount.
    return parent.isValid() ? 0 : rows_;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIds_.size());
}

DataColumn* DataSetTableModel::ColumnAt(int column) const
{
    // Null stands for a column out of range, one with no data-set column and one whose data set or
    // column is gone, so callers have to handle it unless they have checked the block first.
    if (column < 0 || column >= columnCount() || columnIds_[std::size_t(column)] < 0) {
        return nullptr;
    }
    const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(dataSetId_));
    return set != nullptr ? set->FindColumnById(columnIds_[std::size_t(column)]) : nullptr;
}

QWidget* DataSetTableModel::ProgressParent() const
{
    // QObject is named because the item model's own parent(index) hides the function without
    // arguments. The result is null when the parent is no widget.
    return qobject_cast<QWidget*>(QObject::parent());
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
    // The text is looked for before the value, since the column holds only the missing value for
    // such a cell.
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
    // Only a non-empty text that gives no number is kept. "12" is stored as 12 with no text, while
    // "abc" is kept as text and stored as the missing value.
    if (IsTextCell(cell) && !cell.toString().isEmpty() && IsMissingValue(CellValue(cell))) {
        texts_[{row, column}] = cell.toString();
    } else {
        // A text left from an earlier edit has to go, or GetCell would go on showing it in place
        // of the new value.
        texts_.erase({row, column});
    }
    DataColumn* stored = ColumnAt(column);
    if (stored != nullptr && row < stored->size()) {
        // The handle is a copy but shares the column's array, so writing through it changes the
        // column itself. The row must not be negative; only the upper end is checked.
        DoubleArray values = stored->Values();
        values[row] = CellValue(cell);
    }
}

ColumnCells DataSetTableModel::CopyColumnCells(int column, int first, int count) const
{
    const DataColumn* stored = ColumnAt(column);
    // The direct copy below does no range checks of its own, so a range not wholly inside the
    // column is left to the base class.
    if (stored == nullptr || first < 0 || count < 0 || first + count > stored->size()) {
        return CellTableModel::CopyColumnCells(column, first, count);
    }
    ColumnCells cells;
    const std::vector<double>& values = stored->Values().Values();
    cells.values.assign(values.begin() + first, values.begin() + first + count);
    cells.texts = TextsOf(column, first, count);
    return cells;
}

std::map<int, QString> DataSetTableModel::TextsOf(int column, int first, int count) const
{
    std::map<int, QString> texts;
    // Keys are ordered by row and then column, so the texts of the wanted rows lie together, mixed
    // with those of other columns. The walk starts at the first possible key and ends at the first
    // row past the range.
    for (auto text = texts_.lower_bound({first, column}); text != texts_.end() && text->first.first < first + count;
         ++text) {
        if (text->first.second == column) {
            // Rows are counted from the start of the range: with first = 5, a text in row 6 gets
            // the key 1.
            texts.emplace(text->first.first - first, text->second);
        }
    }
    return texts;
}

bool DataSetTableModel::IsBlockWithinBoundColumns(const CellBlock& block) const
{
    if (block.firstRow < 0 || block.rows < 0 || block.firstRow + block.rows > rows_) {
        return false;
    }
    for (int column = block.firstColumn; column < block.firstColumn + block.columns; ++column) {
        const DataColumn* stored = ColumnAt(column);
        // A column of another length than the table's sends the block to the base class. This is
        // what lets the block copies and pastes use row numbers as array positions without
        // checking each one.
        if (stored == nullptr || stored->size() != rows_) {
            return false;
        }
    }
    return true;
}

bool DataSetTableModel::IsManyBoundCells(const CellBlock& block) const
{
    // The product is taken in 64 bits, as rows times columns can exceed an int. The cheap
    // comparison comes first, so small blocks skip the column lookups.
    return std::int64_t(block.rows) * block.columns > kValuesChangedAtOnce && IsBlockWithinBoundColumns(block);
}

std::vector<ColumnCells> DataSetTableModel::TextsOfBlock(const CellBlock& block,
                                                        std::vector<DoubleArray>* sources) const
{
    std::vector<ColumnCells> columns(std::size_t(block.columns));
    for (int j = 0; j < block.columns; ++j) {
        // ColumnAt is used without a null check, so IsManyBoundCells must have accepted the block.
        // Taking the handles here means the copying itself needs no lookup in the registry.
        sources->push_back(ColumnAt(block.firstColumn + j)->Values());
        columns[std::size_t(j)].texts = TextsOf(block.firstColumn + j, block.firstRow, block.rows);
    }
    return columns;
}

void DataSetTableModel::CopyBlockValues(const CellBlock& block, const std::vector<DoubleArray>& sources,
                                        std::vector<ColumnCells>& columns, const ChangeStop& stop)
{
    for (std::size_t j = 0; j < columns.size(); ++j) {
        // The range lies inside the array because the block was found to be within columns as long
        // as the table.
        const double* from = sources[j].Values().data() + block.firstRow;
        columns[j].values.resize(std::size_t(block.rows));
        CopyValues(from, from + block.rows, columns[j].values.data(), stop);
    }
}

std::optional<std::vector<ColumnCells>> DataSetTableModel::CopyBlock(const CellBlock& block) const
{
    if (!IsManyBoundCells(block)) {
        return CellTableModel::CopyBlock(block);
    }
    std::vector<DoubleArray> sources;
    std::vector<ColumnCells> columns = TextsOfBlock(block, &sources);
    const std::int64_t values = std::int64_t(block.rows) * block.columns;
    // The store step is empty, since a copy changes nothing in the table; only the work of making
    // it is wanted.
    const bool copied = MakeChange(
        ProgressParent(), QStringLiteral("Copying the table's cells"), values,
        [&](const ChangeStop& stop) { CopyBlockValues(block, sources, columns, stop); }, [] {});
    // A partly filled copy is dropped, so the caller gets either the whole block or nothing.
    if (!copied) {
        return std::nullopt;
    }
    return columns;
}

std::optional<std::vector<ColumnCells>> DataSetTableModel::CutBlock(const CellBlock& block)
{
    if (!IsManyBoundCells(block)) {
        return CellTableModel::CutBlock(block);
    }
    std::vector<DoubleArray> sources;
    std::vector<ColumnCells> columns = TextsOfBlock(block, &sources);
    std::vector<DoubleArray> arrays = DistinctArrays(block.firstColumn, block.columns);
    std::vector<std::vector<double>> made(arrays.size());
    // Emptying rebuilds whole arrays, not just the block. Cutting 100,000 rows of 2 columns with
    // 1,000,000 values each, in separate arrays, handles 200,000 + 2,000,000 values.
    const std::int64_t values = std::int64_t(block.rows) * block.columns + ValuesOf(arrays);
    const bool cut = MakeChange(
        ProgressParent(), QStringLiteral("Cutting the table's cells"), values,
        [&](const ChangeStop& stop) {
            // The cells are copied in the make step because the sources share the arrays that
            // SwapIn changes; read after the swap, they would give the emptied values.
            CopyBlockValues(block, sources, columns, stop);
            for (std::size_t i = 0; i < arrays.size(); ++i) {
                made[i] = EmptiedValues(arrays[i].Values(), block, stop);
            }
        },
        [&] {
            SwapIn(arrays, made);
            AnnounceEmptied(block);
        });
    if (!cut) {
        return std::nullopt;
    }
    return columns;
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
    // The old texts go before the new ones are put in; the other way round, this would remove the
    // texts just pasted.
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
        // Both ends are held to the column's length. With 10 values, first = 8 and count = 5, rows
        // 8 and 9 are filled; with first = 12 the range is empty.
        const auto end = std::min<std::size_t>(std::size_t(first + count), values.size());
        std::fill(values.begin() + std::min<std::size_t>(std::size_t(first), end), values.begin() + end,
                  kMissingValue);
    }
    // Done even without a data-set column, since texts can be kept for a table column that has
    // none.
    RemoveTexts(column, first, count);
}

void DataSetTableModel::RemoveTexts(int column, int first, int count)
{
    for (auto text = texts_.lower_bound({first, column}); text != texts_.end() && text->first.first < first + count;) {
        // erase returns the entry after the removed one, so the walk goes on without using an
        // iterator that is no longer valid.
        text = text->first.second == column ? texts_.erase(text) : std::next(text);
    }
}

bool DataSetTableModel::StoreEditedCell(int row, int column, const QVariant& cell)
{
    // Read before PutCell, which overwrites the value in place.
    const double before = StoredValue(row, column);
    PutCell(row, column, cell);
    return StoredValue(row, column) != before;
}

std::vector<DoubleArray> DataSetTableModel::DistinctArrays(int first, int count) const
{
    std::vector<DoubleArray> arrays;
    // A negative count means up to the last column. Of 4 columns, first = 2 and count = 3 give
    // columns 2 and 3.
    const int end = count < 0 ? columnCount() : std::min(first + count, columnCount());
    for (int column = std::max(first, 0); column < end; ++column) {
        if (const DataColumn* stored = ColumnAt(column)) {
            const DoubleArray values = stored->Values();
            // Two columns can share one array. Were it listed twice, an in-place insertion would
            // add the rows to it twice, and a second swap would work against the first.
            const bool seen = std::any_of(arrays.begin(), arrays.end(),
                                          [&values](const DoubleArray& array) { return array.SharesWith(values); });
            if (!seen) {
                arrays.push_back(values);
            }
        }
    }
    return arrays;
}

bool DataSetTableModel::ChangeArrays(const QString& label, std::int64_t values, const std::vector<DoubleArray>& arrays,
                                     const ArrayMaker& make, const ArraysStore& store)
{
    std::vector<std::vector<double>> made(arrays.size());
    return MakeChange(
        ProgressParent(), label, values,
        [&](const ChangeStop& stop) {
            // A stop leaves the remaining vectors empty, which does no harm because the store step
            // runs only when all are made.
            for (std::size_t i = 0; i < arrays.size() && !stop.Stopped(); ++i) {
                made[i] = make(i, arrays[i].Values(), stop);
            }
        },
        [&] { store(made); });
}

void DataSetTableModel::SwapIn(std::vector<DoubleArray>& arrays, std::vector<std::vector<double>>& made)
{
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        // Afterwards `made` holds the old values, which the line after the loop hands over to be
        // freed. Callers can't use `made` again, and made[i] has to belong to arrays[i].
        arrays[i].Values().swap(made[i]);
    }
    LetGoOffWindowThread(std::move(made));
}

void DataSetTableModel::MoveTexts(const std::function<bool(int& row, int& column)>& move)
{
    // The texts go into a new map because a moved key may meet one that has not moved yet: when a
    // row is inserted above, the text of row 1 takes the key that row 2 still holds.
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

std::vector<int> DataSetTableModel::RowsOfExtremes(int column) const
{
    const DataColumn* stored = ColumnAt(column);
    if (stored == nullptr) {
        return {};
    }
    const DoubleArray array = stored->Values();
    const std::vector<double>& values = array.Values();
    // Values past the table's last row are left out, so every position returned is a row of the
    // table.
    return PositionsOfExtremes(std::span(values).first(std::min(values.size(), std::size_t(rows_))));
}

bool DataSetTableModel::InsertRows(int first, int count)
{
    // first may equal rows_, which adds the rows at the end.
    if (count <= 0 || first < 0 || first > rows_) {
        return false;
    }
    std::vector<DoubleArray> arrays = DistinctArrays();
    // Both routes store their values through this wrapper. Qt requires the rows to change between
    // the begin and end calls, and as it runs only when values are stored, a cancelled insertion
    // announces nothing.
    const auto inserted = [&](const std::function<void()>& store) {
        beginInsertRows(QModelIndex(), first, first + count - 1);
        store();
        rows_ += count;
        MoveTexts([first, count](int& row, int&) {
            // With 2 rows inserted at 3, a text in row 5 moves to row 7 and one in row 2 stays.
            row += row >= first ? count : 0;
            return true;
        });
        endInsertRows();
    };
    if (ValuesMovedInPlace(arrays, first, count, true) <= kValuesChangedAtOnce) {
        inserted([&] {
            for (DoubleArray& array : arrays) {
                std::vector<double>& values = array.Values();
                // An array that ends before `first` gets the new values at its end, as an iterator
                // past the end would not be valid.
                const auto at = values.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(values.size()));
                values.insert(at, std::size_t(count), kMissingValue);
            }
        });
        return true;
    }
    return ChangeArrays(
        QStringLiteral("Inserting rows"), ValuesOf(arrays), arrays,
        [first, count](std::size_t, const std::vector<double>& values, const ChangeStop& stop) {
            return SplicedValues(values, std::size_t(first), 0, std::size_t(count), kMissingValue, stop);
        },
        [&](std::vector<std::vector<double>>& made) { inserted([&] { SwapIn(arrays, made); }); });
}

bool DataSetTableModel::RemoveRows(int first, int count)
{
    // Unlike in InsertRows, the whole range has to exist already.
    if (count <= 0 || first < 0 || first + count > rows_) {
        return false;
    }
    std::vector<DoubleArray> arrays = DistinctArrays();
    const auto removed = [&](const std::function<void()>& store) {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        store();
        rows_ -= count;
        MoveTexts([first, count](int& row, int&) {
            // With 2 rows removed at 3, the texts of rows 3 and 4 go and a text in row 5 moves to
            // row 3.
            if (row >= first && row < first + count) {
                return false;
            }
            row -= row >= first + count ? count : 0;
            return true;
        });
        endRemoveRows();
    };
    if (ValuesMovedInPlace(arrays, first, count, false) <= kValuesChangedAtOnce) {
        removed([&] {
            for (DoubleArray& array : arrays) {
                std::vector<double>& values = array.Values();
                const auto size = std::ptrdiff_t(values.size());
                // Both ends are held to the array's size, so a shorter array loses only those of
                // the rows that it has.
                values.erase(values.begin() + std::min<std::ptrdiff_t>(first, size),
                             values.begin() + std::min<std::ptrdiff_t>(first + count, size));
            }
        });
        return true;
    }
    return ChangeArrays(
        QStringLiteral("Deleting rows"), ValuesOf(arrays), arrays,
        [first, count](std::size_t, const std::vector<double>& values, const ChangeStop& stop) {
            return SplicedValues(values, std::size_t(first), std::size_t(count), 0, kMissingValue, stop);
        },
        [&](std::vector<std::vector<double>>& made) { removed([&] { SwapIn(arrays, made); }); });
}

bool DataSetTableModel::InsertColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first > columnCount()) {
        return false;
    }
    auto* set = dynamic_cast<DataSet*>(FindDataSetById(dataSetId_));
    if (set == nullptr || first > set->GetColumns().size()) {
        // No data-set column to make: the table's own columns only.
        InsertTableColumns(first, std::vector<int>(std::size_t(count), -1));
        return true;
    }
    std::vector<std::vector<double>> made;
    // Only the filling of the vectors belongs to the make step. The data set and the table are
    // changed in the store step, so a cancelled insertion leaves no column behind.
    return MakeChange(
        ProgressParent(), QStringLiteral("Inserting columns"), std::int64_t(rows_) * count,
        [&](const ChangeStop& stop) { made = MissingValueColumns(count, std::size_t(rows_), stop); },
        [&] {
            std::vector<int> ids;
            for (int i = 0; i < count; ++i) {
                auto* column = new DataColumn(DoubleArray(std::move(made[std::size_t(i)])), QString());
                set->InsertColumn(first + i, column);
                ids.push_back(column->GetId());
            }
            // The table's columns come last, when the ids they are bound to are known.
            InsertTableColumns(first, ids);
        });
}

void DataSetTableModel::InsertTableColumns(int first, const std::vector<int>& columnIds)
{
    const int count = int(columnIds.size());
    beginInsertColumns(QModelIndex(), first, first + count - 1);
    // One id goes in for each table column, so that columnIds_ stays as long as the table is wide;
    // columnCount is read from it.
    columnIds_.insert(columnIds_.begin() + first, columnIds.begin(), columnIds.end());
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
    // Only the table's link to the columns is cut here; the data set still holds them.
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

bool DataSetTableModel::SortByColumn(int column, bool wholeRows)
{
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    // A kept text is no number: its row sorts as the missing value it
    // stores, as does a row the column does not reach.
    const DataColumn* sorted = ColumnAt(column);
    // A column with no data-set column gives an empty array, and every row then has the missing
    // value as its key.
    const DoubleArray keys = sorted != nullptr ? sorted->Values() : DoubleArray();
    std::vector<DoubleArray> arrays;
    // For whole rows each distinct array is put in the new order; otherwise only the sorted
    // column's, or none when the column is unbound and just its texts can move.
    if (wholeRows) {
        arrays = DistinctArrays();
    } else if (sorted != nullptr) {
        arrays.push_back(keys);
    }
    // A column of other length than the table's is no row of it.
    const auto notARow = [this](const DoubleArray& array) { return array.size() != rows_; };
    arrays.erase(std::remove_if(arrays.begin(), arrays.end(), notARow), arrays.end());
    const bool movesTexts = !texts_.empty();
    // These are set by the make step and read by the store step, so they live outside both;
    // `moves` also decides the result.
    bool moves = false;
    std::vector<int> newRow;
    std::vector<std::vector<double>> made(arrays.size());
    // Working out the order counts as one more column: 1,000,000 rows and 3 arrays make 4,000,000
    // values.
    const std::int64_t values = std::int64_t(rows_) * (1 + std::int64_t(arrays.size()));
    const auto sort = [&](const ChangeStop& stop) {
        // The keys are exactly as many as the table's rows: a shorter column is filled up with
        // missing values and a longer one is cut, so the order always speaks of table rows.
        std::vector<double> rowKeys(std::size_t(rows_), kMissingValue);
        const std::vector<double>& stored = keys.Values();
        CopyValues(stored.data(), stored.data() + std::min(stored.size(), rowKeys.size()), rowKeys.data(), stop);
        const std::vector<std::size_t> order = OrderOfCellValues(rowKeys, &stop);
        // Rows in order already are no change.
        moves = order.size() == rowKeys.size() && !IsInOrder(order);
        for (std::size_t i = 0; moves && i < arrays.size(); ++i) {
            made[i] = Permuted(arrays[i].Values(), order, stop);
        }
        if (moves && movesTexts) {
            newRow = NewRows(order);
        }
    };
    const auto store = [&] {
        if (!moves) {
            return;
        }
        SwapIn(arrays, made);
        if (movesTexts) {
            MoveTexts([&](int& row, int& textColumn) {
                // Sorting one column alone leaves the texts of the other columns in their rows,
                // just as their values stay.
                if (wholeRows || textColumn == column) {
                    row = newRow[std::size_t(row)];
                }
                return true;
            });
        }
        EmitAllChanged(wholeRows ? 0 : column, wholeRows ? columnCount() - 1 : column);
    };
    // The change can succeed without a row having moved, so `moves` is needed for the result to
    // mean that something changed.
    return MakeChange(ProgressParent(), QStringLiteral("Sorting"), values, sort, store) && moves;
}

ColumnFill DataSetTableModel::FillColumn(int column, const RowValue& value)
{
    DataColumn* target = ColumnAt(column);
    if (target == nullptr) {
        return CellTableModel::FillColumn(column, value);
    }
    // The values of every column as they stand, which the rows read.
    std::vector<DoubleArray> read;
    for (int c = 0; c < columnCount(); ++c) {
        const DataColumn* stored = ColumnAt(c);
        // An unbound column still takes a place with an empty array, so that the position in
        // `read` is the table column's number.
        read.push_back(stored != nullptr ? stored->Values() : DoubleArray());
    }
    const RowCellReader reader = [&read](int row, int c) {
        const std::vector<double>& values = read[std::size_t(c)].Values();
        const double number = std::size_t(row) < values.size() ? values[std::size_t(row)] : kMissingValue;
        // A formula reads a missing value, or a row its column does not reach, as 0.
        return IsMissingValue(number) ? 0.0 : number;
    };
    DoubleArray targetValues = target->Values();
    const std::vector<double>& before = targetValues.Values();
    // Rows past the end of the column are not filled, and values past the table's last row are
    // kept as they are.
    const std::size_t rows = std::min(std::size_t(rows_), before.size());
    std::vector<std::vector<double>> made(1);
    std::vector<double>& filled = made.front();
    std::size_t filledRows = 0;
    const auto fill = [&](const ChangeStop& stop) {
        filled.resize(before.size());
        for (; filledRows < rows; ++filledRows) {
            // `value` gives false when it has no result for the row, and filling ends there. New
            // values go to a separate vector, so a formula that reads its own column sees the old
            // values throughout.
            if ((filledRows % kRowsBetweenLooks == 0 && stop.Stopped()) ||
                !value(int(filledRows), reader, &filled[filledRows])) {
                break;
            }
        }
        // Everything from the row that failed keeps its old value, including whatever `value` may
        // have written for that row. In a column of 10 that fails at row 6, rows 0 to 5 are new
        // and 6 to 9 old.
        CopyValues(before.data() + filledRows, before.data() + before.size(), filled.data() + filledRows, stop);
    };
    const auto store = [&] {
        std::vector<DoubleArray> filledArrays{targetValues};
        SwapIn(filledArrays, made);
        RemoveTexts(column, 0, int(filledRows));
        // Without this check, a failure at row 0 would announce a range ending at row -1.
        if (filledRows > 0) {
            emit dataChanged(index(0, column), index(int(filledRows) - 1, column), {Qt::DisplayRole, Qt::EditRole});
        }
    };
    if (!MakeChange(ProgressParent(), QStringLiteral("Setting the column's data"), std::int64_t(rows), fill, store)) {
        return ColumnFill::Cancelled;
    }
    // After a failure the rows filled so far stay stored; only a cancelled change leaves the
    // column untouched.
    return filledRows == rows ? ColumnFill::Filled : ColumnFill::Failed;
}

bool DataSetTableModel::ClearBlock(const CellBlock& block)
{
    if (!IsManyBoundCells(block)) {
        return CellTableModel::ClearBlock(block);
    }
    // The block may be small beside its columns, but whole arrays are rebuilt, so the amount of
    // work is that of all their values.
    std::vector<DoubleArray> arrays = DistinctArrays(block.firstColumn, block.columns);
    return ChangeArrays(
        QStringLiteral("Cutting the table's cells"), ValuesOf(arrays), arrays,
        [&block](std::size_t, const std::vector<double>& values, const ChangeStop& stop) {
            return EmptiedValues(values, block, stop);
        },
        [&](std::vector<std::vector<double>>& made) {
            SwapIn(arrays, made);
            AnnounceEmptied(block);
        });
}

void DataSetTableModel::AnnounceEmptied(const CellBlock& block)
{
    for (int column = block.firstColumn; column < block.firstColumn + block.columns; ++column) {
        // The texts go before the signal, since a view that reads the cells in answer to it would
        // still find them.
        RemoveTexts(column, block.firstRow, block.rows);
        emit dataChanged(index(block.firstRow, column), index(block.firstRow + block.rows - 1, column),
                         {Qt::DisplayRole, Qt::EditRole});
    }
}

bool DataSetTableModel::PasteBlock(int firstColumn, int first, const std::vector<ColumnCells>& columns)
{
    // Rows that would fall past the table's end are cut off: 10 rows pasted at row 95 of 100 give
    // 5. A start beyond the end makes the count negative, and the block then fails the check
    // below.
    const int count = columns.empty() ? 0 : std::min(columns.front().size(), rows_ - first);
    const bool sameRows = std::all_of(columns.begin(), columns.end(), [&columns](const ColumnCells& cells) {
        return cells.size() == columns.front().size();
    });
    const CellBlock block{first, count, firstColumn, int(columns.size())};
    if (!sameRows || !IsManyBoundCells(block)) {
        return CellTableModel::PasteBlock(firstColumn, first, columns);
    }
    std::vector<DoubleArray> arrays = DistinctArrays(firstColumn, block.columns);
    // The columns pasted into each array, in the order they are pasted.
    std::vector<std::vector<std::size_t>> pasted(arrays.size());
    for (std::size_t j = 0; j < columns.size(); ++j) {
        // Not null, because IsManyBoundCells has found every column of the block bound.
        const DoubleArray values = ColumnAt(firstColumn + int(j))->Values();
        for (std::size_t i = 0; i < arrays.size(); ++i) {
            if (arrays[i].SharesWith(values)) {
                pasted[i].push_back(j);
            }
        }
    }
    return ChangeArrays(
        QStringLiteral("Pasting the table's cells"), ValuesOf(arrays), arrays,
        [&](std::size_t i, const std::vector<double>& values, const ChangeStop& stop) {
            // The new array starts as a full copy, so the rows around the pasted ones keep their
            // values.
            std::vector<double> with(values.size());
            CopyValues(values.data(), values.data() + values.size(), with.data(), stop);
            // Where table columns share an array, the later one overwrites the earlier, as it
            // would if they were pasted one after another.
            for (const std::size_t j : pasted[i]) {
                const double* from = columns[j].values.data();
                CopyValues(from, from + count, with.data() + first, stop);
            }
            return with;
        },
        [&](std::vector<std::vector<double>>& made) {
            SwapIn(arrays, made);
            AnnouncePasted(firstColumn, first, count, columns);
        });
}

void DataSetTableModel::AnnouncePasted(int firstColumn, int first, int count, const std::vector<ColumnCells>& columns)
{
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const int column = firstColumn + int(j);
        // Runs after SwapIn, because PutCell below writes into the live columns. The old texts go
        // first so that only pasted ones remain.
        RemoveTexts(column, first, count);
        // Texts are numbered from the first pasted row, so lower_bound(count) ends the walk before
        // rows that were cut off: with a count of 5, only keys 0 to 4 are put in.
        for (auto text = columns[j].texts.begin(); text != columns[j].texts.lower_bound(count); ++text) {
            // What PutCell makes of a text: a number is stored as its double.
            PutCell(first + text->first, column, text->second);
        }
        emit dataChanged(index(first, column), index(first + count - 1, column), {Qt::DisplayRole, Qt::EditRole});
    }
}

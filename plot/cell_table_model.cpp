/*
 * Turns cells between QVariants, texts and doubles, and carries out a table model's editing,
 * filling, copying, pasting and clearing for whatever store a derived model keeps. Reads go
 * through GetCell, and stores come down to PutCell or to PutColumnCells and PutEmptyCells, which
 * call it unless overridden. None of these stores announces anything here: the public methods keep
 * the range within the table, store, and emit dataChanged afterwards, so that views read the new
 * cells. The column labels are a list beside the cells that has to be kept in step with the column
 * count.
 */
#include "plot/cell_table_model.h"

#include "plot/many_row_change.h"
#include "plot/missing_value.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

// Comparisons of a sort between two looks at its stop.
constexpr std::uint32_t kComparisonsBetweenLooks = 1 << 16;

// The shortest text that reads back to the same double.
QString CellEditText(const QVariant& cell)
{
    if (IsTextCell(cell)) {
        return cell.toString();
    }
    const double value = cell.toDouble();
    return IsMissingValue(value) ? QString() : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

bool IsTextCell(const QVariant& cell)
{
    // An invalid QVariant counts as a text too, and its toString() is empty, so callers show a
    // place without a cell as an empty text. Code that must tell the two apart asks isValid().
    return cell.typeId() != QMetaType::Double;
}

QString CellDisplayText(const QVariant& cell)
{
    if (IsTextCell(cell)) {
        return cell.toString();
    }
    const double value = cell.toDouble();
    return IsMissingValue(value) ? QString() : QString::number(value, 'g', 6);
}

double CellValue(const QVariant& cell)
{
    if (!IsTextCell(cell)) {
        return cell.toDouble();
    }
    bool ok = false;
    const double value = cell.toString().toDouble(&ok);
    // The whole text has to be a number: "12" gives 12, while "12 kg" and an empty text give the
    // missing value.
    return ok ? value : kMissingValue;
}

QVariant CellFromText(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant(text);
}

std::vector<std::size_t> OrderOfCellValues(const std::vector<double>& values, const ChangeStop* stop)
{
    // Thrown out of the sort when its stop is set.
    struct Stopped {};
    // Not-a-number compares false with everything, which would break the strict weak ordering
    // std::stable_sort requires. As the missing value it gets a definite place, equal to the
    // missing cells.
    const auto key = [&values](std::size_t i) { return std::isnan(values[i]) ? kMissingValue : values[i]; };
    std::vector<std::size_t> order(values.size());
    // Positions are sorted rather than values, so the caller can move other cells by the same
    // order: {3, 7, 1} gives {2, 0, 1}.
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::uint32_t comparisons = 0;
    const auto less = [&](std::size_t a, std::size_t b) {
        // The stop is looked at once in 65536 comparisons, to keep the comparison cheap. The
        // counter may wrap around, since its range is a multiple of that step.
        if (stop != nullptr && ++comparisons % kComparisonsBetweenLooks == 0 && stop->Stopped()) {
            // An exception is the way out of a running std::stable_sort. It may leave the order
            // half done, so the catch returns an empty one; empty input gives an empty result as
            // well.
            throw Stopped{};
        }
        return key(a) < key(b);
    };
    try {
        std::stable_sort(order.begin(), order.end(), less);
    } catch (const Stopped&) {
        return {};
    }
    return order;
}

std::vector<int> PositionsOfExtremes(std::span<const double> values)
{
    // One look at each value, kept in locals: ten million values take
    // milliseconds. Not-a-number fails every comparison; the missing value
    // is no smaller than the start of `low` and never below kMissingValue.
    double low = kMissingValue;
    double high = -std::numeric_limits<double>::infinity();
    int lowAt = -1;
    int highAt = -1;
    for (int i = 0; i < int(values.size()); ++i) {
        const double value = values[i];
        // Strict comparisons keep the first of equal values: {5, NaN, 2, 5} gives the positions
        // {2, 0}.
        if (value < low) {
            low = value;
            lowAt = i;
        }
        // The second test keeps the missing value out of the maximum, which it would otherwise win
        // over ordinary numbers.
        if (value > high && value < kMissingValue) {
            high = value;
            highAt = i;
        }
    }
    if (lowAt < 0) {
        return {};
    }
    return {lowAt, highAt};
}

CellTableModel::CellTableModel(QObject* parent) : QAbstractTableModel(parent) {}

std::vector<int> CellTableModel::RowsOfExtremes(int column) const
{
    std::vector<double> values(std::size_t(std::max(0, rowCount())));
    for (int row = 0; row < int(values.size()); ++row) {
        const QVariant cell = GetCell(row, column);
        // Unlike CellValue, this leaves out a text cell even when its text reads as a number; only
        // cells holding a double compete.
        values[row] = IsTextCell(cell) ? kMissingValue : cell.toDouble();
    }
    return PositionsOfExtremes(values);
}

QVariant CellTableModel::data(const QModelIndex& index, int role) const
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

bool CellTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount() || index.column() >= columnCount()) {
        return false;
    }
    // The typed text goes through CellFromText, so "1.50" is stored as the double 1.5 and "abc" as
    // a text. The result decides only about CellEdited; dataChanged goes out either way.
    const bool announce = StoreEditedCell(index.row(), index.column(), CellFromText(value.toString()));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    if (announce) {
        emit CellEdited(index.row(), index.column());
    }
    return true;
}

bool CellTableModel::StoreEditedCell(int row, int column, const QVariant& cell)
{
    PutCell(row, column, cell);
    return true;
}

Qt::ItemFlags CellTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    // value() gives an empty label for a section outside the list instead of failing.
    return orientation == Qt::Horizontal ? QVariant(labels_.value(section)) : QVariant(section + 1);
}

void CellTableModel::SetCell(int row, int column, const QVariant& cell)
{
    // PutCell expects a place within the table, so anything outside is dropped here without a
    // signal.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return;
    }
    PutCell(row, column, cell);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

ColumnFill CellTableModel::FillColumn(int column, const RowValue& value)
{
    if (column < 0 || column >= columnCount()) {
        return ColumnFill::Filled;
    }
    const RowCellReader reader = [this](int row, int readColumn) {
        const double number = CellValue(GetCell(row, readColumn));
        return IsMissingValue(number) ? 0.0 : number;
    };
    // The results are gathered before any is stored, so the reader sees the old numbers
    // throughout. If each row adds the cell above to its own, {1, 2, 3} becomes {1, 3, 5}; storing
    // along the way would make the last one 6.
    std::vector<double> values;
    values.reserve(std::size_t(rowCount()));
    ColumnFill fill = ColumnFill::Filled;
    for (int row = 0; row < rowCount(); ++row) {
        double rowValue = 0.0;
        if (!value(row, reader, &rowValue)) {
            fill = ColumnFill::Failed;
            break;
        }
        values.push_back(rowValue);
    }
    // After a failure this still stores the rows before it: a failure at row 3 stores rows 0 to 2.
    for (std::size_t row = 0; row < values.size(); ++row) {
        PutCell(int(row), column, values[row]);
    }
    // With no value stored the last row would be -1, which makes no valid index to announce.
    if (!values.empty()) {
        emit dataChanged(index(0, column), index(int(values.size()) - 1, column), {Qt::DisplayRole, Qt::EditRole});
    }
    return fill;
}

ColumnCells CellTableModel::CopyColumnCells(int column, int first, int count) const
{
    ColumnCells cells;
    cells.values.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const QVariant cell = GetCell(first + i, column);
        cells.values.push_back(CellValue(cell));
        // Each row gets a number in values, and rows without a double also get a text, keyed by
        // the offset from first and not by the table row. The cells 1.5, "abc" and none give the
        // texts {1: "abc", 2: ""}.
        if (!cell.isValid() || IsTextCell(cell)) {
            cells.texts.emplace(i, cell.toString());
        }
    }
    return cells;
}

std::optional<std::vector<ColumnCells>> CellTableModel::CopyBlock(const CellBlock& block) const
{
    // Nothing is cancelled here, so the result always holds a value; the optional serves models
    // that override this. The block is not clipped, so GetCell is asked for every place in it.
    std::vector<ColumnCells> columns;
    for (int j = 0; j < block.columns; ++j) {
        columns.push_back(CopyColumnCells(block.firstColumn + j, block.firstRow, block.rows));
    }
    return columns;
}

bool CellTableModel::PasteBlock(int firstColumn, int first, const std::vector<ColumnCells>& columns)
{
    for (int j = 0; j < int(columns.size()); ++j) {
        const int column = firstColumn + j;
        const ColumnCells& cells = columns[std::size_t(j)];
        // Cells past the last row are cut off: 5 cells put at row 8 of a table of 10 leave 2. A
        // start at or past the end gives zero or less, and the column is skipped.
        const int rows = std::min(cells.size(), rowCount() - first);
        // A column outside the table is passed over on its own; the others are still pasted.
        if (column < 0 || column >= columnCount() || first < 0 || rows <= 0) {
            continue;
        }
        PutColumnCells(column, first, rows < cells.size() ? RowsOf(cells, rows) : cells);
        emit dataChanged(index(first, column), index(first + rows - 1, column), {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

ColumnCells CellTableModel::RowsOf(const ColumnCells& cells, int rows)
{
    ColumnCells within;
    within.values.assign(cells.values.begin(), cells.values.begin() + rows);
    // The texts are ordered by row offset, so lower_bound(rows) ends the copy before the first
    // offset that is cut off. The caller must not ask for more rows than cells holds.
    within.texts.insert(cells.texts.begin(), cells.texts.lower_bound(rows));
    return within;
}

void CellTableModel::PutColumnCells(int column, int first, const ColumnCells& cells)
{
    for (int i = 0; i < cells.size(); ++i) {
        PutCell(first + i, column, cells.Cell(i));
    }
}

bool CellTableModel::ClearBlock(const CellBlock& block)
{
    for (int column = block.firstColumn; column < block.firstColumn + block.columns; ++column) {
        // Clipped as in PasteBlock, so that PutEmptyCells gets only rows within the table.
        const int rows = std::min(block.rows, rowCount() - block.firstRow);
        if (column < 0 || column >= columnCount() || block.firstRow < 0 || rows <= 0) {
            continue;
        }
        PutEmptyCells(column, block.firstRow, rows);
        emit dataChanged(index(block.firstRow, column), index(block.firstRow + rows - 1, column),
                         {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

std::optional<std::vector<ColumnCells>> CellTableModel::CutBlock(const CellBlock& block)
{
    std::optional<std::vector<ColumnCells>> cells = CopyBlock(block);
    // The copy has to come before the clearing. If the clearing is cancelled the copy is dropped,
    // so the caller never holds as cut any cells that are still in the table.
    if (!cells || !ClearBlock(block)) {
        return std::nullopt;
    }
    return cells;
}

void CellTableModel::PutEmptyCells(int column, int first, int count)
{
    for (int row = first; row < first + count; ++row) {
        // An empty text is itself a cell, so putting one where there is none would create it.
        if (HasCell(row, column)) {
            PutCell(row, column, QString());
        }
    }
}

void CellTableModel::SetHeaderLabel(int column, const QString& label)
{
    if (column < 0 || column >= columnCount()) {
        return;
    }
    // The list must hold an entry for each column, which derived models ensure by calling
    // ResetLabels, InsertLabels and RemoveLabels as their columns change.
    labels_[column] = label;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CellTableModel::InsertLabels(int first, int count)
{
    for (int i = 0; i < count; ++i) {
        // Inserting at the same place each time is fine because the new labels are all empty;
        // first may be at most the present number of labels.
        labels_.insert(first, QString());
    }
}

void CellTableModel::EmitAllChanged(int firstColumn, int lastColumn)
{
    // An empty table or an empty run of columns has no valid corner indexes, so nothing is
    // emitted.
    if (rowCount() > 0 && lastColumn >= firstColumn) {
        emit dataChanged(index(0, firstColumn), index(rowCount() - 1, lastColumn), {Qt::DisplayRole, Qt::EditRole});
    }
}

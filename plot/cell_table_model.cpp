#include "plot/cell_table_model.h"

#include "plot/missing_value.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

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
    return ok ? value : kMissingValue;
}

QVariant CellFromText(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant(text);
}

std::vector<std::size_t> OrderOfCellValues(const std::vector<double>& values)
{
    const auto key = [&values](std::size_t i) { return std::isnan(values[i]) ? kMissingValue : values[i]; };
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
    return order;
}

CellTableModel::CellTableModel(QObject* parent) : QAbstractTableModel(parent) {}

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
    return orientation == Qt::Horizontal ? QVariant(labels_.value(section)) : QVariant(section + 1);
}

void CellTableModel::SetCell(int row, int column, const QVariant& cell)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return;
    }
    PutCell(row, column, cell);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void CellTableModel::SetColumnValues(int column, const std::vector<double>& values)
{
    if (column < 0 || column >= columnCount()) {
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

void CellTableModel::EmptyColumn(int column)
{
    if (column < 0 || column >= columnCount()) {
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        PutCell(row, column, QString());
    }
    EmitAllChanged(column, column);
}

ColumnCells CellTableModel::CopyColumnCells(int column, int first, int count) const
{
    ColumnCells cells;
    cells.values.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const QVariant cell = GetCell(first + i, column);
        cells.values.push_back(CellValue(cell));
        if (!cell.isValid() || IsTextCell(cell)) {
            cells.texts.emplace(i, cell.toString());
        }
    }
    return cells;
}

void CellTableModel::PasteColumnCells(int column, int first, const ColumnCells& cells)
{
    if (column < 0 || column >= columnCount() || first < 0 || first >= rowCount()) {
        return;
    }
    const int rows = std::min(cells.size(), rowCount() - first);
    if (rows <= 0) {
        return;
    }
    ColumnCells within;
    const ColumnCells* put = &cells;
    if (rows < cells.size()) {
        within.values.assign(cells.values.begin(), cells.values.begin() + rows);
        within.texts.insert(cells.texts.begin(), cells.texts.lower_bound(rows));
        put = &within;
    }
    PutColumnCells(column, first, *put);
    emit dataChanged(index(first, column), index(first + rows - 1, column), {Qt::DisplayRole, Qt::EditRole});
}

void CellTableModel::PutColumnCells(int column, int first, const ColumnCells& cells)
{
    for (int i = 0; i < cells.size(); ++i) {
        PutCell(first + i, column, cells.Cell(i));
    }
}

void CellTableModel::ClearColumnCells(int column, int first, int count)
{
    if (column < 0 || column >= columnCount() || first < 0 || first >= rowCount()) {
        return;
    }
    const int rows = std::min(count, rowCount() - first);
    if (rows <= 0) {
        return;
    }
    PutEmptyCells(column, first, rows);
    emit dataChanged(index(first, column), index(first + rows - 1, column), {Qt::DisplayRole, Qt::EditRole});
}

void CellTableModel::PutEmptyCells(int column, int first, int count)
{
    for (int row = first; row < first + count; ++row) {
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
    labels_[column] = label;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CellTableModel::InsertLabels(int first, int count)
{
    for (int i = 0; i < count; ++i) {
        labels_.insert(first, QString());
    }
}

void CellTableModel::EmitAllChanged(int firstColumn, int lastColumn)
{
    if (rowCount() > 0 && lastColumn >= firstColumn) {
        emit dataChanged(index(0, firstColumn), index(rowCount() - 1, lastColumn), {Qt::DisplayRole, Qt::EditRole});
    }
}

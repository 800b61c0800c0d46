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
    return parent.isValid() ? 0 : rows_;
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

QVariant SparseTableModel::GetCell(int row, int column) const
{
    return cells_.value(Key(row, column));
}

void SparseTableModel::SetCell(int row, int column, const QVariant& cell)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        return;
    }
    cells_.insert(Key(row, column), cell);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void SparseTableModel::SetColumnValues(int column, const std::vector<double>& values)
{
    if (column < 0 || column >= columns_) {
        return;
    }
    const int rows = std::min(rows_, int(values.size()));
    for (int row = 0; row < rows; ++row) {
        cells_.insert(Key(row, column), values[std::size_t(row)]);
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
    cells_.clear();
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    labels_ = QStringList(columns_, QString());
    endResetModel();
}

template <typename Mover>
void SparseTableModel::MoveCells(Mover mover)
{
    QHash<quint64, QVariant> moved;
    moved.reserve(cells_.size());
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        int row = RowOf(it.key());
        int column = ColumnOf(it.key());
        if (mover(row, column)) {
            moved.insert(Key(row, column), it.value());
        }
    }
    cells_.swap(moved);
}

void SparseTableModel::InsertRows(int first, int count)
{
    if (count <= 0 || first < 0 || first > rows_) {
        return;
    }
    beginInsertRows(QModelIndex(), first, first + count - 1);
    MoveCells([first, count](int& row, int&) {
        if (row >= first) {
            row += count;
        }
        return true;
    });
    rows_ += count;
    endInsertRows();
}

void SparseTableModel::RemoveRows(int first, int count)
{
    if (count <= 0 || first < 0 || first + count > rows_) {
        return;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    MoveCells([first, count](int& row, int&) {
        if (row >= first + count) {
            row -= count;
            return true;
        }
        return row < first;
    });
    rows_ -= count;
    endRemoveRows();
}

void SparseTableModel::InsertColumns(int first, int count)
{
    if (count <= 0 || first < 0 || first > columns_) {
        return;
    }
    beginInsertColumns(QModelIndex(), first, first + count - 1);
    MoveCells([first, count](int&, int& column) {
        if (column >= first) {
            column += count;
        }
        return true;
    });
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
    MoveCells([first, count](int&, int& column) {
        if (column >= first + count) {
            column -= count;
            return true;
        }
        return column < first;
    });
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
    for (int row = 0; row < rows_; ++row) {
        const auto it = cells_.constFind(Key(row, column));
        if (it != cells_.cend()) {
            filledRows.push_back(row);
            const double value = CellValue(it.value());
            entries.push_back({std::isnan(value) ? kMissingValue : value, row});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
    // destination[row]: where the cells of that row go.
    std::vector<int> destination(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        destination[std::size_t(row)] = row;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        destination[std::size_t(entries[i].row)] = filledRows[i];
    }
    MoveCells([&destination, column, wholeRows](int& row, int& cellColumn) {
        if (wholeRows || cellColumn == column) {
            row = destination[std::size_t(row)];
        }
        return true;
    });
    EmitAllChanged(wholeRows ? 0 : column, wholeRows ? columns_ - 1 : column);
}

void SparseTableModel::EmitAllChanged(int firstColumn, int lastColumn)
{
    if (rows_ > 0 && lastColumn >= firstColumn) {
        emit dataChanged(index(0, firstColumn), index(rows_ - 1, lastColumn), {Qt::DisplayRole, Qt::EditRole});
    }
}

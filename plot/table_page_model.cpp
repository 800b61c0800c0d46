/*
 * Presents up to kRows consecutive rows of a cell model as a model of its own, adding first_ to a
 * row on its way to the cells and taking it off on the way back. Connect relays the cells' signals
 * in page rows. A change in the number of rows arrives as two signals: BeginRowChange picks how to
 * announce it and keeps the choice in rowChange_, and EndRowChange closes it the same way.
 * ClampedFirst holds first_ in range after a move or a reset.
 */
#include "plot/table_page_model.h"

#include "plot/cell_table_model.h"

#include <algorithm>
#include <utility>

TablePageModel::TablePageModel(CellTableModel* cells, QObject* parent) : QAbstractTableModel(parent), cells_(cells)
{
    Connect();
}

void TablePageModel::Connect()
{
    // Changes off the page are dropped, and a range across its edge is cut to the part shown;
    // columns need no shift.
    connect(cells_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                int first = 0;
                int last = 0;
                if (PageRowsOf(topLeft.row(), bottomRight.row(), &first, &last)) {
                    emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
                }
            });
    connect(cells_, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal) {
                    emit headerDataChanged(orientation, first, last);
                } else if (PageRowsOf(first, last, &first, &last)) {
                    emit headerDataChanged(orientation, first, last);
                }
            });
    connect(cells_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int last) {
        // The signal comes before the rows do, so the new total is worked out here: with 99,999
        // rows, one more still passes on as an insertion, while two make 100,001 and a reset.
        BeginRowChange(cells_->rowCount() + (last - first + 1) <= kRows, first, last, true);
    });
    connect(cells_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // Judged by the count before the removal: 100,001 rows losing one is a reset, although the
        // rest fit.
        BeginRowChange(cells_->rowCount() <= kRows, first, last, false);
    });
    connect(cells_, &QAbstractItemModel::rowsInserted, this, [this] { EndRowChange(); });
    connect(cells_, &QAbstractItemModel::rowsRemoved, this, [this] { EndRowChange(); });
    connect(cells_, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertColumns(QModelIndex(), first, last); });
    connect(cells_, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(cells_, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveColumns(QModelIndex(), first, last); });
    connect(cells_, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(cells_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(cells_, &QAbstractItemModel::modelReset, this, [this] {
        // Clamped before the reset ends, so that views reading the model anew find a page within
        // the new rows.
        first_ = ClampedFirst(first_);
        endResetModel();
    });
    // The cells' rows moved in a way the page cannot follow row by row.
    connect(cells_, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(cells_, &QAbstractItemModel::layoutChanged, this, [this] {
        first_ = ClampedFirst(first_);
        endResetModel();
    });
}

// With whole set, the page starts at row 0 and holds all the rows before and after the change, so
// the cells' row numbers serve unshifted.
void TablePageModel::BeginRowChange(bool whole, int first, int last, bool inserting)
{
    if (!whole) {
        rowChange_ = RowChange::Resetting;
        beginResetModel();
    } else if (inserting) {
        rowChange_ = RowChange::Inserting;
        beginInsertRows(QModelIndex(), first, last);
    } else {
        rowChange_ = RowChange::Removing;
        beginRemoveRows(QModelIndex(), first, last);
    }
}

void TablePageModel::EndRowChange()
{
    const RowChange change = std::exchange(rowChange_, RowChange::None);
    if (change == RowChange::Inserting) {
        endInsertRows();
    } else if (change == RowChange::Removing) {
        endRemoveRows();
    } else if (change == RowChange::Resetting) {
        first_ = ClampedFirst(first_);
        endResetModel();
    }
}

int TablePageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::min(cells_->rowCount(), kRows);
}

int TablePageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cells_->columnCount();
}

bool TablePageModel::IsPaged() const
{
    return cells_->rowCount() > kRows;
}

QModelIndex TablePageModel::ToCells(const QModelIndex& index) const
{
    return index.isValid() ? cells_->index(first_ + index.row(), index.column()) : QModelIndex();
}

QModelIndex TablePageModel::ToPage(const QModelIndex& cellIndex) const
{
    return cellIndex.isValid() && HoldsRow(cellIndex.row()) ? index(cellIndex.row() - first_, cellIndex.column())
                                                             : QModelIndex();
}

QVariant TablePageModel::data(const QModelIndex& index, int role) const
{
    return cells_->data(ToCells(index), role);
}

bool TablePageModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return cells_->setData(ToCells(index), value, role);
}

Qt::ItemFlags TablePageModel::flags(const QModelIndex& index) const
{
    return cells_->flags(ToCells(index));
}

QVariant TablePageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return cells_->headerData(orientation == Qt::Vertical ? first_ + section : section, orientation, role);
}

int TablePageModel::ClampedFirst(int first) const
{
    // The inner maximum keeps the upper bound from falling below the lower, which std::clamp
    // requires: 250,000 rows allow 0 to 150,000, 30 rows only 0.
    return std::clamp(first, 0, std::max(0, cells_->rowCount() - kRows));
}

int TablePageModel::FirstRowCentring(int cellRow) const
{
    return ClampedFirst(cellRow - kRows / 2);
}

// With first_ at 70,000, cells' rows 60,000 to 70,004 become page rows 0 to 4; rows 10 to 20 leave
// the last below the first, so none is on the page.
bool TablePageModel::PageRowsOf(int first, int last, int* pageFirst, int* pageLast) const
{
    *pageFirst = std::max(first, first_) - first_;
    *pageLast = std::min(last, first_ + rowCount() - 1) - first_;
    return *pageFirst <= *pageLast;
}

void TablePageModel::MoveTo(int first)
{
    first = ClampedFirst(first);
    if (first == first_) {
        return;
    }
    emit layoutAboutToBeChanged();
    // Taken after the announcement, since views may make persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    const int rows = rowCount();
    for (const QModelIndex& held : before) {
        // The old first row gives the cells' row, the new one its new page row: moving from 0 to
        // 50,000, row 60,000 becomes 10,000 and row 100 becomes -49,900, off the page.
        const int row = held.row() + first_ - first;
        after.append(row >= 0 && row < rows ? index(row, held.column()) : QModelIndex());
    }
    first_ = first;
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

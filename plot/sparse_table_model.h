#pragma once

// The cells of an editable data table, kept sparsely: each row holds only
// the cells that exist, in column order, so memory grows with the cells
// (and a few bytes a row), not with rows x columns; a row may have no cells
// at all (rows made by an insertion have none until edited). Inserting or
// deleting rows moves row handles, not cells; inserting or deleting
// columns renumbers the cells of each row in place.

#include "plot/cell_table_model.h"

#include <vector>

class SparseTableModel : public CellTableModel {
    Q_OBJECT

public:
    explicit SparseTableModel(QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    QVariant GetCell(int row, int column) const override;

    // A new shape with no cells and empty labels.
    void Reset(int rows, int columns);
    bool InsertRows(int first, int count) override;
    bool RemoveRows(int first, int count) override;
    bool InsertColumns(int first, int count) override;
    void RemoveColumns(int first, int count) override;
    bool SortByColumn(int column, bool wholeRows) override;

protected:
    void PutCell(int row, int column, const QVariant& cell) override;

private:
    struct StoredCell {
        int column;
        QVariant cell;
    };
    // The cells of one row, in ascending column order.
    using CellRow = std::vector<StoredCell>;

    const QVariant* FindCell(int row, int column) const;

    std::vector<CellRow> rows_;
    int columns_ = 0;
};

#pragma once

// The cells of a data set's table window read from the data set's own
// columns: table column i is data-set column i, and a cell is read from its
// column when the table shows it, so that opening the table of a curve of
// millions of points copies none of them. What the table does to its cells
// it does to the columns: an edit stores its value there, rows inserted or
// deleted are inserted into or deleted from every column, a sort moves the
// columns' values. Columns the table inserts show no values until their
// owner binds them to the data-set columns it made for them (BindColumn);
// columns the table deletes are only let go, for their owner to delete.
//
// A typed or pasted text that is no number is stored as the missing value
// and kept beside the columns, so that the cell shows it as typed.
//
// The columns are found by id in the registry on every use: a data set
// deleted elsewhere leaves the table empty, never reading freed memory.

#include "plot/cell_table_model.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class DataColumn;
class DoubleArray;

class DataSetTableModel : public CellTableModel {
    Q_OBJECT

public:
    DataSetTableModel(int dataSetId, QObject* parent);

    // The set's columns as they are now, with empty labels and no texts;
    // as many rows as the first column has values.
    void Load();
    // Table column `column` shows the data-set column of that id.
    void BindColumn(int column, int columnId);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // A cell for every row the column has a value in: the kept text, or the
    // value (the missing value showing as an empty cell).
    QVariant GetCell(int row, int column) const override;

    void InsertRows(int first, int count) override;
    void RemoveRows(int first, int count) override;
    void InsertColumns(int first, int count) override;
    void RemoveColumns(int first, int count) override;
    // Every row has a cell; the values move in each column of the table's
    // rows (wholeRows) or in the one column.
    void SortByColumn(int column, bool wholeRows) override;
    // Straight from the data-set column: its values, and the kept texts.
    ColumnCells CopyColumnCells(int column, int first, int count) const override;

protected:
    void PutCell(int row, int column, const QVariant& cell) override;
    void PutColumnCells(int column, int first, const ColumnCells& cells) override;
    // The missing value in the data-set column, its texts gone.
    void PutEmptyCells(int column, int first, int count) override;
    // Announced only when the value in the column changed.
    bool StoreEditedCell(int row, int column, const QVariant& cell) override;

private:
    using CellKey = std::pair<int, int>;  // row, column

    DataColumn* ColumnAt(int column) const;
    // The value stored in the column at the row; the missing value when
    // there is none.
    double StoredValue(int row, int column) const;
    // The arrays of the bound columns, each once however many columns share
    // it, so that a change of rows reaches every array exactly once.
    std::vector<DoubleArray> DistinctArrays() const;
    // The kept texts of the column's rows first ... first + count - 1 go.
    void RemoveTexts(int column, int first, int count);
    // Each kept text moves to the cell `move` gives it, or goes when it
    // gives false.
    void MoveTexts(const std::function<bool(int& row, int& column)>& move);

    int dataSetId_;
    std::vector<int> columnIds_;  // -1 for a column not bound yet
    int rows_ = 0;
    std::map<CellKey, QString> texts_;
};

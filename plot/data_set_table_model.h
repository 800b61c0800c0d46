#pragma once

// The cells of a data set's table window read from the data set's own
// columns: table column i is data-set column i, and a cell is read from its
// column when the table shows it, so that opening the table of a curve of
// millions of points copies none of them. What the table does to its cells
// it does to the columns: an edit stores its value there, rows inserted or
// deleted are inserted into or deleted from every column, a sort moves the
// columns' values. Columns the table inserts are inserted into the data set
// as columns of missing values, for their owner to name; columns the table
// deletes are only let go, for their owner to delete.
//
// A change that rewrites many values (many_row_change.h) makes the new
// values of each column it changes off the window's thread, from the
// column as it stands, and swaps them in: every handle that shares the
// column's array (a plot's) sees the new values at once, and a change
// cancelled, or that no thread could be started for, leaves the columns and
// the table as they were.
//
// A typed or pasted text that is no number is stored as the missing value
// and kept beside the columns, so that the cell shows it as typed.
//
// The columns are found by id in the registry on every use: a data set
// deleted elsewhere leaves the table empty, never reading freed memory.

#include "plot/cell_table_model.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class ChangeStop;
class DataColumn;
class DoubleArray;

class DataSetTableModel : public CellTableModel {
    Q_OBJECT

public:
    DataSetTableModel(int dataSetId, QObject* parent);

    // The set's columns as they are now, with empty labels and no texts;
    // as many rows as the first column has values.
    void Load();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // A cell for every row the column has a value in: the kept text, or the
    // value (the missing value showing as an empty cell).
    QVariant GetCell(int row, int column) const override;

    // Straight from the data-set column's values.
    std::vector<int> RowsOfExtremes(int column) const override;

    bool InsertRows(int first, int count) override;
    bool RemoveRows(int first, int count) override;
    // The new data-set columns made as one change; a table without its data
    // set only shows the columns.
    bool InsertColumns(int first, int count) override;
    void RemoveColumns(int first, int count) override;
    // Every row has a cell; the values move in each column of the table's
    // rows (wholeRows) or in the one column.
    bool SortByColumn(int column, bool wholeRows) override;
    // The formula's values, each from the row's values in the columns.
    ColumnFill FillColumn(int column, const RowValue& value) override;
    // Straight from the data-set column: its values, and the kept texts.
    ColumnCells CopyColumnCells(int column, int first, int count) const override;
    std::optional<std::vector<ColumnCells>> CopyBlock(const CellBlock& block) const override;
    bool PasteBlock(int firstColumn, int first, const std::vector<ColumnCells>& columns) override;
    bool ClearBlock(const CellBlock& block) override;
    // The copy and the emptied columns made as one change.
    std::optional<std::vector<ColumnCells>> CutBlock(const CellBlock& block) override;

protected:
    void PutCell(int row, int column, const QVariant& cell) override;
    void PutColumnCells(int column, int first, const ColumnCells& cells) override;
    // The missing value in the data-set column, its texts gone.
    void PutEmptyCells(int column, int first, int count) override;
    // Announced only when the value in the column changed.
    bool StoreEditedCell(int row, int column, const QVariant& cell) override;

private:
    using CellKey = std::pair<int, int>;  // row, column
    // The new values of one of the arrays (by its place among them), made
    // from its values as they stand.
    using ArrayMaker = std::function<std::vector<double>(std::size_t array, const std::vector<double>& values,
                                                         const ChangeStop& stop)>;
    // Stores the new values of the arrays, in their order, and announces
    // them.
    using ArraysStore = std::function<void(std::vector<std::vector<double>>& made)>;

    DataColumn* ColumnAt(int column) const;
    // The window the progress of a change shows over: the table's.
    QWidget* ProgressParent() const;
    // The value stored in the column at the row; the missing value when
    // there is none.
    double StoredValue(int row, int column) const;
    // The arrays of the bound columns among `count` from `first` (every
    // column by default), each once however many columns share it, so that
    // a change of rows reaches every array exactly once.
    std::vector<DoubleArray> DistinctArrays(int first = 0, int count = -1) const;
    // Whether every column of the block is bound to a column as long as
    // the table.
    bool IsBlockWithinBoundColumns(const CellBlock& block) const;
    // Whether a change of the block's cells is made off the window's
    // thread: a block of many cells, all of bound columns.
    bool IsManyBoundCells(const CellBlock& block) const;
    // The block's columns holding their texts, not yet their values, and
    // the arrays those are copied from.
    std::vector<ColumnCells> TextsOfBlock(const CellBlock& block, std::vector<DoubleArray>* sources) const;
    // The block's values copied off the window's thread into `columns`,
    // which hold their texts already.
    static void CopyBlockValues(const CellBlock& block, const std::vector<DoubleArray>& sources,
                                std::vector<ColumnCells>& columns, const ChangeStop& stop);
    // The new values of every array, made by `make` at once or off the
    // window's thread as the `values` it handles are few or many, and
    // stored by `store` once all are made (MakeChange); false when
    // nothing was stored.
    bool ChangeArrays(const QString& label, std::int64_t values, const std::vector<DoubleArray>& arrays,
                      const ArrayMaker& make, const ArraysStore& store);
    // Each array takes its new values, in O(1) however many there are; the
    // values they had are let go off the window's thread.
    static void SwapIn(std::vector<DoubleArray>& arrays, std::vector<std::vector<double>>& made);
    // The texts of the block's rows go, and the rows are announced.
    void AnnounceEmptied(const CellBlock& block);
    // The texts pasted with the values of `count` rows from `first` kept,
    // and the rows announced.
    void AnnouncePasted(int firstColumn, int first, int count, const std::vector<ColumnCells>& columns);
    // Table columns from `first` that show the data-set columns of those
    // ids (-1 for none), announced.
    void InsertTableColumns(int first, const std::vector<int>& columnIds);
    // The kept texts of the column's rows first ... first + count - 1, by
    // row within them.
    std::map<int, QString> TextsOf(int column, int first, int count) const;
    // The kept texts of the column's rows first ... first + count - 1 go.
    void RemoveTexts(int column, int first, int count);
    // Each kept text moves to the cell `move` gives it, or goes when it
    // gives false.
    void MoveTexts(const std::function<bool(int& row, int& column)>& move);

    int dataSetId_;
    std::vector<int> columnIds_;  // -1 for a column of no data-set column
    int rows_ = 0;
    std::map<CellKey, QString> texts_;
};

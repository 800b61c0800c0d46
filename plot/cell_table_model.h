#pragma once

// The cells of an editable data table (big_data_table.h), as the table sees
// them whatever keeps them: a sparse store of its own (sparse_table_model.h)
// or the columns of a data set (data_set_table_model.h).
//
// A cell holds its full double, or the raw text typed or pasted when that
// text is no number (an empty text included). It shows as the number with
// 6 significant digits (the missing value as an empty cell) or as its text;
// its editor starts from the shortest text that reads back to the same
// double, so that opening and leaving an editor never rounds a value.
// Texts are read in the C locale.

#include "plot/column_cells.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class ChangeStop;

// The text a cell shows; an empty text for no cell.
QString CellDisplayText(const QVariant& cell);
// The number a cell stands for: its double, its text read as a number, or
// the missing value (no cell, an empty text, a text that is no number).
double CellValue(const QVariant& cell);
// A typed text as a cell: the double when the whole text is a number,
// otherwise the text itself.
QVariant CellFromText(const QString& text);
// Whether the cell keeps a text rather than a double.
bool IsTextCell(const QVariant& cell);
// The positions of the values from the smallest value's to the largest's,
// equal values in their order; not-a-number counts as the missing value.
// Empty when the stop, if any, was set before the order was found.
std::vector<std::size_t> OrderOfCellValues(const std::vector<double>& values, const ChangeStop* stop = nullptr);
// The positions of the smallest and of the largest number among the values
// (the missing value and not-a-number left out); none when there is none.
std::vector<int> PositionsOfExtremes(std::span<const double> values);

// A block of cells: `rows` rows from firstRow of `columns` columns from
// firstColumn.
struct CellBlock {
    int firstRow = 0;
    int rows = 0;
    int firstColumn = 0;
    int columns = 0;
};

// The number a row's cell in a column stands for, 0 for a cell that is
// empty or no number; the column counted from 0.
using RowCellReader = std::function<double(int row, int column)>;
// The value a row gets from the numbers of its cells, read through the
// reader; false when it gets none.
using RowValue = std::function<bool(int row, const RowCellReader& reader, double* value)>;

// How a fill of a column ended: every row filled, a row that got no value
// (the rows before it filled), or cancelled (nothing stored).
enum class ColumnFill { Filled, Failed, Cancelled };

class CellTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CellTableModel(QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    // An edit by the user: the typed text becomes the cell (CellFromText);
    // CellEdited is emitted when the model counts it as a change
    // (StoreEditedCell).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column labels across the top, row numbers from 1 down the side.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The stored cell, invalid when there is none.
    virtual QVariant GetCell(int row, int column) const = 0;
    bool HasCell(int row, int column) const { return GetCell(row, column).isValid(); }
    // Stores a cell (a double or a text) without announcing an edit.
    void SetCell(int row, int column, const QVariant& cell);
    // Fills the column's rows, in order, with the doubles `value` gives
    // them, each from the numbers of its own row as they were before the
    // fill; at the first row that gets none the fill ends. Announced at
    // once.
    virtual ColumnFill FillColumn(int column, const RowValue& value);
    // The cells of rows first ... first + count - 1 of the column (no cell
    // an empty text), as Copy takes them.
    virtual ColumnCells CopyColumnCells(int column, int first, int count) const;
    // The cells of each column of the block, as Copy takes them; none when
    // the copy was cancelled.
    virtual std::optional<std::vector<ColumnCells>> CopyBlock(const CellBlock& block) const;
    // The cells of columns[j] stored in column firstColumn + j from row
    // first on, as far as the table reaches, as Paste puts them; announced
    // at once. False when cancelled: nothing is stored then.
    virtual bool PasteBlock(int firstColumn, int first, const std::vector<ColumnCells>& columns);
    // The cells of the block that exist become empty, as Cut leaves them;
    // announced at once. False when cancelled: nothing is emptied then.
    virtual bool ClearBlock(const CellBlock& block);
    // Cut: the cells of the block as CopyBlock takes them, then emptied as
    // ClearBlock empties them; none when cancelled, nothing emptied then.
    virtual std::optional<std::vector<ColumnCells>> CutBlock(const CellBlock& block);
    // The rows of the column's smallest and largest number, whose texts a
    // user would look to as the column's widest; none when the column holds
    // no number. Read cell by cell here.
    virtual std::vector<int> RowsOfExtremes(int column) const;
    QString GetHeaderLabel(int column) const { return labels_.value(column); }
    void SetHeaderLabel(int column, const QString& label);

    // Rows (columns) at or after first move by count; the new rows are
    // empty, the new columns hold an empty cell in every row, with empty
    // labels. The cells of removed rows (columns) go. False when no rows
    // (columns) were inserted or removed: cancelled, or none asked.
    virtual bool InsertRows(int first, int count) = 0;
    virtual bool RemoveRows(int first, int count) = 0;
    virtual bool InsertColumns(int first, int count) = 0;
    virtual void RemoveColumns(int first, int count) = 0;
    // Orders the cells of the column by CellValue, smallest first (equal
    // values keep their order), among the rows that have a cell there; with
    // wholeRows those rows move whole, otherwise only the column's cells.
    // False when nothing moved: cancelled, or no such column.
    virtual bool SortByColumn(int column, bool wholeRows) = 0;

signals:
    void CellEdited(int row, int column);

protected:
    // Stores a cell within the table without announcing it.
    virtual void PutCell(int row, int column, const QVariant& cell) = 0;
    // Stores the cells of rows first ... first + cells.size() - 1, all
    // within the table, without announcing them.
    virtual void PutColumnCells(int column, int first, const ColumnCells& cells);
    // Makes the existing cells of rows first ... first + count - 1, all
    // within the table, empty without announcing it.
    virtual void PutEmptyCells(int column, int first, int count);
    // Stores a cell the user edited; true when that is to be announced as
    // an edit. Every edit is, unless a model says otherwise.
    virtual bool StoreEditedCell(int row, int column, const QVariant& cell);

    // The labels follow the columns.
    void ResetLabels(int columns) { labels_ = QStringList(columns, QString()); }
    void InsertLabels(int first, int count);
    void RemoveLabels(int first, int count) { labels_.remove(first, count); }
    void EmitAllChanged(int firstColumn, int lastColumn);
    // The cells of the first `rows` rows of cells.
    static ColumnCells RowsOf(const ColumnCells& cells, int rows);

private:
    QStringList labels_;
};

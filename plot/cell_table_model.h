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

#include <vector>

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
std::vector<std::size_t> OrderOfCellValues(const std::vector<double>& values);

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
    // Stores the doubles in rows 0 ... values.size() - 1 of the column.
    void SetColumnValues(int column, const std::vector<double>& values);
    // Every row of the column gets an empty cell, announced at once.
    void EmptyColumn(int column);
    // The cells of rows first ... first + count - 1 of the column (no cell
    // an empty text), as Copy takes them.
    virtual ColumnCells CopyColumnCells(int column, int first, int count) const;
    // The cells stored from row first on, as far as the table reaches, as
    // Paste puts them; announced at once.
    void PasteColumnCells(int column, int first, const ColumnCells& cells);
    // The cells of rows first ... first + count - 1 of the column that
    // exist become empty, as Cut leaves them; announced at once.
    void ClearColumnCells(int column, int first, int count);
    QString GetHeaderLabel(int column) const { return labels_.value(column); }
    void SetHeaderLabel(int column, const QString& label);

    // Rows (columns) at or after first move by count; the new ones are
    // empty, with empty labels. The cells of removed rows (columns) go.
    virtual void InsertRows(int first, int count) = 0;
    virtual void RemoveRows(int first, int count) = 0;
    virtual void InsertColumns(int first, int count) = 0;
    virtual void RemoveColumns(int first, int count) = 0;
    // Orders the cells of the column by CellValue, smallest first (equal
    // values keep their order), among the rows that have a cell there; with
    // wholeRows those rows move whole, otherwise only the column's cells.
    virtual void SortByColumn(int column, bool wholeRows) = 0;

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

private:
    QStringList labels_;
};

#pragma once

// The cells of an editable data table, kept sparsely: each row holds only
// the cells that exist, in column order, so memory grows with the cells
// (and a few bytes a row), not with rows x columns; a row may have no cells
// at all (rows made by an insertion have none until edited). Inserting or
// deleting rows moves row handles, not cells; inserting or deleting
// columns renumbers the cells of each row in place.
//
// A cell holds its full double, or the raw text typed or pasted when that
// text is no number (an empty text included). It shows as the number with
// 6 significant digits (the missing value as an empty cell) or as its text;
// its editor starts from the shortest text that reads back to the same
// double, so that opening and leaving an editor never rounds a value.
// Texts are read in the C locale.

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

class SparseTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SparseTableModel(QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // An edit by the user: the typed text becomes the cell (CellFromText)
    // and CellEdited is emitted.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column labels across the top, row numbers from 1 down the side.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The stored cell, invalid when there is none.
    QVariant GetCell(int row, int column) const;
    bool HasCell(int row, int column) const { return FindCell(row, column) != nullptr; }
    // Stores a cell (a double or a text) without announcing an edit.
    void SetCell(int row, int column, const QVariant& cell);
    // Stores the doubles in rows 0 ... values.size() - 1 of the column.
    void SetColumnValues(int column, const std::vector<double>& values);
    QString GetHeaderLabel(int column) const { return labels_.value(column); }
    void SetHeaderLabel(int column, const QString& label);

    // A new shape with no cells and empty labels.
    void Reset(int rows, int columns);
    // Rows (columns) at or after first move by count; the new ones are
    // empty, with empty labels. The cells of removed rows (columns) go.
    void InsertRows(int first, int count);
    void RemoveRows(int first, int count);
    void InsertColumns(int first, int count);
    void RemoveColumns(int first, int count);
    // Orders the cells of the column by CellValue, smallest first (equal
    // values keep their order), among the rows that have a cell there; with
    // wholeRows those rows move whole, otherwise only the column's cells.
    void SortByColumn(int column, bool wholeRows);

signals:
    void CellEdited(int row, int column);

private:
    struct StoredCell {
        int column;
        QVariant cell;
    };
    // The cells of one row, in ascending column order.
    using CellRow = std::vector<StoredCell>;

    const QVariant* FindCell(int row, int column) const;
    // Stores without announcing.
    void PutCell(int row, int column, const QVariant& cell);
    void EmitAllChanged(int firstColumn, int lastColumn);

    std::vector<CellRow> rows_;
    int columns_ = 0;
    QStringList labels_;
};

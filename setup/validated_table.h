#pragma once

// Turns a table widget's text cells into a numeric grid: per column a
// display format and an optional allowed range; numbers written in that
// format, cells re-formatted after the user edits them, cells read back as
// numbers, rows added in steps of ten, and all cells checked against the
// allowed ranges with a message that names the offending row and column.
//
// The format is for display only: a cell written here keeps the exact
// double behind its text, and reading the cell gives that double back while
// its text is unchanged. A cell holds a number when its text, stripped of
// blanks, converts to a finite double.

#include <QObject>
#include <QString>

#include <vector>

class QTableWidget;

class QTable_Enhanced : public QObject {
    Q_OBJECT

public:
    static constexpr int kRowStep = 10;

    // Takes the column count from the table; the table is not owned.
    QTable_Enhanced(QObject* parent, QTableWidget* table);

    int NumColumns() const { return static_cast<int>(columns_.size()); }

    // Turns the column's range check on with [min, max], both allowed.
    void SetColumnRange(int column, double min, double max);
    // The letter is taken when it is one of e, E, f, g, G; the precision always.
    void SetColumnFormat(int column, const QString& letter, int precision);

    // The value in its column's format, three blanks each side, right-justified to 16.
    QString CellText(int column, double value) const;
    void SetCellValue(int row, int column, double value);
    // 0 with the value when the cell holds a number, 1 otherwise.
    int GetCellValue(int row, int column, double* value) const;
    // The row's n values when every cell holds a number.
    bool GetCompleteRow(int row, std::vector<double>* values) const;

    // Grows the table so that at least one row follows `row`, to a multiple of ten rows.
    void EnsureRows(int row);
    // The last row with text in any cell other than blanks or " - "; -1 for none.
    int LastOccupiedRow() const;
    // Writes the values into the column, in the rows below the last occupied row.
    void AppendColumnValues(int column, const std::vector<double>& values);

    // The number of complete rows. With the range check on, the first value
    // outside its column's range stops the check with a warning and ok false.
    int ValidateCells(bool rangeCheck, bool* ok) const;
    int CountCompleteRows() const;

    void RemoveSelectedRows();
    // Every cell emptied; 10 empty rows.
    void ClearAll();
    // One empty row at the current row; nothing without a current row.
    void InsertRow();
    void SetCurrentRow(int row);

    // While one lives, cell changes are the program's own: they are neither
    // re-formatted nor checked.
    class ProgramWrites {
    public:
        explicit ProgramWrites(QTable_Enhanced& table) : table_(table) { ++table_.programWrites_; }
        ~ProgramWrites() { --table_.programWrites_; }
        ProgramWrites(const ProgramWrites&) = delete;
        ProgramWrites& operator=(const ProgramWrites&) = delete;

    private:
        QTable_Enhanced& table_;
    };

public slots:
    // A cell the user edited: a number is rewritten in its column's format,
    // anything else but an empty text is reported and kept as typed.
    void OnValueChanged(int row, int column);

private:
    struct ColumnSettings {
        bool rangeCheck = false;
        double min = -1e30;
        double max = 1e30;
        char format = 'g';
        int precision = 3;
    };

    bool HasColumn(int column) const { return column >= 0 && column < NumColumns(); }

    QTableWidget* table_;
    std::vector<ColumnSettings> columns_;
    int programWrites_ = 0;
};

// Whether the text, stripped of blanks, is a finite number, and which.
bool CellTextNumber(const QString& text, double* value);

#pragma once

// The numeric table of a workspace: rows of doubles with a common column
// count, kept in an owned-item list, with a text form used inside workspace
// sections (time grids, drive tables).

#include "workspace/linked_list.h"

#include <QStringList>

#include <iosfwd>
#include <vector>

class TableRow {
public:
    TableRow() = default;
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;

    int numCols() const { return static_cast<int>(values_.size()); }

    // A column outside the row is a fatal error: it is a programming fault.
    double GetColumnVal(int col) const;
    void SetColumnVal(int col, double value);

    // n values, all equal to value (no values for n <= 0).
    void Resize(int n, double value);
    void SetNumCols(int n) { Resize(n, 0.0); }
    void SetValues(int n, const double* array);
    void CopyFrom(const TableRow& row) { values_ = row.values_; }

    TableRow* next = nullptr;
    TableRow* prev = nullptr;

private:
    std::vector<double> values_;
};

class TableRowList : public LinkedList<TableRow> {
public:
    // Limits of a table read from a file; larger announcements are damage.
    static constexpr int kMaxReadRows = 1000000;
    static constexpr int kMaxReadCols = 1000;
    static constexpr long long kMaxReadValues = 10000000;
    // What GetValue answers for a cell that does not exist.
    static constexpr double kMissingValue = -9999999.0;

    TableRowList() = default;
    TableRowList(int rows, int cols);
    TableRowList(const TableRowList& other);
    TableRowList& operator=(const TableRowList& other);

    int sizedRows() const { return sizedRows_; }
    int numCols() const { return numCols_; }
    int editorFlag() const { return editorFlag_; }
    void setEditorFlag(int flag) { editorFlag_ = flag; }

    void SetNumColsAndClear(int cols);
    void Clear(int rows, int cols);
    void Resize(int rows, int cols, double value);
    void AddRow(int n, const double* array);
    TableRow* FindRow(int row) const;
    double GetValue(int row, int col) const;
    // Stable ascending sort of the rows by one column.
    void SortByColumn(int col);
    bool HasNoRows() const { return count() < 1; }

    // Text form: a title line, the row and column counts, then per column a
    // label line and its values, ten to a line.
    void WriteText(std::ostream& out, const QString& title, const QStringList& columnLabels) const;
    // 0 when read; 1 when the counts are negative or beyond the read limits,
    // or the stream fails inside the table (the table is then left empty).
    int ReadText(std::istream& in);

private:
    int sizedRows_ = 0;
    int numCols_ = 0;
    int editorFlag_ = 0;
};

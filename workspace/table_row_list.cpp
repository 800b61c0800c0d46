#include "workspace/table_row_list.h"

#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/workspace_messages.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

namespace {

constexpr int kValuesPerLine = 10;
constexpr int kValueWidth = 12;

void WriteValue(std::ostream& out, double value)
{
    const std::string text = FormatDouble(value);
    if (text.size() < kValueWidth)
        out << std::string(kValueWidth - text.size(), ' ');
    out << text << "  ";
}

// Reads the counts of a table header. The current form starts with '[' and
// gives its format, rows and columns; the older form gives rows and an unused
// number and always has two columns.
bool ReadTableCounts(std::istream& in, int* rows, int* cols)
{
    in >> std::ws;
    const int first = in.get();
    int unused = 0;
    if (first == '[') {
        SkipThrough(in, '=');
        ExtractInt(in, &unused);
        SkipThrough(in, '=');
        ExtractInt(in, rows);
        SkipThrough(in, '=');
        ExtractInt(in, cols);
    } else {
        SkipThrough(in, '=');
        ExtractInt(in, rows);
        SkipThrough(in, '=');
        ExtractInt(in, &unused);
        *cols = 2;
    }
    SkipLine(in);
    return static_cast<bool>(in);
}

bool CountsAreReadable(int rows, int cols)
{
    return rows >= 0 && cols >= 0 && rows <= TableRowList::kMaxReadRows &&
           cols <= TableRowList::kMaxReadCols &&
           static_cast<long long>(rows) * cols <= TableRowList::kMaxReadValues;
}

}  // namespace

double TableRow::GetColumnVal(int col) const
{
    if (col < 0 || col >= numCols())
        workspace_messages::ShowFatalError(
            QStringLiteral("Stopped in TableRow::GetColumnVal: column index is out of bound."));
    return values_[static_cast<size_t>(col)];
}

void TableRow::SetColumnVal(int col, double value)
{
    if (col < 0 || col >= numCols())
        workspace_messages::ShowFatalError(
            QStringLiteral("Stopped in TableRow::SetColumnVal: column index is out of bound."));
    values_[static_cast<size_t>(col)] = value;
}

void TableRow::Resize(int n, double value)
{
    values_.assign(n > 0 ? static_cast<size_t>(n) : 0, value);
}

void TableRow::SetValues(int n, const double* array)
{
    if (n > 0)
        values_.assign(array, array + n);
    else
        values_.clear();
}

TableRowList::TableRowList(int rows, int cols) : sizedRows_(rows)
{
    Resize(rows, cols, 0.0);
}

TableRowList::TableRowList(const TableRowList& other) : LinkedList<TableRow>()
{
    *this = other;
}

TableRowList& TableRowList::operator=(const TableRowList& other)
{
    if (this == &other)
        return *this;
    RemoveAllItems();
    numCols_ = other.numCols_;
    editorFlag_ = other.editorFlag_;
    for (const TableRow* row = other.head(); row != nullptr; row = row->next)
        AddNewItem()->CopyFrom(*row);
    return *this;
}

void TableRowList::SetNumColsAndClear(int cols)
{
    RemoveAllItems();
    numCols_ = cols;
}

void TableRowList::Clear(int rows, int cols)
{
    RemoveAllItems();
    sizedRows_ = rows;
    numCols_ = cols;
}

void TableRowList::Resize(int rows, int cols, double value)
{
    SetNumColsAndClear(cols);
    for (int r = 0; r < rows; ++r)
        AddNewItem()->Resize(cols, value);
}

void TableRowList::AddRow(int n, const double* array)
{
    AddNewItem()->SetValues(n, array);
}

TableRow* TableRowList::FindRow(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    TableRow* item = head();
    for (int i = 0; i < row; ++i)
        item = item->next;
    return item;
}

double TableRowList::GetValue(int row, int col) const
{
    const TableRow* item = FindRow(row);
    if (item == nullptr || col < 0 || col >= numCols_ || col >= item->numCols())
        return kMissingValue;
    return item->GetColumnVal(col);
}

void TableRowList::SortByColumn(int col)
{
    if (count() < 2 || col < 0 || col >= numCols_)
        return;
    std::vector<TableRow*> rows;
    rows.reserve(static_cast<size_t>(count()));
    for (TableRow* row = head(); row != nullptr; row = row->next)
        rows.push_back(row);
    // Values that are not numbers go last, so that the order stays strict.
    std::stable_sort(rows.begin(), rows.end(), [col](const TableRow* a, const TableRow* b) {
        const double left = a->GetColumnVal(col);
        const double right = b->GetColumnVal(col);
        return !std::isnan(left) && (std::isnan(right) || left < right);
    });
    RelinkInOrder(rows);
}

void TableRowList::WriteText(std::ostream& out, const QString& title,
                             const QStringList& columnLabels) const
{
    out << " [table format=1]: " << Latin1Bytes(title) << '\n';
    out << "  # table rows = " << count() << '\n';
    out << "  # table cols = " << numCols_ << '\n';
    if (count() <= 0 || numCols_ <= 0)
        return;
    for (int col = 0; col < numCols_; ++col) {
        out << Latin1Bytes(col < columnLabels.size() ? columnLabels.at(col) : QString()) << '\n';
        int written = 0;
        for (const TableRow* row = head(); row != nullptr; row = row->next) {
            WriteValue(out, col < row->numCols() ? row->GetColumnVal(col) : 0.0);
            ++written;
            if (written % kValuesPerLine == 0 || written == count())
                out << '\n';
        }
    }
}

int TableRowList::ReadText(std::istream& in)
{
    int rows = 0;
    int cols = 0;
    if (!ReadTableCounts(in, &rows, &cols) || !CountsAreReadable(rows, cols)) {
        SetNumColsAndClear(0);
        return 1;
    }
    SetNumColsAndClear(cols);
    if (rows < 1 || cols < 1)
        return 0;

    // Values come column by column; they are kept as read, so a damaged file
    // costs no more memory than its own size.
    std::vector<double> byColumn;
    for (int col = 0; col < cols && in; ++col) {
        SkipLine(in);
        for (int row = 0; row < rows; ++row) {
            double value = 0.0;
            if (!ExtractDouble(in, &value))
                break;
            byColumn.push_back(value);
        }
        SkipLine(in);
    }
    if (!in) {
        SetNumColsAndClear(cols);
        return 1;
    }
    std::vector<double> rowValues(static_cast<size_t>(cols));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col)
            rowValues[static_cast<size_t>(col)] =
                byColumn[static_cast<size_t>(col) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
        AddRow(cols, rowValues.data());
    }
    return 0;
}

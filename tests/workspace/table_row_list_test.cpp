#include "tests/support/file_text.h"
#include "workspace/list_copy.h"
#include "workspace/table_row_list.h"
#include "workspace/workspace_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using didevod::test::SplitLines;

const QString kTimeGridTitle = QStringLiteral("   Time dependent simulation time grid:");

// Values that need all 17 significant digits to survive a round trip.
TableRowList MakeTable(int rows, int cols)
{
    TableRowList table(0, cols);
    std::vector<double> values(static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            values[static_cast<size_t>(c)] = 0.1 * r + 0.2 + 1.0e-9 * c;
        table.AddRow(cols, values.data());
    }
    return table;
}

std::string WriteTable(const TableRowList& table)
{
    std::ostringstream out;
    table.WriteText(out, kTimeGridTitle, {QStringLiteral("Time (s)"), QStringLiteral("Flag")});
    return out.str();
}

// Number of values on each value line of one column; every line ends with
// the two blanks that follow each value.
std::vector<int> ValuesPerLine(const std::vector<std::string>& lines, size_t first, size_t count)
{
    std::vector<int> perLine;
    for (size_t i = first; i < first + count; ++i) {
        EXPECT_EQ(lines[i].substr(lines[i].size() - 2), "  ") << lines[i];
        std::istringstream values(lines[i]);
        int n = 0;
        for (std::string value; values >> value;)
            ++n;
        perLine.push_back(n);
    }
    return perLine;
}

TEST(WorkspaceTableTest, MissingCellsReadAsTheMissingValue)
{
    const TableRowList empty;
    EXPECT_EQ(empty.GetValue(0, 0), -9999999.0);
    const TableRowList table = MakeTable(3, 2);
    EXPECT_EQ(table.GetValue(1, 2), -9999999.0);  // col == numCols
    EXPECT_EQ(table.GetValue(3, 0), -9999999.0);  // row == count
    EXPECT_EQ(table.GetValue(-1, 0), -9999999.0);
    EXPECT_EQ(table.GetValue(0, -1), -9999999.0);
    EXPECT_DOUBLE_EQ(table.GetValue(2, 0), 0.4);
}

TEST(WorkspaceTableTest, TextFormBreaksLinesAfterEveryTenthAndLastValueAndReadsBackExactly)
{
    struct Case {
        int rows;
        std::vector<int> valuesPerLine;
    };
    const Case cases[] = {
        {1, {1}}, {10, {10}}, {11, {10, 1}}, {23, {10, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const TableRowList table = MakeTable(c.rows, 2);
        const std::string text = WriteTable(table);
        const std::vector<std::string> lines = SplitLines(text);
        const size_t perColumn = 1 + c.valuesPerLine.size();
        ASSERT_EQ(lines.size(), 3 + 2 * perColumn);
        EXPECT_EQ(lines[0], " [table format=1]:    Time dependent simulation time grid:");
        EXPECT_EQ(lines[1], "  # table rows = " + std::to_string(c.rows));
        EXPECT_EQ(lines[2], "  # table cols = 2");
        EXPECT_EQ(lines[3], "Time (s)");
        EXPECT_EQ(ValuesPerLine(lines, 4, c.valuesPerLine.size()), c.valuesPerLine);
        EXPECT_EQ(lines[3 + perColumn], "Flag");
        EXPECT_EQ(ValuesPerLine(lines, 4 + perColumn, c.valuesPerLine.size()), c.valuesPerLine);

        std::istringstream in(text);
        TableRowList read;
        ASSERT_EQ(read.ReadText(in), 0);
        ASSERT_EQ(read.count(), c.rows);
        ASSERT_EQ(read.numCols(), 2);
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(read.GetValue(r, col), table.GetValue(r, col)) << r << ',' << col;
        }
    }
}

TEST(WorkspaceTableTest, ValuesAreRightAlignedInTwelveColumnsFollowedByTwoBlanks)
{
    const double row[] = {1.5, -0.25};
    TableRowList table(0, 1);
    table.AddRow(1, &row[0]);
    table.AddRow(1, &row[1]);
    const std::vector<std::string> lines = SplitLines(WriteTable(table));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "         1.5         -0.25  ");
}

TEST(WorkspaceTableTest, NonFiniteValuesSurviveTheTextForm)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    TableRowList table(0, 1);
    for (double value : values)
        table.AddRow(1, &value);
    std::istringstream in(WriteTable(table));
    TableRowList read;
    ASSERT_EQ(read.ReadText(in), 0);
    ASSERT_EQ(read.count(), 3);
    EXPECT_TRUE(std::isnan(read.GetValue(0, 0)));
    EXPECT_EQ(read.GetValue(1, 0), values[1]);
    EXPECT_EQ(read.GetValue(2, 0), values[2]);
}

TEST(WorkspaceTableTest, EmptyTableWritesThreeLinesAndKeepsItsColumnCount)
{
    const TableRowList table(0, 3);
    const std::string text = WriteTable(table);
    EXPECT_EQ(SplitLines(text).size(), 3u);
    std::istringstream in(text + "next line\n");
    TableRowList read(4, 1);
    ASSERT_EQ(read.ReadText(in), 0);
    EXPECT_EQ(read.count(), 0);
    EXPECT_EQ(read.numCols(), 3);
    std::string following;
    std::getline(in, following);
    EXPECT_EQ(following, "next line") << "the reader must stop at the end of the table";
}

TEST(WorkspaceTableTest, OlderFormWithoutBracketHasTwoColumns)
{
    std::istringstream in(
        "  # rows = 2\r\n  # points = 7\r\nTime\r\n 1.5e-9 2.5e-9\r\nTemp\r\n 10 20\r\n");
    TableRowList read;
    ASSERT_EQ(read.ReadText(in), 0);
    ASSERT_EQ(read.numCols(), 2);
    ASSERT_EQ(read.count(), 2);
    EXPECT_EQ(read.GetValue(1, 0), 2.5e-9);
    EXPECT_EQ(read.GetValue(1, 1), 20.0);
}

TEST(WorkspaceTableTest, DamagedTableTextIsRefusedWithoutExhaustingMemory)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"two million rows", " [table format=1]: t\n  # table rows = 2000000\n  # table cols = 2\nT\n 1\n"},
        {"too many columns", " [table format=1]: t\n  # table rows = 1\n  # table cols = 1001\n"},
        {"too many values", " [table format=1]: t\n  # table rows = 100000\n  # table cols = 101\n"},
        {"negative rows", " [table format=1]: t\n  # table rows = -1\n  # table cols = 2\n"},
        {"count not a number", " [table format=1]: t\n  # table rows = many\n  # table cols = 2\n"},
        {"values missing", " [table format=1]: t\n  # table rows = 3\n  # table cols = 1\nT\n 1 2\n"},
        {"value not a number", " [table format=1]: t\n  # table rows = 2\n  # table cols = 1\nT\n 1 x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        TableRowList read(2, 2);
        EXPECT_EQ(read.ReadText(in), 1);
        EXPECT_EQ(read.count(), 0);
    }
}

TEST(WorkspaceTableTest, SortIsAscendingAndKeepsEqualRowsInOrder)
{
    // Column 0 is the key, column 1 tells the rows apart.
    const double rows[][2] = {{3, 0}, {1, 1}, {2, 2}, {1, 3}, {-4, 4}};
    TableRowList table(0, 2);
    for (const auto& row : rows)
        table.AddRow(2, row);
    table.SortByColumn(0);

    const std::vector<std::pair<double, double>> expected = {{-4, 4}, {1, 1}, {1, 3}, {2, 2}, {3, 0}};
    std::vector<std::pair<double, double>> sorted;
    const TableRow* last = nullptr;
    for (const TableRow* row = table.head(); row != nullptr; row = row->next) {
        EXPECT_EQ(row->prev, last);
        sorted.emplace_back(row->GetColumnVal(0), row->GetColumnVal(1));
        last = row;
    }
    EXPECT_EQ(table.tail(), last);
    EXPECT_EQ(sorted, expected);
}

TEST(WorkspaceTableTest, CopyKeepsRowsColumnsAndEditorFlag)
{
    TableRowList source = MakeTable(4, 3);
    source.setEditorFlag(1);
    TableRowList copy(1, 1);
    copy = source;
    source.Resize(1, 1, 0.0);  // the copy owns its own rows
    ASSERT_EQ(copy.count(), 4);
    EXPECT_EQ(copy.numCols(), 3);
    EXPECT_EQ(copy.editorFlag(), 1);
    EXPECT_DOUBLE_EQ(copy.GetValue(3, 2), 0.5 + 2e-9);
}

TEST(WorkspaceTableTest, ListCopyRefusesArraysOfAnotherSize)
{
    QList<double> array = {9, 9, 9, 9};
    EXPECT_EQ(CopyDoubleListToArray(array, {1, 2, 3}), 1);
    EXPECT_EQ(array, (QList<double>{9, 9, 9, 9}));
    EXPECT_EQ(CopyDoubleListToArray(array, {1, 2, 3, 4}), 0);
    EXPECT_EQ(array, (QList<double>{1, 2, 3, 4}));

    QList<unsigned int> counts = {0, 0};
    EXPECT_EQ(CopyUIntListToArray(counts, {5}), 1);
    EXPECT_EQ(CopyUIntListToArray(counts, {5, 6}), 0);
    EXPECT_EQ(counts, (QList<unsigned int>{5, 6}));
}

// Fatal texts go to standard error so that the death test can see them.
class StderrFatalSink : public WorkspaceMessageSink {
public:
    void ShowWarning(const QString&, const QString&) override {}
    void ShowInformation(const QString&, bool) override {}
    void ShowFatalError(const QString& text) override
    {
        std::fputs(text.toLatin1().constData(), stderr);
    }
    int AskContinueOrCancel(const QString&) override { return 0; }
    bool AskWarningYesNo(const QString&) override { return false; }
    void ShowStatusText(const QString&, int) override {}
    QString BrowseForMissingFile(const QString&, const QString&, int) override { return {}; }
};

TEST(WorkspaceTableDeathTest, ColumnOutsideTheRowEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TableRow row;
    row.SetNumCols(2);
    EXPECT_EXIT(
        {
            StderrFatalSink sink;
            workspace_messages::SetSink(&sink);
            row.GetColumnVal(2);
        },
        ::testing::ExitedWithCode(1), "Stopped in TableRow::GetColumnVal: column index is out of bound.");
    EXPECT_EXIT(
        {
            StderrFatalSink sink;
            workspace_messages::SetSink(&sink);
            row.SetColumnVal(-1, 1.0);
        },
        ::testing::ExitedWithCode(1), "Stopped in TableRow::SetColumnVal: column index is out of bound.");
}

}  // namespace

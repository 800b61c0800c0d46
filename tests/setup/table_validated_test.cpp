/*
 * Tests the layer that gives a plain Qt table widget numeric cells: formatting, exact values
 * behind rounded text, range checks, and rows that grow in tens. The tests write through either
 * the widget or the layer and read back through the other, since both work on the same cells.
 * GetCellValue returns 0 for a number and 1 otherwise.
 */
#include "setup/validated_table.h"
#include "tests/setup/page_harness.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <limits>

namespace didevod::test {
namespace {

// A 2-column grid with its validated table; messages are captured.
class TableGrid : public testing::Test {
protected:
    // Comes first because a Qt widget can be created only while an application object exists; the
    // grid in turn must precede the table that is given its address.
    WithTestApplication application;
    PageMessages messages;
    QTableWidget grid{10, 2};
    QTable_Enhanced table{nullptr, &grid};
};

using SetupTableValidated = TableGrid;

TEST_F(SetupTableValidated, EnsureRowsLeavesARowAfterTheOneAskedForInStepsOfTen)
{
    struct Case {
        int rows;
        int row;
        int expected;
    };
    // The row asked for and one more must fit, so at least row + 2 rows are needed, and a table
    // that is too short grows to the next multiple of ten. Row 8 needs 10 and fits; row 9 needs 11
    // and gives 20; row 35 needs 37 and gives 40.
    const Case cases[] = {{10, 8, 10}, {10, 9, 20}, {15, 14, 20}, {0, 0, 10}, {20, 35, 40}};
    for (const Case& c : cases) {
        grid.setRowCount(c.rows);
        table.EnsureRows(c.row);
        EXPECT_EQ(grid.rowCount(), c.expected) << c.rows << " rows, row " << c.row;
    }
}

TEST_F(SetupTableValidated, CellsShowTheirColumnsFormatPaddedTo16Characters)
{
    table.SetColumnFormat(0, QStringLiteral("e"), 3);
    table.SetCellValue(0, 0, 1.0);
    // The 16 characters include three blanks after the number: 4 + 9 + 3 here.
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("    1.000e+00   "));
    table.SetCellValue(0, 1, 2.0);
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("            2   "));
    // An unknown letter keeps the old one but takes the precision.
    table.SetColumnFormat(0, QStringLiteral("x"), 1);
    table.SetCellValue(1, 0, 1.0);
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("      1.0e+00   "));
    // Columns outside the table are refused, not written past the end.
    table.SetColumnFormat(2, QStringLiteral("f"), 2);
    table.SetColumnRange(-1, 0, 1);
    EXPECT_EQ(table.NumColumns(), 2);
}

TEST_F(SetupTableValidated, ACellGivesBackTheExactValueBehindItsRoundedText)
{
    table.SetCellValue(0, 0, 1234.5);
    double value = 0.0;
    ASSERT_EQ(table.GetCellValue(0, 0, &value), 0);
    // Reading the shown text 1.23e+03 would give 1230, so the exact value must be kept apart from
    // the text.
    EXPECT_EQ(value, 1234.5);
    EXPECT_EQ(grid.item(0, 0)->text().trimmed(), QStringLiteral("1.23e+03"));
    // Once the text changes, the text is the value.
    grid.item(0, 0)->setText(QStringLiteral("7.5"));
    ASSERT_EQ(table.GetCellValue(0, 0, &value), 0);
    EXPECT_EQ(value, 7.5);
}

TEST_F(SetupTableValidated, OnlyFiniteNumbersAreNumbers)
{
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {{" 2.5 ", true}, {"-1e30", true}, {"nan", false}, {"inf", false}, {"-inf", false},
                          {" - ", false}, {"", false}, {"1,5", false}};
    for (const Case& c : cases) {
        grid.setItem(0, 0, new QTableWidgetItem(QString::fromLatin1(c.text)));
        double value = 0.0;
        EXPECT_EQ(table.GetCellValue(0, 0, &value) == 0, c.number) << c.text;
    }
    double value = 0.0;
    // No item was ever set in this cell, which reads as not a number.
    EXPECT_EQ(table.GetCellValue(5, 1, &value), 1);
    // A formula's result that is not a number is not one either.
    table.SetCellValue(1, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(table.GetCellValue(1, 0, &value), 1);
}

TEST_F(SetupTableValidated, AppendedValuesGoBelowTheLastTextInAnyColumn)
{
    table.AppendColumnValues(0, {1.0, 2.0});
    EXPECT_EQ(table.LastOccupiedRow(), 1);
    // The x in row 4 counts as occupied though it is no number and stands in the other column,
    // while the dash in row 6 does not count. Appending therefore starts at row 5 and writes over
    // the dash.
    grid.setItem(4, 1, new QTableWidgetItem(QStringLiteral("x")));
    grid.setItem(6, 0, new QTableWidgetItem(QStringLiteral(" - ")));
    table.AppendColumnValues(0, {3.0, 4.0, 5.0, 6.0, 7.0});
    double value = 0.0;
    ASSERT_EQ(table.GetCellValue(5, 0, &value), 0);
    EXPECT_EQ(value, 3.0);
    ASSERT_EQ(table.GetCellValue(9, 0, &value), 0);
    EXPECT_EQ(value, 7.0);
    // The last value lands in row 9, the final row of ten, and the spare row after it brings the
    // table to 20.
    EXPECT_EQ(grid.rowCount(), 20);
    EXPECT_EQ(table.LastOccupiedRow(), 9);
}

TEST_F(SetupTableValidated, RangeCheckNamesTheFirstValueOutsideAndCountsCompleteRows)
{
    table.SetColumnRange(1, 0, 1e6);
    table.SetCellValue(0, 0, 5);
    // The limits belong to the range, so exactly 1e6 passes.
    table.SetCellValue(0, 1, 1e6);
    table.SetCellValue(1, 0, 6);
    bool ok = false;
    // Row 1 has no second value yet, so only row 0 is counted.
    EXPECT_EQ(table.ValidateCells(true, &ok), 1);
    EXPECT_TRUE(ok);
    table.SetCellValue(1, 1, 2e6);
    // One value out of range makes the whole count 0, even though row 0 is still good.
    EXPECT_EQ(table.ValidateCells(true, &ok), 0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.first(),
              QStringLiteral("Table entry lies outside of allowable range of [ 0 , 1e+06 ] \n\n  row = 2 , column = 2"));
    // This count ignores the ranges and reports nothing: both rows are filled, and the message
    // count stays at 1.
    EXPECT_EQ(table.CountCompleteRows(), 2);
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(SetupTableValidated, RowEditsWithoutASelectionOrCurrentRowDoNothing)
{
    table.SetCellValue(2, 0, 1.0);
    // Index -1 leaves the grid with no current cell, so neither edit has a row to work on.
    grid.setCurrentCell(-1, -1);
    grid.clearSelection();
    table.RemoveSelectedRows();
    table.InsertRow();
    EXPECT_EQ(grid.rowCount(), 10);
    table.SetCurrentRow(2);
    table.InsertRow();
    EXPECT_EQ(grid.rowCount(), 11);
    // The new row goes in above the current one: row 2 is now empty and its value has moved to row
    // 3.
    EXPECT_EQ(grid.item(2, 0), nullptr);
    EXPECT_NE(grid.item(3, 0), nullptr);
    table.ClearAll();
    // Clearing also brings the 11 rows back to ten.
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(table.LastOccupiedRow(), -1);
}

}  // namespace
}  // namespace didevod::test

/*
 * Tests the table editor by typing, clicking buttons and choosing menu items, then comparing three
 * things: the text in the grid, the messages raised and the committed table. The grid is a working
 * copy: typing and LoadTableRowList change only the grid, and Apply or OK moves its complete rows,
 * sorted by the first column, into the table that GetTableRowList returns. Cells show rounded text
 * but keep the exact value behind it, so many tests check both.
 */
#include "setup/file_reading_table_impl.h"
#include "setup/fr_table_x_grid_dlg_impl.h"
#include "setup/table_copy_buffer.h"
#include "tests/setup/table_editor_support.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// A shown 2-column editor set up as the radiation-temperature pages set up theirs.
class TableEditor : public testing::Test {
protected:
    TableEditor()
    {
        SetUpAsDriveTemperatureEditor(editor, QStringLiteral("Time (sec)"));
        editor.ShowStoredTable();
        // TypeCell looks for a visible cell editor, so the window must be shown before a test
        // types.
        editor.show();
    }

    FakeMainWindow mainWindow;
    PageMessages messages;
    FileReadingTableImpl editor{nullptr, mainWindow, 2, QStringLiteral("min1t")};
};

using SetupTableEditor = TableEditor;

TEST_F(SetupTableEditor, ApplyCommitsCompleteRowsSortedAndLeavesTheGridAsTyped)
{
    TypeRows(editor, {{"3", "2"}, {"abc", "7"}, {"1", "5"}});
    // The message comes while typing; the bad text stays in its cell and makes row 1 incomplete.
    ASSERT_EQ(messages.texts, QStringList{QStringLiteral("Problem Converting Value to a Double\n\nValue:  abc")});
    EXPECT_EQ(CellText(editor, 1, 0), QStringLiteral("abc"));
    EXPECT_EQ(CellText(editor, 0, 0), QStringLiteral("    3.000e+00   "));
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());

    Click(&editor, "m_applyBtn");
    // The row with abc is left out and 1 sorts before 3, but only in the committed table; the grid
    // keeps the typed order.
    EXPECT_EQ(Values(editor.GetTableRowList()), (std::vector<std::vector<double>>{{1, 5}, {3, 2}}));
    EXPECT_EQ(editor.GetTableRowList().editorFlag(), 0);
    EXPECT_EQ(CellText(editor, 0, 0), QStringLiteral("    3.000e+00   "));
    EXPECT_EQ(CellText(editor, 1, 0), QStringLiteral("abc"));
    // Still the one message from typing: Apply skips the incomplete row silently.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(SetupTableEditor, AValueOutsideItsRangeCommitsNothingAndOkStaysOpen)
{
    editor.SetColumnRange(1, 0, 1e6);
    TypeRows(editor, {{"5", "2e6"}});
    Click(&editor, "m_okBtn");
    // The message counts rows and columns from 1, so the grid's cell (0, 1) is row 1, column 2.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Table entry lies outside of allowable range of [ 0 , 1e+06 ] \n\n  row = 1 , column = 2")});
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());
    EXPECT_TRUE(editor.isVisible());

    // The upper limit itself is within the range, so this value commits and OK now hides the
    // editor.
    TypeCell(editor, 0, 1, QStringLiteral("1e6"));
    Click(&editor, "m_okBtn");
    EXPECT_EQ(Values(editor.GetTableRowList()), (std::vector<std::vector<double>>{{5, 1e6}}));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(SetupTableEditor, SortRefreshKeepsCompleteRowsSortedAndFormatted)
{
    TypeRows(editor, {{"3", "1"}, {"1", "2"}, {"2", "x"}});
    // Typing x raised a message; clearing it lets the check below cover the sort alone.
    messages.texts.clear();
    Click(&editor, "m_sortTableBtn");
    QTableWidget* grid = Grid(editor);
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(CellText(editor, 0, 0), QStringLiteral("    1.000e+00   "));
    EXPECT_EQ(CellText(editor, 0, 1), QStringLiteral("    2.000e+00   "));
    EXPECT_EQ(CellText(editor, 1, 0), QStringLiteral("    3.000e+00   "));
    // The row 2, x is gone from the grid: unlike Apply, the refresh rewrites the grid with the
    // complete rows only.
    for (int row = 2; row < 10; ++row)
        EXPECT_EQ(CellText(editor, row, 0), QString()) << row;
    EXPECT_TRUE(messages.texts.isEmpty());
    // The refresh rearranges the grid but commits nothing.
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());
}

TEST_F(SetupTableEditor, SortRefreshGoesOnAfterARangeMessage)
{
    editor.SetColumnRange(1, 0, 1e6);
    TypeRows(editor, {{"3", "2e6"}, {"1", "2"}});
    Click(&editor, "m_sortTableBtn");
    // Here a range message does not stop the work as it does for Apply: the row with 2e6 is kept
    // and sorted to row 1.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(CellText(editor, 0, 0), QStringLiteral("    1.000e+00   "));
    EXPECT_EQ(CellText(editor, 1, 1), QStringLiteral("    2.000e+06   "));
}

TEST_F(SetupTableEditor, LoadingATableWritesSilentlyAndKeepsEveryValueExact)
{
    std::vector<std::vector<double>> rows;
    // The first column ascends, so the sort in ApplyTable keeps this order and the rows can be
    // compared directly. At three decimals 1234.5 shows as 1.235e+03, so reading the text back
    // would lose digits.
    for (int i = 0; i < 100; ++i)
        rows.push_back({i * 1.0e-10, 1234.5 + i});
    editor.LoadTableRowList(Rows(2, rows));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(Grid(editor)->rowCount(), 110);
    ASSERT_EQ(editor.ApplyTable(), 0);
    EXPECT_EQ(Values(editor.GetTableRowList()), rows);
}

TEST_F(SetupTableEditor, OkWithoutAnEditStoresAThreeColumnTableExactly)
{
    FileReadingTableImpl twoTemperatures(nullptr, mainWindow, 3, QStringLiteral("min2t"));
    const std::vector<std::vector<double>> rows = {{1.2345e-9, 1234.5, 98765.4321}, {2.5e-9, 0.0012345, 1.0}};
    // This sets the stored table, not the grid; ShowStoredTable then fills the grid, from which OK
    // commits.
    twoTemperatures.SetTableRowList(Rows(3, rows));
    twoTemperatures.ShowStoredTable();
    twoTemperatures.show();
    Click(&twoTemperatures, "m_okBtn");
    EXPECT_EQ(Values(twoTemperatures.GetTableRowList()), rows);
    EXPECT_FALSE(twoTemperatures.isVisible());
}

TEST_F(SetupTableEditor, ATypedValueIsKeptAsTypedBehindItsRoundedText)
{
    TypeRows(editor, {{"1.23456789e-9", "1234.5"}});
    EXPECT_EQ(CellText(editor, 0, 1), QStringLiteral("    1.235e+03   "));
    // The cell shows 1.235e+03, yet 1234.5 must be committed, so the value cannot be read from the
    // text.
    ASSERT_EQ(editor.ApplyTable(), 0);
    EXPECT_EQ(Values(editor.GetTableRowList()), (std::vector<std::vector<double>>{{1.23456789e-9, 1234.5}}));
}

TEST_F(SetupTableEditor, CancelAndCloseHideTheEditorAndCommitNothing)
{
    TypeRows(editor, {{"1", "2"}});
    Click(&editor, "m_cancelBtn");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());
    // Cancel leaves the typed text in the grid; only the commit is skipped.
    EXPECT_EQ(CellText(editor, 0, 0), QStringLiteral("    1.000e+00   "));
    editor.show();
    // The x-grid dialog is a window of its own, so closing the editor has to hide it as well.
    editor.XGridDialog().show();
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.XGridDialog().isVisible());
}

TEST_F(SetupTableEditor, ClearTableLeavesTenEmptyRows)
{
    editor.LoadTableRowList(Rows(2, {{1, 2}, {3, 4}}));
    // Makes the grid larger than ten rows, so that the clear has to shrink it.
    Grid(editor)->setRowCount(25);
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("Clear &table"));
    EXPECT_EQ(Grid(editor)->rowCount(), 10);
    EXPECT_EQ(Grid(editor)->columnCount(), 2);
    EXPECT_EQ(editor.ValidatedTable().LastOccupiedRow(), -1);
}

TEST_F(SetupTableEditor, DeleteRemovesTheSelectedRowsAndEscapeAndEnterDoNothing)
{
    editor.LoadTableRowList(Rows(2, {{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    Select(editor, 1, 0, 2, 1);
    QTest::keyClick(Grid(editor), Qt::Key_Delete);
    // The four rows load into a grid of ten; two are deleted, and the row starting with 4 moves up
    // from row 3 to row 1.
    EXPECT_EQ(Grid(editor)->rowCount(), 8);
    EXPECT_EQ(CellText(editor, 1, 0), QStringLiteral("    4.000e+00   "));

    // A QDialog by default closes on Escape and presses its default button on Return; here neither
    // key may hide the editor or commit the grid.
    QTest::keyClick(&editor, Qt::Key_Escape);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());

    Grid(editor)->setCurrentCell(1, 0);
    // The new row goes in above the current one, so the row starting with 4 moves from 1 to 2.
    QTest::keyClick(&editor, Qt::Key_Insert);
    EXPECT_EQ(Grid(editor)->rowCount(), 9);
    EXPECT_EQ(CellText(editor, 1, 0), QString());
    EXPECT_EQ(CellText(editor, 2, 0), QStringLiteral("    4.000e+00   "));
}

TEST_F(SetupTableEditor, EditsWithoutASelectionDoNothing)
{
    editor.LoadTableRowList(Rows(2, {{1, 10}}));
    Grid(editor)->clearSelection();
    // Copy comes first, so the zero rows checked below show that it left the buffer untouched.
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("&Copy"));
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("&Paste"));
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("Clea&r"));
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("&Delete Rows"));
    EXPECT_EQ(Grid(editor)->rowCount(), 10);
    EXPECT_EQ(CellText(editor, 0, 0), QStringLiteral("    1.000e+00   "));
    EXPECT_EQ(mainWindow.GetTableCopyBuffer().GetTable()->rowCount(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupTableEditor, ClearEmptiesTheSelectedCells)
{
    editor.LoadTableRowList(Rows(2, {{1, 10}, {2, 20}}));
    Select(editor, 0, 1, 1, 1);
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("Clea&r"));
    EXPECT_EQ(CellText(editor, 0, 1), QString());
    EXPECT_EQ(CellText(editor, 1, 1), QString());
    EXPECT_EQ(CellText(editor, 1, 0), QStringLiteral("    2.000e+00   "));
    // Both rows now lack their second value. ApplyTable still returns 0 and commits an empty table
    // without a message.
    EXPECT_EQ(editor.ApplyTable(), 0);
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupTableEditor, MenusReadFileEditAndPlotOnlyWhereAPlotCanBeDrawn)
{
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Radiation Temperature at R-min"));
    EXPECT_EQ(MenuTitles(editor), (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit")}));
    RecordingPlotter plotter;
    mainWindow.tablePlotterFactory = &plotter;
    mainWindow.openGLAvailable = true;
    struct Case {
        int columns;
        bool openGL;
        bool plotter;
        bool plotMenu;
    };
    // The plot menu needs all three: at least two columns, OpenGL and a plotter factory. The last
    // case also sets the factory pointer back to null, so mainWindow, which outlives the local
    // plotter, keeps no pointer to it.
    const Case cases[] = {{2, true, true, true}, {3, true, true, true}, {1, true, true, false},
                          {2, false, true, false}, {2, true, false, false}};
    for (const Case& c : cases) {
        mainWindow.openGLAvailable = c.openGL;
        mainWindow.tablePlotterFactory = c.plotter ? &plotter : nullptr;
        // Built after the two settings, so that its menus can depend on them from the start.
        FileReadingTableImpl table(nullptr, mainWindow, c.columns);
        QStringList expected{QStringLiteral("&File"), QStringLiteral("&Edit")};
        if (c.plotMenu)
            expected << QStringLiteral("&Plot");
        EXPECT_EQ(MenuTitles(table), expected) << c.columns << " columns";
        EXPECT_EQ(Grid(table)->columnCount(), c.columns);
    }
    EXPECT_FALSE(Child<QPushButton>(&editor, "m_setYValuesBtn")->isVisibleTo(&editor));
    // The fixture's setup called HideCopyTableButtons.
    EXPECT_FALSE(Child<QPushButton>(&editor, "m_copyTableToBtn")->isVisibleTo(&editor));
    EXPECT_TRUE(Child<QPushButton>(&editor, "m_setXGridBtn")->isVisibleTo(&editor));
}

}  // namespace
}  // namespace didevod::test

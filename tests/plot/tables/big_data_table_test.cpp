// The editable table on its own and in a data set's window: sorting,
// which commands are offered for which selection, the menus, and the mouse.

#include "plot/data_table_menus.h"
#include "plot/table_copy_buffer.h"
#include "tests/plot/tables/table_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

namespace didevod::test {
namespace {

TEST(BigDataTable, SortPutsNumbersFirstThenEmptyAndTextCells)
{
    // These tests have no fixture to create the application, which must exist before the first
    // widget.
    PlotTestApplication();
    BigDataTable table(false, nullptr, "table");
    table.ResetShape(4, 1);
    const QStringList texts = {"3", "", "1", "abc"};
    for (int row = 0; row < 4; ++row) {
        table.SetCellText(row, 0, texts[row]);
    }
    QList<int> announced;
    // Each signal adds its two numbers to one flat list, so the expected {0, 1} means exactly one
    // signal, for one column starting at column 0. A second signal would make the list longer.
    QObject::connect(&table, &BigDataTable::ColumnDataChanged, &table,
                     [&announced](int first, int count) { announced << first << count; });
    // SortColumn takes no argument and works on the column of the current cell.
    table.SetCurrentCell(0, 0);
    table.SortColumn();
    EXPECT_EQ(table.GetCellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(table.GetCellText(1, 0), QStringLiteral("3"));
    QStringList last = {table.GetCellText(2, 0), table.GetCellText(3, 0)};
    // The order of the empty and the text cell among themselves is left open, so they are sorted
    // before the comparison.
    last.sort();
    EXPECT_EQ(last, (QStringList{"", "abc"}));
    EXPECT_EQ(announced, (QList<int>{0, 1}));
}

TEST(BigDataTable, SortOfOneColumnLeavesTheOthersAndRowsWithoutCells)
{
    PlotTestApplication();
    BigDataTable table(false, nullptr, "table");
    table.ResetShape(4, 2);
    const double column0[] = {4, 2, 3, 1};
    for (int row = 0; row < 4; ++row) {
        // Row 2 gets no cell at all in column 0, unlike the empty text in the test above, which is
        // a cell and moves behind the numbers. The 3 in the array is therefore not used.
        if (row != 2) {
            table.SetCellValue(row, 0, column0[row]);
        }
        table.SetCellValue(row, 1, 10 * (row + 1));
    }
    table.SetCurrentCell(0, 0);
    table.SortColumn();
    // Row 2 has no cell in column 0 and keeps its place; the others take 1, 2, 4.
    EXPECT_EQ(table.GetCellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(table.GetCellText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(table.GetCellText(2, 0), QString());
    EXPECT_EQ(table.GetCellText(3, 0), QStringLiteral("4"));
    // The second column still reads 10, 20, 30, 40 from the top, so the sort moved single cells
    // and not whole rows.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table.GetCellValue(row, 1), 10.0 * (row + 1));
    }
}

TEST(BigDataTable, WithoutACopyBufferThereIsNoCutCopyOrPaste)
{
    PlotTestApplication();
    BigDataTable table(true, nullptr, "table");
    table.ResetShape(3, 2);
    // A block is first row, number of rows, first column, number of columns, so this is the whole
    // of row 0 in a table two columns wide.
    table.SelectBlock({0, 1, 0, 2});
    // Deleting rows is allowed, so the selection does count as whole rows, and copy and cut are
    // disabled for want of a buffer.
    EXPECT_TRUE(table.deleteRows->isEnabled());
    EXPECT_FALSE(table.copy->isEnabled());
    EXPECT_FALSE(table.cut->isEnabled());
    BigDataTableMenuEdit edit(&table, nullptr, nullptr);
    EXPECT_TRUE(edit.actions().isEmpty());
    MenuHorizHeader columns(&table, nullptr, nullptr);
    EXPECT_EQ(MenuEntries(columns),
              (QStringList{"insertCols", "addCols", "deleteCols", "setColData", "sortColData"}));
    MenuVertHeader rows(&table, nullptr, nullptr);
    EXPECT_EQ(MenuEntries(rows), (QStringList{"insertRows", "addRows", "deleteRows"}));

    VTableCopyBuffer buffer;
    table.SetCopyBuffer(&buffer);
    // A second menu is built now that the table has a buffer, and it holds the three entries the
    // first one lacked.
    BigDataTableMenuEdit withBuffer(&table, nullptr, nullptr);
    EXPECT_EQ(MenuEntries(withBuffer), (QStringList{"cut", "copy", "paste"}));
}

class DataTableEnabling : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        OpenShotTable();
    }

    // The names are sorted so that the order in which the actions were created does not matter.
    // Expected lists must be in alphabetical order too.
    QStringList Enabled() const
    {
        QStringList enabled;
        for (const QAction* action : table->findChildren<QAction*>()) {
            if (action->isEnabled()) {
                enabled.append(action->objectName());
            }
        }
        enabled.sort();
        return enabled;
    }
};

TEST_F(DataTableEnabling, ActionsFollowTheSelection)
{
    struct Case {
        const char* name;
        BigDataTable::Block selection;
        QStringList enabled;
    };
    // The table has 5 rows and 3 columns. A block that spans neither full rows nor full columns
    // enables no more than an empty selection does. The X column, column 0, can be cut or deleted,
    // but nothing can be inserted before it and it cannot be made X again.
    const Case cases[] = {
        {"nothing", {}, {"addCols", "addRows", "setAsX"}},
        {"whole rows", {1, 2, 0, 3}, {"addCols", "addRows", "copy", "cut", "deleteRows", "insertRows", "setAsX"}},
        {"whole column",
         {0, 5, 1, 1},
         {"addCols", "addRows", "copy", "cut", "deleteCols", "insertCols", "setAsX", "setColData", "sortColData"}},
        {"part of a block", {0, 2, 0, 2}, {"addCols", "addRows", "setAsX"}},
        {"X column", {0, 5, 0, 1}, {"addCols", "addRows", "copy", "cut", "deleteCols", "setColData", "sortColData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->clearSelection();
        // The default block has no rows and cannot be selected, so the actions are brought up to
        // date by a direct call.
        if (c.selection.rows > 0) {
            table->SelectBlock(c.selection);
        } else {
            table->EnableActions();
        }
        EXPECT_EQ(Enabled(), c.enabled);
    }
}

TEST_F(DataTableEnabling, PasteIsOfferedOnlyAfterACopyInTheSameTable)
{
    // A second window over another data set of the same graph, so both tables have the graph's
    // buffer within reach.
    auto* otherWindow = new DlgViewTable(other, graph.get(), "DlgViewTable");
    VGraphDataTable* otherTable = otherWindow->GetTable();
    SelectRows(0, 1);
    table->copy->trigger();
    EXPECT_TRUE(table->paste->isEnabled());
    EXPECT_FALSE(otherTable->paste->isEnabled());
    // The graph's one buffer holds what was copied.
    EXPECT_EQ(graph->GetCopyBuffer()->GetCopiedBlock().rows, 1);
    EXPECT_EQ(graph->GetCopyBuffer()->GetCopiedBlock().columns.size(), 3u);

    // One paste a copy.
    SelectRows(4, 1);
    table->paste->trigger();
    // Row 0 was copied and row 4 was selected for the paste, so the value 10 now stands in row 4.
    // The paste also used up the copy, which disables the action again.
    EXPECT_EQ(ValuesOf(n)[4], 10.0);
    EXPECT_FALSE(table->paste->isEnabled());
}

TEST_F(DataTableEnabling, MenusOfTheWindowAndTheHeaders)
{
    const QList<QMenu*> menus = window->findChildren<QMenu*>();
    QStringList titles;
    for (const QMenu* menu : menus) {
        titles.append(menu->title());
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Edit")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Rows")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Columns")));
    for (const QMenu* menu : menus) {
        if (menu->title() == QStringLiteral("Columns")) {
            EXPECT_EQ(MenuEntries(*menu), (QStringList{"insertCols", "addCols", "deleteCols", "setColData",
                                                       "sortColData", "setAsX"}));
        }
    }

    window->show();
    QHeaderView* columns = table->horizontalHeader();
    // The event goes to the viewport, the child widget in which a header view receives its mouse
    // events. The point is 3 pixels inside section 2, whose position is defined once the window is
    // laid out.
    QTest::mousePress(columns->viewport(), Qt::RightButton, {},
                      QPoint(columns->sectionViewportPosition(2) + 3, 3));
    ASSERT_EQ(shownMenus.size(), 1);
    // The header's menu puts the edit entries in front of those of the Columns menu.
    EXPECT_EQ(shownMenus[0], (QStringList{"cut", "copy", "paste", "insertCols", "addCols", "deleteCols",
                                          "setColData", "sortColData", "setAsX"}));
    // The right click also moves the current cell and selects the whole column, so the entries act
    // on the column that was clicked.
    EXPECT_EQ(table->GetCurrentColumn(), 2);
    EXPECT_TRUE(table->IsWholeColumnBlock(table->GetSelectionBlock()));
    EXPECT_TRUE(table->sortColData->isEnabled());

    QHeaderView* rows = table->verticalHeader();
    QTest::mousePress(rows->viewport(), Qt::RightButton, {}, QPoint(3, rows->sectionViewportPosition(3) + 3));
    ASSERT_EQ(shownMenus.size(), 2);
    EXPECT_EQ(shownMenus[1], (QStringList{"cut", "copy", "paste", "insertRows", "addRows", "deleteRows"}));
    EXPECT_EQ(table->GetCurrentRow(), 3);
    EXPECT_TRUE(table->deleteRows->isEnabled());
}

TEST_F(DataTableEnabling, RightClickInTheCellsWhileEditingDoesNothing)
{
    window->show();
    window->activateWindow();
    // A line edit can take the keyboard focus only in the active window, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QModelIndex cell = table->model()->index(0, 0);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* editor = table->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    // The click is aimed at another cell than the edited one. Had it been handled, the current
    // cell would have moved from (0, 0) to (3, 2) and the editor would have lost its focus.
    const QRect target = table->visualRect(table->model()->index(3, 2));
    QTest::mousePress(table->viewport(), Qt::RightButton, {}, target.center());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(table->GetCurrentRow(), 0);
    EXPECT_EQ(table->GetCurrentColumn(), 0);
}

TEST_F(DataTableEnabling, RowNumbersAndALeftMarginForTheLargestRow)
{
    // Sections count from 0 while the labels count from 1, so section 4 is labelled 5, the last
    // row.
    EXPECT_EQ(table->GetModel()->headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1);
    EXPECT_EQ(table->GetModel()->headerData(4, Qt::Vertical, Qt::DisplayRole).toInt(), 5);
    // The margin has room for the largest row number, 5, with the width of a "W" on either side.
    EXPECT_GE(table->verticalHeader()->minimumWidth(), window->fontMetrics().horizontalAdvance(QStringLiteral("W5W")));
}

}  // namespace
}  // namespace didevod::test

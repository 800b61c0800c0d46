/*
 * Tests block copy and paste in the table editor, driven through its Edit menu. The copy buffer
 * belongs to the fake main window, so editors built on the same window share it. FillBuffer writes
 * the buffer directly to test paste alone, while the last test copies from one editor and pastes
 * into another. Results are read as cell text, recorded messages and the rows that ApplyTable
 * commits.
 */
#include "setup/file_reading_table_impl.h"
#include "setup/table_copy_buffer.h"
#include "tests/setup/table_editor_support.h"

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// A shown 2-column editor with the grid's 15 rows.
class TableClipboard : public testing::Test {
protected:
    TableClipboard() { editor.show(); }

    // The main window's buffer holding `rows` rows of two texts: "r<i>c<j>".
    void FillBuffer(int rows)
    {
        QTableWidget* buffer = mainWindow.GetTableCopyBuffer().GetTable();
        buffer->setRowCount(rows);
        buffer->setColumnCount(2);
        // Cell (i, j) holds i * 10 + j + 1, so three rows read 1 2, 11 12 and 21 22, and a pasted
        // text tells which buffer cell it came from.
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < 2; ++j)
                buffer->setItem(i, j, new QTableWidgetItem(QStringLiteral("%1").arg(i * 10 + j + 1)));
        }
    }

    // Declared before the editor, which takes it by reference, so that it is built first and
    // destroyed last.
    FakeMainWindow mainWindow;
    PageMessages messages;
    FileReadingTableImpl editor{nullptr, mainWindow, 2};
};

using SetupTableClipboard = TableClipboard;

TEST_F(SetupTableClipboard, PasteIsAcceptedOnlyWhereTheBufferFitsTheSelection)
{
    struct Case {
        const char* what;
        int top, left, bottom, right;
        bool accepted;
        const char* refusal;
    };
    const char* twoRows = "Buffer size inconsistent with table selection.\n\n"
                          "  Buffer size:  rows = 3    columns = 2\n  Table selection:  rows = 2    columns = 2";
    const char* secondColumn = "Buffer size inconsistent with table selection.\n\n"
                               "  Buffer size:  rows = 3    columns = 2\n  Table selection:  rows = 1    columns = 1";
    // One cell in column 0 only marks where the 3 x 2 block starts, and a selection of all 15 rows
    // takes a shorter buffer too. Rows 4 to 5 are neither of these and do not match three rows;
    // from column 1 the block would need a third column.
    const Case cases[] = {
        {"one cell in column 0", 4, 0, 4, 0, true, nullptr},
        {"three rows", 4, 0, 6, 1, true, nullptr},
        {"all rows", 0, 0, 14, 1, true, nullptr},
        {"two rows", 4, 0, 5, 1, false, twoRows},
        {"one cell in column 1", 4, 1, 4, 1, false, secondColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("Clear &table"));
        // Clearing leaves ten rows, so the grid goes back to 15 for the selection that reaches row
        // 14.
        Grid(editor)->setRowCount(15);
        FillBuffer(3);
        Select(editor, c.top, c.left, c.bottom, c.right);
        ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("&Paste"));
        if (c.accepted) {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_EQ(CellText(editor, c.top, 0), QStringLiteral("1"));
            EXPECT_EQ(CellText(editor, c.top + 2, 1), QStringLiteral("22"));
        } else {
            EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(c.refusal)});
            // -1 means no occupied row: a refused paste writes no cell.
            EXPECT_EQ(editor.ValidatedTable().LastOccupiedRow(), -1);
        }
    }
}

TEST_F(SetupTableClipboard, APasteLowInTheGridGrowsItAndKeepsEveryRow)
{
    FillBuffer(3);
    // Row 14 is the last of the 15, so the three pasted rows take 14 to 16 and need at least 17.
    Select(editor, 14, 0, 14, 0);
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("&Paste"));
    EXPECT_EQ(Grid(editor)->rowCount(), 20);
    EXPECT_EQ(CellText(editor, 14, 0), QStringLiteral("1"));
    EXPECT_EQ(CellText(editor, 16, 1), QStringLiteral("22"));
    // Pasted text is neither re-formatted nor checked until it is applied.
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_EQ(editor.ApplyTable(), 0);
    EXPECT_EQ(Values(editor.GetTableRowList()), (std::vector<std::vector<double>>{{1, 2}, {11, 12}, {21, 22}}));
}

TEST_F(SetupTableClipboard, BlocksMoveBetweenEditorsWithTheirExactValues)
{
    FileReadingTableImpl other(nullptr, mainWindow, 2);
    other.show();
    // Three decimals show 1234.5 rounded, so the exact value expected after the paste cannot come
    // from the text alone.
    editor.SetColumnFormat(1, QStringLiteral("e"), 3);
    editor.LoadTableRowList(Rows(2, {{1.2345e-9, 1234.5}, {2e-9, 0.5}}));
    Select(editor, 0, 0, 1, 1);
    ChooseMenuItem(editor, QStringLiteral("&Edit"), QStringLiteral("&Copy"));
    EXPECT_EQ(mainWindow.GetTableCopyBuffer().GetTable()->rowCount(), 2);
    EXPECT_EQ(mainWindow.GetTableCopyBuffer().GetTable()->columnCount(), 2);

    Select(other, 3, 0, 3, 0);
    ChooseMenuItem(other, QStringLiteral("&Edit"), QStringLiteral("&Paste"));
    // The other editor was given no column format of its own, yet it shows the source's text.
    EXPECT_EQ(CellText(other, 3, 1), CellText(editor, 0, 1));
    ASSERT_EQ(other.ApplyTable(), 0);
    EXPECT_EQ(Values(other.GetTableRowList()), (std::vector<std::vector<double>>{{1.2345e-9, 1234.5}, {2e-9, 0.5}}));

    // A copied cell without an item copies as an empty text.
    Select(other, 9, 0, 9, 1);
    ChooseMenuItem(other, QStringLiteral("&Edit"), QStringLiteral("&Copy"));
    // The item is dereferenced, so the copy must put one in the buffer even for a cell that had
    // none.
    EXPECT_EQ(mainWindow.GetTableCopyBuffer().GetTable()->item(0, 0)->text(), QString());
    EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test

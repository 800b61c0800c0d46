/*
 * Drives the table editor's export and import menu actions with real files in a temporary
 * directory and checks the bytes, the grid and the messages. A fake main window answers the file
 * chooser, so the path has to be queued with WillChoose before the menu item is chosen. An import
 * passes from the chosen file to the column selector, then to the grid on OK, and reaches the
 * stored table only on Apply.
 */
#include "setup/file_column_selector_impl.h"
#include "setup/file_reading_table_impl.h"
#include "tests/setup/table_editor_support.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// DIDEVOD_TEST_DATA_DIR must expand to a string literal, because the paths are formed by literal
// concatenation at compile time.
const QString kImportFixture = QStringLiteral(DIDEVOD_TEST_DATA_DIR "/setup/table_import.txt");
const QString kExportGolden = QStringLiteral(DIDEVOD_TEST_DATA_DIR "/setup/table_export.txt");

QByteArray FileBytes(const QString& path)
{
    // A file that does not open is a non-fatal failure here; the read then yields no bytes, so the
    // caller's comparison still runs.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The number of lines the selector shows shaded as headers.
int ShadedLines(FileColumnSelectorImpl& selector)
{
    auto* text = Child<QPlainTextEdit>(&selector, "m_fileTextEdit");
    const QList<QTextEdit::ExtraSelection> shaded = text->extraSelections();
    if (shaded.isEmpty())
        return 0;
    EXPECT_EQ(shaded.first().cursor.selectionStart(), 0);
    return text->document()->findBlock(shaded.first().cursor.selectionEnd()).blockNumber();
}

// A shown 2-column editor titled "Test Table".
class TableFiles : public testing::Test {
protected:
    TableFiles()
    {
        editor.SetTableTitle(QStringLiteral("Test Table"));
        editor.show();
    }

    // Imports the file through the File menu; the selector, null when none is shown.
    FileColumnSelectorImpl* Import(const QString& path)
    {
        // Queued first, since the chooser is answered while the menu action runs.
        mainWindow.WillChoose(path);
        ChooseMenuItem(editor, QStringLiteral("&File"), QStringLiteral("&Import data..."));
        EXPECT_EQ(mainWindow.choosers.back().filter, QStringLiteral("All files (*)"));
        // The selector can exist while hidden, for instance after a failed second import, so a
        // non-null pointer alone does not show that this import opened it.
        FileColumnSelectorImpl* selector = editor.ColumnSelector();
        return selector != nullptr && selector->isVisible() ? selector : nullptr;
    }

    QString Export()
    {
        // The name is fixed, so a second export in one test writes to the same path as the first.
        const QString path = directory.filePath(QStringLiteral("table.txt"));
        mainWindow.WillChoose(path);
        ChooseMenuItem(editor, QStringLiteral("&File"), QStringLiteral("&Export data..."));
        EXPECT_EQ(mainWindow.choosers.back().caption, QStringLiteral("Dataset file"));
        return path;
    }

    // Declared before the editor, which is handed it on construction; members are destroyed in
    // reverse order, so the window also outlives the editor.
    FakeMainWindow mainWindow;
    PageMessages messages;
    QTemporaryDir directory;
    FileReadingTableImpl editor{nullptr, mainWindow, 2};
};

using SetupTableExport = TableFiles;
using SetupTableImport = TableFiles;

TEST_F(SetupTableExport, WritesTheHeadingsAndTheCompleteRowsOfTheGrid)
{
    // An empty grid still gives the title, the headings and the end line, with no rows between
    // them.
    EXPECT_EQ(FileBytes(Export()), QByteArray("#Table Data:  Test Table\n#\n#  Time (sec)      Test Table\n#end data\n"));
    editor.LoadTableRowList(Rows(2, {{0.0, 1.5}, {1e-9, 2.5}}));
    // Row 5 gets a time but no second value, which leaves it incomplete.
    TypeCell(editor, 5, 0, QStringLiteral("7"));
    EXPECT_EQ(FileBytes(Export()), FileBytes(kExportGolden));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupTableExport, NanosecondTablesSayNanosecondsAndAFailedWriteIsReportedWithTheSystemsReason)
{
    editor.SetTimeUnit(TableTimeUnit::Nanoseconds);
    EXPECT_TRUE(FileBytes(Export()).contains("\n#  Time (ns)      Test Table\n"));
    // The directory "missing" is never created, so opening the file for writing fails with the
    // system's own text, which the message must end with.
    const QString unwritable = directory.filePath(QStringLiteral("missing/table.txt"));
    mainWindow.WillChoose(unwritable);
    ChooseMenuItem(editor, QStringLiteral("&File"), QStringLiteral("&Export data..."));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unable to write the table data file \n") + unwritable +
                                          QStringLiteral("\nNo such file or directory")});
    // An empty path is what a cancelled Qt file dialog returns. The message count must stay at the
    // 1 left by the failed write.
    mainWindow.WillChoose(QString());
    ChooseMenuItem(editor, QStringLiteral("&File"), QStringLiteral("&Export data..."));
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(SetupTableImport, ChosenColumnsReachTheGridButNotTheStoredTable)
{
    FileColumnSelectorImpl* selector = Import(kImportFixture);
    ASSERT_NE(selector, nullptr);
    // The selector opens with the fixture's two comment lines already taken as headers, before any
    // header option is touched.
    EXPECT_EQ(ShadedLines(*selector), 2);
    // The editor has two columns, so the entry for a third is hidden. Asking relative to the
    // selector tests the field's own state rather than whether the window is on screen.
    EXPECT_FALSE(Child<QLineEdit>(selector, "m_column_3_Edit")->isVisibleTo(selector));
    Click(selector, "buttonOk");
    EXPECT_FALSE(selector->isVisible());
    ASSERT_EQ(editor.CompleteRows(), (std::vector<std::vector<double>>{{0.0, 1.5}, {1e-9, 2.5}}));
    // OK fills the grid only; the stored table stays empty until Apply is clicked.
    EXPECT_TRUE(editor.GetTableRowList().HasNoRows());
    Click(&editor, "m_applyBtn");
    EXPECT_EQ(Values(editor.GetTableRowList()), (std::vector<std::vector<double>>{{0.0, 1.5}, {1e-9, 2.5}}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupTableImport, AColumnNumberThatIsNotAnIntegerKeepsTheSelectorOpen)
{
    FileColumnSelectorImpl* selector = Import(kImportFixture);
    ASSERT_NE(selector, nullptr);
    TypeInto(selector, "m_column_1_Edit", QStringLiteral("x"));
    Click(selector, "buttonOk");
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Problem Converting Value to a Integer\n\nAt Label:  Table column #1:")});
    EXPECT_TRUE(selector->isVisible());
    // -1 means that no row holds text, so the refused entry put nothing into the grid.
    EXPECT_EQ(editor.ValidatedTable().LastOccupiedRow(), -1);
}

TEST_F(SetupTableImport, AFileThatCannotBeReadIsReportedAndLeavesNoStaleRows)
{
    FileColumnSelectorImpl* selector = Import(kImportFixture);
    ASSERT_NE(selector, nullptr);
    // Fills the result table with the fixture's two rows first, so that the count of 0 at the end
    // shows that the failed import dropped them.
    selector->ReadDataFile();
    ASSERT_EQ(selector->ResultTable().count(), 2);
    const QString missing = directory.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(Import(missing), nullptr);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unable to read the data file \n") + missing});
    EXPECT_EQ(editor.ColumnSelector()->ResultTable().count(), 0);
}

TEST_F(SetupTableImport, HeaderLinesAreCountedOrShadedByNumber)
{
    FileColumnSelectorImpl* selector = Import(kImportFixture);
    ASSERT_NE(selector, nullptr);
    Click(selector, "m_skipNumberRadio");
    struct Case {
        const char* typed;
        int shaded;
    };
    // Beyond the file's lines all but the last (empty) paragraph are shaded;
    // a negative count shades nothing.
    const Case cases[] = {{"3", 3}, {"10", 4}, {"-3", 0}, {"abc", 0}, {"1", 1}};
    // The cases share one selector and run in order. The last one leaves a count of 1 in the
    // field, and the import after the loop relies on it.
    for (const Case& c : cases) {
        TypeInto(selector, "m_skipNumLinesEdit", QString::fromLatin1(c.typed));
        EXPECT_EQ(ShadedLines(*selector), c.shaded) << c.typed;
        // The count follows the shading rather than the typed number: 10 gives 4, and -3 or text
        // gives 0.
        EXPECT_EQ(selector->HeaderLineCount(), c.shaded) << c.typed;
    }
    // One header line dropped: the second comment line is not a number row.
    Click(selector, "buttonOk");
    EXPECT_EQ(editor.CompleteRows(), (std::vector<std::vector<double>>{{0.0, 1.5}, {1e-9, 2.5}}));
}

}  // namespace
}  // namespace didevod::test

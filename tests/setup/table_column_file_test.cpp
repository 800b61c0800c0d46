/*
 * Checks reading chosen columns of numbers from text files, and counting the prefixed lines at
 * their start. Read writes a text to a temporary file, loads it into a TableRowList and returns
 * the rows as plain vectors, so a case is just input text and expected rows.
 */
#include "setup/column_file_reader.h"
#include "workspace/table_row_list.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace didevod::test {
namespace {

using NumberRows = std::vector<std::vector<double>>;

NumberRows Read(const QByteArray& text, int headerLines, const std::vector<int>& columns)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("data.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the text to disk before the reader opens the file.
    file.close();
    TableRowList table;
    table.SetNumColsAndClear(static_cast<int>(columns.size()));
    // Lines or columns that give no row are not a failure: the call still returns true and the
    // table just stays shorter or empty.
    EXPECT_TRUE(ReadColumnFile(path, headerLines, columns, table));
    NumberRows rows;
    for (const TableRow* row = table.head(); row != nullptr; row = row->next) {
        rows.emplace_back();
        for (int column = 0; column < row->numCols(); ++column)
            rows.back().push_back(row->GetColumnVal(column));
    }
    return rows;
}

TEST(SetupTableColumnFile, ReadsTheChosenIncreasingColumnsOfNumberLines)
{
    struct Case {
        const char* what;
        const char* text;
        int headerLines;
        std::vector<int> columns;
        NumberRows expected;
    };
    // Columns count from 1. In "1, 2" the comma ends field 1 and the blank ends an empty field 2,
    // so the 2 is field 3. A line gives a row only when each wanted field holds a finite number:
    // of "nan 1", "1 inf" and "2 3" only the last does.
    const Case cases[] = {
        {"blank and comma separated", "0.0 1.5\n1e-9,2.5\n", 0, {1, 2}, {{0.0, 1.5}, {1e-9, 2.5}}},
        {"a comma and a blank give an empty field", "1, 2\n", 0, {1, 2}, {}},
        {"so the second number is field 3", "1, 2\n", 0, {1, 3}, {{1, 2}}},
        {"a word in a wanted field", "abc 4 5\n", 0, {1, 2}, {}},
        {"decreasing columns", "1 2\n3 4\n", 0, {2, 1}, {}},
        {"column 0 is in no line", "1 2\n", 0, {0, 1}, {}},
        {"beyond every line", "1 2\n", 0, {1, 2147483647}, {}},
        {"not finite", "nan 1\n1 inf\n2 3\n", 0, {1, 2}, {{2, 3}}},
        {"header lines dropped, CR LF ends", "9 9\r\n1 2\r\n\r\n  3\t 4  \r\n", 1, {1, 2}, {{1, 2}, {3, 4}}},
        {"one column of three", "1 2 3\n4 5 6\n", 0, {3}, {{3}, {6}}},
        {"no line end at the end", "5 6", 0, {1, 2}, {{5, 6}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(QByteArray(c.text), c.headerLines, c.columns), c.expected) << c.what;
}

TEST(SetupTableColumnFile, CountsLeadingLinesWithThePrefixAndRefusesMissingFiles)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("data.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# a\n#b\n1 2\n# c\n");
    file.close();
    // The data line ends the count, so the "# c" after it is left out.
    EXPECT_EQ(CountLeadingLines(path, QStringLiteral("#")), 2);
    EXPECT_EQ(CountLeadingLines(path, QStringLiteral("!")), 0);
    const QString missing = directory.filePath(QStringLiteral("missing.txt"));
    // A missing file gives 0, the same as a file without the prefix.
    EXPECT_EQ(CountLeadingLines(missing, QStringLiteral("#")), 0);
    TableRowList table;
    EXPECT_FALSE(ReadColumnFile(missing, 0, {1, 2}, table));
    EXPECT_EQ(table.count(), 0);
}

}  // namespace
}  // namespace didevod::test

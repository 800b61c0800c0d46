/*
 * Checks how a list of help pages is read from and written to a file in Qt's data stream form: a
 * big-endian 32-bit count, then for each string its length in bytes and its UTF-16 units. In the
 * two-page constant the length 0C is 12 bytes, the six characters of "a.html". Reading is tried on
 * whole and damaged bytes, writing is compared with exact bytes, and a failed write must leave
 * what was there. Files live in a temporary folder made by each test.
 */
#include "plot/help_list_file.h"
#include "tests/app/help_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using didevod::test::ListFileBytes;
using didevod::test::ReadFileText;
using didevod::test::ReadListFile;
using didevod::test::TempDir;
using didevod::test::WriteFileText;

// The bytes of "a.html" and "b.html" as the list file holds them.
const QByteArray kTwoPages = QByteArray::fromHex(
    "00000002"
    "0000000C" "0061002E00680074006D006C"
    "0000000C" "0062002E00680074006D006C");

// Pads the number to two digits, so a count of 25 gives page01.html up to page25.html.
QStringList NumberedPages(int count)
{
    QStringList pages;
    for (int i = 1; i <= count; ++i)
        pages.append(QStringLiteral("/manual/page%1.html").arg(i, 2, 10, QLatin1Char('0')));
    return pages;
}

// Damage ends the list but keeps the entries before it. In the odd length case the count is 2: the
// first string has 2 bytes and gives "a", the second claims 3 bytes, which is no whole number of
// UTF-16 units, so the result is just "a".
TEST(ShellHelpFiles, ReadsWhatTheFileHoldsUpToAnyDamage)
{
    const struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"no entries", QByteArray::fromHex("00000000"), QStringList()},
        {"two entries", kTwoPages, QStringList{"a.html", "b.html"}},
        {"25 entries", ListFileBytes(NumberedPages(25)), NumberedPages(25)},
        {"a null entry", QByteArray::fromHex("00000002" "FFFFFFFF" "00000002" "0061"), QStringList{QString(), "a"}},
        {"characters beyond the first plane", ListFileBytes({QStringLiteral("\u00c5ngstr\u00f6m \U0001D6FC.html")}),
         QStringList{QStringLiteral("\u00c5ngstr\u00f6m \U0001D6FC.html")}},
        {"an empty file", QByteArray(), QStringList()},
        {"a count beyond the data", QByteArray::fromHex("00000003" "00000002" "0061"), QStringList{"a"}},
        {"a count of billions", QByteArray::fromHex("FFFFFFFE" "00000000"), QStringList{""}},
        {"an odd byte length", QByteArray::fromHex("00000002" "00000002" "0061" "00000003" "006100"), QStringList{"a"}},
        {"a string running past the end", QByteArray::fromHex("00000001" "0000000C" "0061002E"), QStringList()},
        {"a length cut short", QByteArray::fromHex("00000001" "0000"), QStringList()},
    };
    const TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "list").string());
    // The cases reuse one path, so each write has to replace the bytes of the case before.
    for (const Case& c : cases) {
        WriteFileText(dir.path() / "list", c.bytes.toStdString());
        const QStringList read = ReadHelpListFile(path);
        EXPECT_EQ(read, c.expected) << c.what;
        // QString compares null and empty as equal, so nullness needs its own check. The smaller
        // size bounds the loop when the lists differ in length.
        for (qsizetype i = 0; i < std::min(read.size(), c.expected.size()); ++i)
            EXPECT_EQ(read.at(i).isNull(), c.expected.at(i).isNull()) << c.what << " entry " << i;
    }
    EXPECT_TRUE(ReadHelpListFile(QString::fromStdString((dir.path() / "missing").string())).isEmpty());
    EXPECT_TRUE(ReadHelpListFile(QString::fromStdString(dir.path().string())).isEmpty()) << "a directory";
}

TEST(ShellHelpFiles, WritesTheStreamFormOfAStringList)
{
    const TempDir dir;
    const std::filesystem::path file = dir.path() / "list";
    const QString path = QString::fromStdString(file.string());

    ASSERT_TRUE(WriteHelpListFile(path, {"a.html", "b.html"}));
    EXPECT_EQ(QByteArray::fromStdString(ReadFileText(file)), kTwoPages);

    // After 25 pages the null string sits at index 25, followed by a name whose first character
    // takes two UTF-16 units.
    const QStringList pages = NumberedPages(25) << QString() << QStringLiteral("\U0001D6FC.html");
    ASSERT_TRUE(WriteHelpListFile(path, pages));
    // The file is read once with the test helper and once with the function under test, so an
    // error shared by writer and reader would still show.
    const QStringList read = ReadListFile(file);
    EXPECT_EQ(read, pages);
    EXPECT_TRUE(read.at(25).isNull());
    EXPECT_EQ(ReadHelpListFile(path), pages);
}

// Two targets that can't be written: one whose parent folder is missing and one that is itself a
// folder.
TEST(ShellHelpFiles, AFailedWriteReportsFalseAndKeepsTheFile)
{
    const TempDir dir;
    EXPECT_FALSE(WriteHelpListFile(QString::fromStdString((dir.path() / "missing" / "list").string()), {"a.html"}));

    // A directory stands where the file would go: it stays as it was.
    std::filesystem::create_directory(dir.path() / "taken");
    // A file inside shows afterwards that the folder was neither replaced nor emptied.
    WriteFileText(dir.path() / "taken" / "inside", "kept");
    EXPECT_FALSE(WriteHelpListFile(QString::fromStdString((dir.path() / "taken").string()), {"a.html"}));
    EXPECT_EQ(ReadFileText(dir.path() / "taken" / "inside"), "kept");
}

}  // namespace

/*
 * Checks the encoding of string lists in memory, then the file functions built on it. The bytes
 * are a four-byte count followed by the strings, each a four-byte length in bytes and its UTF-16
 * text, high byte first. Decoding keeps whatever was read before the damage, and a path that
 * cannot be read as a file gives an empty list.
 */
#include "plot/help_list_file.h"

#include "tests/plot/help/help_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

namespace {

using didevod::test::HelpTest;

QByteArray FromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A failed open is reported here and yields no bytes, which the caller's size check then stops on.
QByteArray ThreeEntryFixture()
{
    QFile file(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/plot/history_3.bin"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(HelpListFile, ReadsStringsAndANullStringAndWritesTheSameBytes)
{
    const QByteArray bytes = ThreeEntryFixture();
    // The count takes 4 bytes, two names of six characters take 4 + 12 each, and the null string
    // is a length field alone: 4 + 16 + 16 + 4 = 40.
    ASSERT_EQ(bytes.size(), 40);
    const QStringList list = DecodeHelpList(bytes);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], QStringLiteral("a.html"));
    EXPECT_EQ(list[1], QStringLiteral("b.html"));
    // QString treats null and empty as equal, so the null entry needs isNull().
    EXPECT_TRUE(list[2].isNull());
    EXPECT_EQ(EncodeHelpList(list), bytes);
}

TEST(HelpListFile, DamagedListsGiveTheEntriesReadBeforeTheDamage)
{
    struct Case {
        const char* what;
        const char* hex;
        QStringList expected;
    };
    // In the odd-length case all three bytes are present, so it is the length 3 that ends the
    // reading, as characters take two bytes. The huge count has data for just one string, of
    // length 0, and must stop there.
    const Case cases[] = {
        {"empty file", "", {}},
        {"count cut short", "0000", {}},
        {"huge count with four bytes of data", "FFFFFFFF 00000000", {QStringLiteral("")}},
        {"odd length", "00000002 00000002 0061 00000003 006162", {QStringLiteral("a")}},
        {"length past the end", "00000002 00000002 0061 00000010 0062", {QStringLiteral("a")}},
        {"fewer strings than counted", "00000005 00000002 0062", {QStringLiteral("b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeHelpList(FromHex(c.hex)), c.expected);
    }
}

class HelpListFiles : public HelpTest {};

TEST_F(HelpListFiles, MissingDirectoryAndPipeReadAsEmptyLists)
{
    EXPECT_TRUE(ReadHelpListFile(WorkPath(QStringLiteral("absent"))).isEmpty());
    QDir(workDir_.path()).mkdir(QStringLiteral("folder"));
    EXPECT_TRUE(ReadHelpListFile(WorkPath(QStringLiteral("folder"))).isEmpty());
    const QString pipe = WorkPath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(ReadHelpListFile(pipe).isEmpty());  // would block if it were opened
}

TEST_F(HelpListFiles, AFailedWriteAnswersFalse)
{
    QDir(workDir_.path()).mkdir(QStringLiteral("folder"));
    // The first path is a directory and the second lies in a directory that does not exist. The
    // write that follows succeeds, so false is not simply the constant answer.
    EXPECT_FALSE(WriteHelpListFile(WorkPath(QStringLiteral("folder")), {QStringLiteral("a")}));
    EXPECT_FALSE(WriteHelpListFile(WorkPath(QStringLiteral("none/list")), {QStringLiteral("a")}));

    const QString path = WorkPath(QStringLiteral("list"));
    ASSERT_TRUE(WriteHelpListFile(path, {QStringLiteral("x.html"), QString()}));
    EXPECT_EQ(ReadHelpListFile(path), (QStringList{QStringLiteral("x.html"), QString()}));
}

}  // namespace

/*
 * Checks the two guards that stand between workspace values and the fixed-size record:
 * CopyRecordText for texts and CheckRecordCount for array counts. Both return 0 and stay silent on
 * success, or return 1 and issue one warning that names the value and its limit. The warnings are
 * read from a CapturingSink, which is not passed to the guards and therefore has to be alive
 * before they are called.
 */
#include "tests/workspace/capturing_sink.h"
#include "workspace/engine_input_record.h"
#include "workspace/record_limits.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WorkspaceRecordLimitsTest, TextsAreCopiedWholeOrRefusedWithTheirLimit)
{
    const QString label = QStringLiteral("Opacity file");
    const QString tooLong = label + QStringLiteral(" is longer than the 319 characters allowed.");
    const QString unencodable = label + QStringLiteral(" contains characters that cannot be passed to the engine.");
    struct Case {
        const char* name;
        QString text;
        RecordTextEncoding encoding;
        const QString* message;  // nullptr: copied
    };
    // The limit is on encoded bytes, not characters, and one byte is kept for the terminating NUL.
    // In the case outside Latin-1 the middle letter could be encoded; its neighbours are enough to
    // refuse the whole text.
    const Case cases[] = {
        {"longest that fits", QString(319, QLatin1Char('a')), RecordTextEncoding::FileSystemPath, nullptr},
        {"one byte too many", QString(320, QLatin1Char('a')), RecordTextEncoding::FileSystemPath, &tooLong},
        // 200 characters are 200 Latin-1 bytes but 400 bytes of a UTF-8 path.
        {"Latin-1 name", QString(200, QChar(0xe9)), RecordTextEncoding::Latin1, nullptr},
        {"path of two-byte characters", QString(200, QChar(0xe9)), RecordTextEncoding::FileSystemPath, &tooLong},
        {"outside Latin-1", QStringLiteral("\u0141\u00f3d\u017a"), RecordTextEncoding::Latin1, &unencodable},
        {"embedded NUL", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), RecordTextEncoding::Latin1,
         &unencodable},
        {"empty", QString(), RecordTextEncoding::Latin1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::CapturingSink sink;
        char field[record_text::path];
        // The filling shows what the copy wrote: a success must add its own NUL for the comparison
        // below to end in the right place, and a refusal must leave the second byte alone.
        std::memset(field, 'x', sizeof field);
        const int status = CopyRecordText(field, c.text, c.encoding, label);
        if (c.message == nullptr) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(sink.warnings.isEmpty());
            const QByteArray expected =
                c.encoding == RecordTextEncoding::Latin1 ? c.text.toLatin1() : c.text.toUtf8();
            EXPECT_EQ(QByteArray(field), expected);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(sink.warnings, QStringList{*c.message});
            EXPECT_EQ(field[0], '\0');
            EXPECT_EQ(field[1], 'x') << "nothing is written beyond the emptied field start";
        }
    }
}

TEST(WorkspaceRecordLimitsTest, CountsAboveTheCapacityAreRefusedWithTheirLimit)
{
    didevod::test::CapturingSink sink;
    EXPECT_EQ(CheckRecordCount(20, record_capacity::materials, QStringLiteral("materials")), 0);
    EXPECT_EQ(CheckRecordCount(21, record_capacity::materials, QStringLiteral("materials")), 1);
    // The capacity itself, 20, is accepted. A list with exactly one message also shows that the
    // first call gave no warning.
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("Number of materials exceeds the max. allowed (20).")});
}

}  // namespace

/*
 * Checks the reading and writing of "label = value" lines on in-memory streams. Each read takes
 * one line from the front, so reads must follow the order of the lines, and the stream's own fail
 * state carries an error from one read to the next. An integer refused for its text also leaves a
 * record outside the stream, which TakeRejectedInteger hands out once. Doubles are written and
 * then read back, which holds writer and reader to one format.
 */
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

namespace {

TEST(WorkspaceLineReadersTest, IntLineGivesItsValueAndLeavesTheStreamAtTheNextLine)
{
    std::istringstream in("label = 3\nnext = 4\r\nlast = \t-17 \t\n");
    EXPECT_EQ(ReadIntValue(in), 3);
    EXPECT_EQ(ReadIntValue(in), 4);
    EXPECT_EQ(ReadIntValue(in), -17);
}

TEST(WorkspaceLineReadersTest, FailedValueFailsEveryLaterRead)
{
    std::istringstream in("label = word\nnext = 4\nreal = 2.5\ntext = name\n");
    EXPECT_EQ(ReadIntValue(in), 0);
    EXPECT_EQ(ReadIntValue(in), 0);
    EXPECT_EQ(ReadDoubleValue(in), 0.0);
    EXPECT_TRUE(ReadStringValue(in).isEmpty());
    EXPECT_TRUE(ReadLine(in).empty());
}

TEST(WorkspaceLineReadersTest, IntOutsideTheIntRangeIsAFailure)
{
    // 99999999999 is above the largest 32-bit int, 2147483647. The result must be 0 with a failed
    // stream, not a clamped or wrapped number, so the valid 4 after it also reads as 0.
    std::istringstream in("count = 99999999999\nnext = 4\n");
    EXPECT_EQ(ReadIntValue(in), 0);
    EXPECT_EQ(ReadIntValue(in), 0);
}

TEST(WorkspaceLineReadersTest, StringValueKeepsTheWriterBlankAndDropsTheLineEnd)
{
    // The value starts right after the first equals sign, so the blank there belongs to it: an
    // empty setting reads as one blank, and "Name = a = b" gives " a = b".
    std::istringstream in("   Hydro file name               = \n"
                          "   Hydro file name               = data/run.exo\r\n"
                          "   Name = a = b\n");
    EXPECT_EQ(ReadStringValue(in), QStringLiteral(" "));
    EXPECT_EQ(ReadStringValue(in), QStringLiteral(" data/run.exo"));
    EXPECT_EQ(ReadStringValue(in), QStringLiteral(" a = b"));
}

TEST(WorkspaceLineReadersTest, LinesOfAnyLengthAreReadWhole)
{
    const std::string path(5000, 'p');
    std::istringstream in("   Path = " + path + "\n   Next = 12\n");
    EXPECT_EQ(ReadStringValue(in), QString::fromLatin1(" " + path));
    EXPECT_EQ(ReadIntValue(in), 12);
}

TEST(WorkspaceLineReadersTest, EveryWrittenDoubleReadsBackToTheSameDouble)
{
    const double values[] = {0.1 + 0.2,
                             1e-300,
                             -2.5e6,
                             7.0,
                             -100.0,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    std::ostringstream out;
    for (double value : values)
        WriteDoubleLine(out, "   Value    = ", value);
    WriteDoubleLine(out, "   Value    = ", std::numeric_limits<double>::quiet_NaN());
    std::istringstream in(out.str());
    for (double value : values) {
        const double read = ReadDoubleValue(in);
        // Equality treats -0.0 and 0.0 as the same, so the sign bit is compared as well. NaN
        // equals nothing, itself included, so it is written last and checked outside the loop.
        EXPECT_EQ(read, value);
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    EXPECT_TRUE(std::isnan(ReadDoubleValue(in)));
    EXPECT_TRUE(in.good() || in.eof());
}

TEST(WorkspaceLineReadersTest, HandWrittenNumbersReadAsStreamExtractionWould)
{
    TakeRejectedInteger();  // one left by an earlier test
    // A double stops at the first character that cannot belong to it, so "2.5e-3 cm" gives 0.0025.
    // The integer reader is stricter and refuses "3 cm", but it does take a sign.
    std::istringstream in("a = +5\nb = 1.0E+06\nc =  2.5e-3 cm\nd = -0\n");
    EXPECT_EQ(ReadIntValue(in), 5);
    EXPECT_EQ(ReadDoubleValue(in), 1.0e6);
    EXPECT_EQ(ReadDoubleValue(in), 2.5e-3);
    EXPECT_EQ(ReadIntValue(in), 0);
    EXPECT_FALSE(TakeRejectedInteger().has_value());
}

TEST(WorkspaceLineReadersTest, IntegerFieldRefusesAnyTextButSignAndDigits)
{
    struct Case {
        const char* line;
        const char* text;  // as the refusal names it
    };
    const Case cases[] = {
        {"   Pixel count horiz. = 1e2\n", "1e2"},
        {"   Pixel count horiz. = 2.9\n", "2.9"},
        {"   Total density unit = 1e300\n", "1e300"},
        {"   Portion to compute ID = 3 cm\r\n", "3 cm"},
        {"   Population model = +-3\n", "+-3"},
        {"   Population model = 0x10\n", "0x10"},
        {"   Population model = 2147483648\n", "2147483648"},
        {"   Population model = \n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream in(std::string(c.line) + "next = 4\n");
        EXPECT_EQ(ReadIntValue(in), 0);
        EXPECT_FALSE(in);
        EXPECT_EQ(ReadIntValue(in), 0) << "a refused value fails every later read";
        const std::optional<RejectedInteger> rejected = TakeRejectedInteger();
        ASSERT_TRUE(rejected.has_value());
        const std::string line(c.line);
        // The expected label is cut from the line itself. In the first case " =" is at index 21,
        // so substr(3, 18) gives "Pixel count horiz." without its indent.
        EXPECT_EQ(rejected->label, line.substr(3, line.find(" =") - 3));
        EXPECT_EQ(rejected->text, c.text);
        EXPECT_FALSE(TakeRejectedInteger().has_value()) << "taken once";
    }
}

TEST(WorkspaceLineWritersTest, TextsThatWouldChangeOnDiskAreRefused)
{
    // U+0142 has no Latin-1 byte, and a line feed or carriage return inside a text would break the
    // line. U+00E9 does have one, the single byte E9 expected below.
    const QString refused[] = {QStringLiteral("caf\u0142"), QStringLiteral("two\nlines"),
                               QStringLiteral("cr\rhere")};
    for (const QString& text : refused) {
        std::ostringstream out;
        EXPECT_THROW(WriteTextLine(out, "   Name = ", text), UnwritableTextError);
    }
    std::ostringstream out;
    WriteTextLine(out, "   Name = ", QStringLiteral("caf\u00e9"));
    EXPECT_EQ(out.str(), "   Name = caf\xe9\n");
}

}  // namespace

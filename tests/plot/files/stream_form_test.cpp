/*
 * Pins down the byte layout of plot files and tests the checked readers that guard against damaged
 * bytes. On the writing side, values go through a stream in the plot file form and are compared as
 * hex. On the reading side, hex becomes a stream, and a checked reader reports through its return
 * value, the stream status and its output argument. The status must agree with the return value,
 * so a failed string or count also stops later reads from the same stream.
 */
#include "plot/stream_helpers.h"
#include "plot/untrusted_stream.h"
#include "tests/plot/core/stream_bytes.h"
#include "tests/plot/files/hex_fixture.h"
#include "tests/plot/plot_test_support.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPoint>

#include <gtest/gtest.h>

#include <functional>

namespace {

using didevod::test::Hex;
using didevod::test::HexBytes;
using didevod::test::PlotTestApplication;

// Double precision is passed here, yet 1.5f must still take four bytes: Qt applies the precision
// setting only from later stream versions on.
QString PlotFileHex(const std::function<void(QDataStream&)>& write)
{
    return didevod::test::StreamHex(write, QDataStream::DoublePrecision, kPlotFileStreamVersion);
}

// The strategy is an int so that combined values without a name of their own, such as 0x48, can be
// passed.
QFont PlotFont(const QString& family, int pointSize, QFont::StyleHint hint, int strategy)
{
    QFont font(family, pointSize);
    font.setStyleHint(hint, QFont::StyleStrategy(strategy));
    return font;
}

// The length comes first and counts bytes, not characters: 15 UTF-16 characters make 30, which is
// 1E.
const char* const kTimesNewRoman = "0000001E 00540069006D006500730020004E0065007700200052006F006D0061006E";

// The stream form of templates and drag payloads is Qt's at version 6; the
// values Qt writes there are the file format.
TEST(PlotFileStreamForm, WritesQtValuesInTheirVersionSixLayout)
{
    PlotTestApplication();
    QFont boldItalic = PlotFont("Times New Roman", 12, QFont::AnyStyle, QFont::PreferDefault);
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    QFont demiBold = PlotFont("Times New Roman", 12, QFont::AnyStyle, QFont::PreferDefault);
    demiBold.setWeight(QFont::DemiBold);
    // The point size is stored in tenths, so 12 becomes 120, or 0078. FFFF is the unset pixel size
    // of -1, 05 the hint AnyStyle and 01 the strategy PreferDefault.
    const QString tail = QStringLiteral("0078FFFF0501");
    // Font weights use Qt's older scale here: normal is 50 (32), demi-bold 63 (3F) and bold 75
    // (4B). The byte after the weight holds the style bits, with 01 for italic.
    const struct {
        const char* value;
        std::function<void(QDataStream&)> write;
        QString hex;
    } cases[] = {
        {"float 1.5", [](QDataStream& s) { s << 1.5f; }, Hex("3FC00000")},
        {"red", [](QDataStream& s) { s << QColor(Qt::red); }, Hex("FFFF0000")},
        {"no colour", [](QDataStream& s) { s << QColor(); }, Hex("49000000")},
        {"point (3, -1)", [](QDataStream& s) { s << QPoint(3, -1); }, Hex("00000003 FFFFFFFF")},
        {"Times New Roman 12",
         [](QDataStream& s) { s << PlotFont("Times New Roman", 12, QFont::AnyStyle, QFont::PreferDefault); },
         Hex(kTimesNewRoman) + tail + Hex("00 32 00")},
        {"bold italic", [&](QDataStream& s) { s << boldItalic; }, Hex(kTimesNewRoman) + tail + Hex("00 4B 01")},
        {"demi-bold", [&](QDataStream& s) { s << demiBold; }, Hex(kTimesNewRoman) + tail + Hex("00 3F 00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PlotFileHex(c.write), c.hex);
    }
    // 4 bytes of length, 30 of family name, 6 of tail and 3 at the end make 43, at two hex digits
    // a byte.
    EXPECT_EQ(PlotFileHex(cases[4].write).size(), 2 * 43);
    // Qt 6's own version would make the float 8 bytes: every stream of the
    // plot files must be set to the plot file form.
    EXPECT_EQ(didevod::test::StreamHex([](QDataStream& s) { s << 1.5f; }), Hex("3FF8000000000000"));
}

// Sets ok only if the font was read and nothing is left over, so a reader that takes too few bytes
// fails too.
QFont ReadFontOf(const QByteArray& bytes, bool* ok)
{
    QDataStream stream(bytes);
    SetPlotFileStreamForm(stream);
    QFont font;
    *ok = ReadCheckedFont(stream, font) && stream.atEnd();
    return font;
}

TEST(PlotFileStreamForm, FontsReadBackWithTheirLegacyWeights)
{
    PlotTestApplication();
    // Demi-bold survives here, unlike in the preferences text, because the stream stores a weight
    // and not a bold flag.
    const struct {
        const char* situation;
        QFont::Weight weight;
        bool italic;
        int readWeight;
    } cases[] = {
        {"normal", QFont::Normal, false, QFont::Normal},
        {"bold italic", QFont::Bold, true, QFont::Bold},
        {"demi-bold", QFont::DemiBold, false, QFont::DemiBold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QFont font = PlotFont("Courier New", 8, QFont::TypeWriter, 0x48);
        font.setWeight(c.weight);
        font.setItalic(c.italic);
        font.setUnderline(true);
        QByteArray bytes;
        QDataStream writer(&bytes, QIODevice::WriteOnly);
        SetPlotFileStreamForm(writer);
        writer << font;
        bool ok = false;
        const QFont read = ReadFontOf(bytes, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(read.family(), "Courier New");
        EXPECT_EQ(read.pointSize(), 8);
        EXPECT_EQ(read.weight(), c.readWeight);
        EXPECT_EQ(read.italic(), c.italic);
        EXPECT_TRUE(read.underline());
        EXPECT_EQ(read.styleHint(), QFont::TypeWriter);
        EXPECT_EQ(read.styleStrategy(), 0x48);
    }
}

TEST(UntrustedStream, StringsAreReadOnlyWhenTheirLengthFits)
{
    // Null and empty are separate columns because Qt treats a null and an empty QString as equal,
    // so comparing the text alone would not tell them apart. The length must be even and within
    // the bytes left: 6 with 4 bytes remaining is refused.
    const struct {
        const char* situation;
        const char* bytes;
        bool ok;
        QString text;
        bool isNull;
    } cases[] = {
        {"null string", "FFFFFFFF", true, QString(), true},
        {"empty string", "00000000", true, "", false},
        {"two characters", "00000004 0048 0069", true, "Hi", false},
        {"beyond the ASCII range", "00000002 03BC", true, QString(QChar(0x03BC)), false},
        {"odd length", "00000003 0048 00", false, QString(), true},
        {"longer than the rest", "00000006 0048 0069", false, QString(), true},
        {"huge length", "7FFFFFF0 0048", false, QString(), true},
        {"length cut short", "0000", false, QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QDataStream stream(HexBytes(c.bytes));
        QString text;
        EXPECT_EQ(ReadCheckedString(stream, text), c.ok);
        EXPECT_EQ(stream.status() == QDataStream::Ok, c.ok);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.isNull(), c.isNull);
    }
}

TEST(UntrustedStream, CountsMustFitTheBytesLeft)
{
    // A count is accepted when count times item size fits in the rest. With four-byte items, 2
    // needs the 8 bytes present, while 3 would need 12 and fails. The one-byte form is signed, so
    // FF is -1.
    const struct {
        const char* situation;
        const char* bytes;
        bool byteCount;
        bool ok;
        int count;
    } cases[] = {
        {"zero", "00000000", false, true, 0},
        {"two items of four bytes", "00000002 0000000000000000", false, true, 2},
        {"three items, eight bytes left", "00000003 0000000000000000", false, false, 3},
        {"negative", "FFFFFFFF 00000000", false, false, -1},
        {"one-byte count", "02 0000000000000000", true, true, 2},
        {"negative one-byte count", "FF 00000000", true, false, -1},
        {"count cut short", "0000", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QDataStream stream(HexBytes(c.bytes));
        // The output is overwritten even on failure, with the refused count or with 0 when it is
        // cut short, so callers must go by the return value.
        int count = 99;
        EXPECT_EQ(ReadCheckedCount(stream, 4, c.byteCount, count), c.ok);
        EXPECT_EQ(stream.status() == QDataStream::Ok, c.ok);
        EXPECT_EQ(count, c.count);
    }
}

TEST(UntrustedStream, LinesListReadsItsStringsInOrder)
{
    QDataStream stream(HexBytes("00000002 00000002 0041 FFFFFFFF"));
    QStringList lines;
    ASSERT_TRUE(ReadCheckedLines(stream, false, lines));
    EXPECT_EQ(lines, (QStringList{"A", QString()}));

    // The second string ends in the middle of its length, and one bad string fails the whole list.
    QDataStream truncated(HexBytes("02 00000002 0041 0000"));
    EXPECT_FALSE(ReadCheckedLines(truncated, true, lines));
}

}  // namespace

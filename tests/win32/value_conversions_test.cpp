/*
 * Converts fonts, pictures, dates, colours and strings between their Qt and COM forms, mostly
 * there and back, and compares the result with the start. The cases also cover the values with no
 * counterpart on the other side, such as a null pixmap, a date out of range or a colour with its
 * high byte set. Strings made along the way are freed by the tests themselves, while interface
 * pointers are held in ComPtr.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"
#include "win32/com_object.h"
#include "win32/value_conversions.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPixmap>

namespace didevod::test {
namespace {

using ValueConversionsTest = ComLayerTest;

QFont roundTrip(const QFont& font)
{
    ComPtr<IFont> object(QFontToIFont(font));
    return IFontToQFont(object.get());
}

// Whole points survive the trip, large sizes included.
TEST_F(ValueConversionsTest, FontSizesSurviveTheTripInWholePoints)
{
    // IFont carries its size as a CY, which counts ten-thousandths: 8 points travel as 80000 and
    // 72 points as 720000.
    for (int points : {8, 10, 20, 40, 72}) {
        const QFont font = roundTrip(QFont(QStringLiteral("Liberation Serif"), points));
        EXPECT_EQ(font.pointSize(), points);
        EXPECT_EQ(font.family(), QStringLiteral("Liberation Serif"));
    }
}

TEST_F(ValueConversionsTest, FontWeightAndStylesSurviveTheTrip)
{
    QFont bold(QStringLiteral("Liberation Sans"), 12, QFont::Bold, true);
    bold.setUnderline(true);
    bold.setStrikeOut(true);
    const QFont back = roundTrip(bold);
    EXPECT_TRUE(back.bold());
    EXPECT_EQ(back.weight(), QFont::Bold);
    EXPECT_TRUE(back.italic());
    EXPECT_TRUE(back.underline());
    EXPECT_TRUE(back.strikeOut());

    ComPtr<IFont> light(QFontToIFont(QFont(QStringLiteral("Liberation Sans"), 12, QFont::Light)));
    SHORT weight = 0;
    light->get_Weight(&weight);
    EXPECT_EQ(weight, 300);  // OpenType weights pass unscaled
    EXPECT_EQ(IFontToQFont(light.get()).weight(), QFont::Light);
    EXPECT_FALSE(IFontToQFont(light.get()).bold());
}

TEST_F(ValueConversionsTest, PixmapSurvivesTheTripUpright)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The two marked corners show the orientation. Bitmaps are often stored bottom row first, and
    // an image read back upside down would have its blue pixel at (3, 0), which is checked to be
    // white below.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(3, 2, qRgb(0, 0, 255));
    ComPtr<IPicture> picture(QPixmapToIPicture(QPixmap::fromImage(image)));
    ASSERT_TRUE(picture);
    const QImage back = IPictureToQPixmap(picture.get()).toImage();
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(3, 2), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(3, 0), qRgb(255, 255, 255));

    // A null pixmap still gives a picture object, and that object converts back to a null pixmap,
    // just as a null pointer does.
    ComPtr<IPicture> empty(QPixmapToIPicture(QPixmap()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(IPictureToQPixmap(empty.get()).isNull());
    EXPECT_TRUE(IPictureToQPixmap(nullptr).isNull());
}

TEST_F(ValueConversionsTest, DateTimesSurviveTheTripToTheMillisecond)
{
    const QDateTime leapDay(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    const DATE date = QDateTimeToDATE(leapDay);
    // 29 February 2024 is day 45351, and 13:45:30.250 is 49530.25 of 86400 seconds, or 0.573266782
    // of a day. The tolerance of 1e-9 days is under a tenth of a millisecond.
    EXPECT_NEAR(date, 45351.573266782, 1e-9);
    EXPECT_EQ(DATEToQDateTime(date), leapDay);

    // 949998.0 is the DATE that stands for no date. An invalid QDateTime and one past the year
    // 9999 both convert to it, and it reads back as null, so the day with that number cannot be
    // carried.
    EXPECT_EQ(QDateTimeToDATE(QDateTime()), 949998.0);
    EXPECT_TRUE(DATEToQDateTime(949998.0).isNull());
    EXPECT_TRUE(DATEToQDateTime(1e7).isNull());
    EXPECT_EQ(QDateTimeToDATE(QDateTime(QDate(10000, 1, 1), QTime(0, 0))), 949998.0);
}

TEST_F(ValueConversionsTest, ColoursAreRedInTheLowByte)
{
    // Red 0x12 lands in the lowest byte and blue 0x56 in the third, giving 0x00563412. The alpha
    // of 0x80 is dropped, so the way back yields an opaque colour.
    EXPECT_EQ(QColorToOLEColor(QColor(0x12, 0x34, 0x56, 0x80)), 0x00563412u);
    EXPECT_EQ(OLEColorToQColor(0x00563412u), QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(OLEColorToQColor(0x01000000u).isValid());
}

TEST_F(ValueConversionsTest, StringsEndAtTheirFirstNulWithinTheirLength)
{
    // The length of 5 counts the NUL in the middle, so the BSTR holds all five characters, yet the
    // conversion stops after two.
    BSTR text = SysAllocStringLen(u"ab\0cd", 5);
    EXPECT_EQ(BSTRToQString(text), QStringLiteral("ab"));
    SysFreeString(text);
    EXPECT_TRUE(BSTRToQString(nullptr).isNull());

    // No NUL inside: the length prefix ends the string.
    BSTR whole = QStringToBSTR(QStringLiteral("Contour"));
    EXPECT_EQ(SysStringLen(whole), 7u);
    EXPECT_EQ(BSTRToQString(whole), QStringLiteral("Contour"));
    SysFreeString(whole);
}

}  // namespace
}  // namespace didevod::test

/*
 * Converts single values between Qt and COM types, mostly in pairs that mirror each other. Fonts
 * and pictures are built by the OLE creation functions and the new object passes to the caller,
 * while the way back reads the object's properties or renders it. Font names go through the string
 * pair at the end. Units are scaled on the way: font sizes to currency values, picture sizes from
 * himetric.
 */
#include "win32/value_conversions.h"

#include "win32/bstr.h"
#include "win32/com_object.h"
#include "win32/ole_objects.h"
#include "win32/variant_time.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// A CY counts ten-thousandths, so a size of 10.5 points is stored as 105000.
constexpr double currencyUnitsPerPoint = 10000.0;
constexpr int himetricPerInch = 2540;

// Points of a font, also when it was sized in pixels (at 96 pixels per inch).
double pointsOf(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A font sized in pixels reports a point size of -1. 16 pixels give 16 * 72 / 96 = 12 points.
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 0.0;
}

// Rounds to the nearest pixel by adding half the divisor, and multiplies in 64 bits so that large
// sizes do not overflow. At 96 dots per inch, 1000 himetric give (96000 + 1270) / 2540 = 38.
int himetricToPixels(int dotsPerInch, LONG himetric)
{
    return int((std::int64_t(dotsPerInch) * himetric + himetricPerInch / 2) / himetricPerInch);
}

}  // namespace

IFont* QFontToIFont(const QFont& font)
{
    const QString family = font.family();
    FONTDESC description{};
    description.cbSizeofstruct = sizeof(FONTDESC);
    description.lpstrName = QStringToBSTR(family);
    description.cySize = CY{std::llround(pointsOf(font) * currencyUnitsPerPoint)};
    description.sWeight = SHORT(font.weight());
    description.sCharset = 0;
    description.fItalic = font.italic();
    description.fUnderline = font.underline();
    description.fStrikethrough = font.strikeOut();
    void* object = nullptr;
    const HRESULT result = OleCreateFontIndirect(&description, IID_IFont, &object);
    // The name is only lent to the creation call, so it is freed here before the result is looked
    // at, on success and failure alike.
    SysFreeString(description.lpstrName);
    if (FAILED(result)) {
        qWarning("QFontToIFont: Failed to create IFont");
        return nullptr;
    }
    return static_cast<IFont*>(object);
}

QFont IFontToQFont(IFont* font)
{
    if (!font)
        return QFont();
    BSTR name = nullptr;
    CY size{};
    BOOL bold = 0;
    BOOL italic = 0;
    BOOL underline = 0;
    BOOL strikethrough = 0;
    SHORT weight = 0;
    // The results are not checked. The variables start at zero or null, and a size or weight still
    // at zero leaves the default font's setting in place below.
    font->get_Name(&name);
    font->get_Size(&size);
    font->get_Bold(&bold);
    font->get_Italic(&italic);
    font->get_Underline(&underline);
    font->get_Strikethrough(&strikethrough);
    font->get_Weight(&weight);

    QFont result(BSTRToQString(name));
    SysFreeString(name);
    // Whole points only: a stored 82500, which is 8.25 points, becomes 8.
    const auto points = int(std::llround(double(size.int64) / currencyUnitsPerPoint));
    if (points > 0)
        result.setPointSize(points);
    if (weight > 0)
        result.setWeight(QFont::Weight(std::clamp<int>(weight, 1, 1000)));
    // Comes after the weight so that the flag wins: weight 400 with bold set gives QFont::Bold.
    if (bold)
        result.setWeight(QFont::Bold);
    result.setItalic(italic != 0);
    result.setUnderline(underline != 0);
    result.setStrikeOut(strikethrough != 0);
    return result;
}

IPicture* QPixmapToIPicture(const QPixmap& pixmap)
{
    PICTDESC description{};
    description.cbSizeofstruct = sizeof(PICTDESC);
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = pixmap.isNull() ? nullptr : CreateBitmapFromImage(pixmap.toImage());
    void* object = nullptr;
    // The true argument makes the picture the owner of the bitmap. When creation fails there is no
    // owner, so the bitmap is deleted here.
    if (FAILED(OleCreatePictureIndirect(&description, IID_IPicture, true, &object))) {
        DeleteObject(description.bmp.hbitmap);
        qWarning("QPixmapToIPicture: Failed to create IPicture");
        return nullptr;
    }
    return static_cast<IPicture*>(object);
}

QPixmap IPictureToQPixmap(IPicture* picture)
{
    SHORT type = 0;
    if (!picture || FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP)
        return QPixmap();
    LONG widthHimetric = 0;
    LONG heightHimetric = 0;
    picture->get_Width(&widthHimetric);
    picture->get_Height(&heightHimetric);
    // This one-pixel pixmap only supplies the logical resolution; the real one is made once the
    // size is known.
    QPixmap pixmap(1, 1);
    const int width = himetricToPixels(pixmap.logicalDpiX(), widthHimetric);
    const int height = himetricToPixels(pixmap.logicalDpiY(), heightHimetric);
    if (width <= 0 || height <= 0)
        return QPixmap();
    pixmap = QPixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DeviceContext context{&painter};
    // Himetric y runs upwards while pixmap y runs downwards, so the source starts at the full
    // height and has a negative height. Otherwise the picture would come out upside down.
    picture->Render(&context, 0, 0, width, height, 0, heightHimetric, widthHimetric, -heightHimetric, nullptr);
    return pixmap;
}

DATE QDateTimeToDATE(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Automation dates cover the years 100 to 9999. The year is also checked before the narrowing
    // to WORD below, which would wrap a negative one.
    if (!date.isValid() || !time.isValid() || date.year() < 100 || date.year() > 9999)
        return invalidDate;
    // Qt numbers Sunday 7 and SYSTEMTIME numbers it 0, hence the remainder; Monday to Saturday are
    // 1 to 6 in both.
    const SYSTEMTIME systemTime{WORD(date.year()), WORD(date.month()), WORD(date.dayOfWeek() % 7),
                                WORD(date.day()),  WORD(time.hour()),  WORD(time.minute()),
                                WORD(time.second()), WORD(time.msec())};
    DATE result = invalidDate;
    if (!SystemTimeToVariantTime(&systemTime, &result))
        return invalidDate;
    return result;
}

QDateTime DATEToQDateTime(DATE date)
{
    SYSTEMTIME time{};
    if (date >= invalidDate || !VariantTimeToSystemTime(date, &time))
        return QDateTime();
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay),
                     QTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds));
}

OLE_COLOR QColorToOLEColor(const QColor& color)
{
    const QRgb rgb = color.rgb();
    // Red is the lowest byte, the reverse of QRgb: red 255, green 128, blue 0 gives 0x000080FF.
    return (OLE_COLOR(qBlue(rgb)) << 16) | (OLE_COLOR(qGreen(rgb)) << 8) | OLE_COLOR(qRed(rgb));
}

QColor OLEColorToQColor(OLE_COLOR color)
{
    COLORREF rgb = 0;
    if (FAILED(OleTranslateColor(color, nullptr, &rgb)))
        return QColor();
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QString BSTRToQString(BSTR text)
{
    if (!text)
        return QString();
    const OLECHAR* begin = text;
    // The search for a NUL is bounded by the stored length, so it cannot run past the string.
    const OLECHAR* end = begin + SysStringLen(text);
    return QString::fromUtf16(begin, std::find(begin, end, OLECHAR(0)) - begin);
}

BSTR QStringToBSTR(const QString& text)
{
    // The length is passed explicitly, so NULs inside the text are kept. The caller frees the
    // result.
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
}

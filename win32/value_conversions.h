#pragma once

// Conversions of single values between Qt and our component-object layer:
// fonts, pictures, dates, colours and strings. None throws; a failure gives a
// null object, an invalid or null value, or the invalid-date marker.

#include "win32/com_interfaces.h"

#include <QString>

class QColor;
class QDateTime;
class QFont;
class QPixmap;

// The DATE that stands for an invalid or null date-time.
inline constexpr DATE invalidDate = 949998.0;

// A new font object (its IFont face) of the font's family, size in points,
// weight, italic, underline and strike-out; null with the warning
// "QFontToIFont: Failed to create IFont" when it cannot be made.
IFont* QFontToIFont(const QFont& font);
// The font an IFont describes: its size rounded to whole points, its weight
// as given, bold when the font says so. A default font for a null IFont.
QFont IFontToQFont(IFont* font);

// A new picture object (its IPicture face) holding a copy of the pixmap; a
// null pixmap gives a picture without a bitmap.
IPicture* QPixmapToIPicture(const QPixmap& pixmap);
// The picture rendered upright into a pixmap of its size at the pixmap's
// logical resolution; a null pixmap for a null picture or one not a bitmap.
QPixmap IPictureToQPixmap(IPicture* picture);

// Millisecond resolution; invalidDate for an invalid date-time.
DATE QDateTimeToDATE(const QDateTime& dateTime);
// A null date-time for invalidDate and above, and for dates out of range.
QDateTime DATEToQDateTime(DATE date);

// 0x00BBGGRR; the alpha is dropped.
OLE_COLOR QColorToOLEColor(const QColor& color);
// System colours come from the layer's table; an invalid colour for a value
// that does not translate.
QColor OLEColorToQColor(OLE_COLOR color);

// The characters up to the first NUL within the string's length; a null
// QString for a null BSTR.
QString BSTRToQString(BSTR text);
BSTR QStringToBSTR(const QString& text);

#pragma once

// Font and picture objects, bitmaps, device contexts and colours of our
// component-object layer. A bitmap holds a QImage; a device context is a
// QPainter to draw on.

#include "win32/com_interfaces.h"

class QImage;
class QPainter;

// What a new font object is made of.
struct FONTDESC {
    UINT cbSizeofstruct;  // sizeof(FONTDESC)
    LPOLESTR lpstrName;
    CY cySize;            // points as currency
    SHORT sWeight;        // OpenType weight
    SHORT sCharset;
    BOOL fItalic;
    BOOL fUnderline;
    BOOL fStrikethrough;
};

// A new font object asked for the face iid. A font is bold when its weight is
// above 500; making it bold sets the weight to 700, plain to 400.
HRESULT OleCreateFontIndirect(const FONTDESC* description, const IID& iid, void** object);

struct BitmapObject;
using HBITMAP = BitmapObject*;
struct PaletteObject;  // the layer has no palettes; the type keeps the shape of its calls
using HPALETTE = PaletteObject*;

HBITMAP CreateBitmapFromImage(const QImage& image);
const QImage* BitmapImage(HBITMAP bitmap);
void DeleteObject(HBITMAP bitmap);

struct DeviceContext {
    QPainter* painter;
};

inline constexpr UINT PICTYPE_BITMAP = 1;
// Pictures are drawn and measured at the screen's 96 pixels per inch.
inline constexpr int pictureDotsPerInch = 96;

struct PICTDESC {
    UINT cbSizeofstruct;  // sizeof(PICTDESC)
    UINT picType;         // PICTYPE_BITMAP
    struct {
        HBITMAP hbitmap;  // null: a picture without a bitmap
        HPALETTE hpal;
    } bmp;
};

// A new picture object asked for the face iid; with own set, a picture made
// takes the bitmap and deletes it when it goes. E_INVALIDARG for a type other
// than a bitmap.
HRESULT OleCreatePictureIndirect(const PICTDESC* description, const IID& iid, BOOL own, void** object);

// Turns an OLE colour into RGB: 0x00BBGGRR as it is, 0x02BBGGRR (palette-
// relative) as its RGB, 0x800000nn as system colour nn of the layer's fixed
// table. E_INVALIDARG for palette indices (0x01......) and anything else.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* rgb);

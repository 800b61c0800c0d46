#pragma once

// Pictures in the clipboard formats of our component-object layer: the
// device-independent bitmap of CF_DIB (a BITMAPINFOHEADER, then the pixel
// rows, the bottom row first) and a metafile that draws one (a standard
// metafile whose one drawing record is a StretchDIBits of the bitmap).

#include <QByteArray>
#include <QImage>
#include <QSize>

// The image as a device-independent bitmap; empty for a null image.
QByteArray DibFromImage(const QImage& image);
// The image a device-independent bitmap holds; a null image when the bytes
// are no bitmap Qt can read.
QImage ImageFromDib(const QByteArray& dib);
// A metafile that draws the bitmap at (0, 0) in a window of its size;
// empty when the bitmap is empty or too large for the record's 16-bit
// sizes.
QByteArray MetafileDrawingDib(const QByteArray& dib, const QSize& size);

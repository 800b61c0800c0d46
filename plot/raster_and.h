#pragma once

// Combining a graph's plot raster with the vector output printed over it:
// each colour channel of a page pixel becomes the bitwise AND of the page's
// and the raster's, so that dark vector lines stay dark over shading and
// white paper takes the raster's colour. Printer paint engines have no such
// raster operation, so the page is combined in an image.

#include <QRect>

class QImage;

// The raster's drawn part: from the column and row after the first ones
// holding a pixel of another colour than pixel (0, 0), to the last such
// column and row. Empty for a raster of one colour.
QRect RasterContentRect(const QImage& raster);

// The page's pixels inside rect (page and raster coordinates alike) take
// page AND raster; pixels outside either image are left alone.
void AndRasterInto(QImage& page, const QImage& raster, const QRect& rect);

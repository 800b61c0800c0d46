/*
 * Finds the part of a plot raster that differs from its corner colour, and merges a raster into a
 * page image pixel by pixel.
 */
#include "plot/raster_and.h"

#include <QImage>

QRect RasterContentRect(const QImage& raster)
{
    if (raster.isNull()) {
        return QRect();
    }
    const QRgb background = raster.pixel(0, 0);
    int left = raster.width();
    int right = -1;
    int top = raster.height();
    int bottom = -1;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return QRect();
    }
    // Differing pixels in columns 10 to 50 give a left edge of 11 and a right edge of 50.
    return QRect(QPoint(left + 1, top + 1), QPoint(right, bottom));
}

void AndRasterInto(QImage& page, const QImage& raster, const QRect& rect)
{
    const QRect area = rect & page.rect() & raster.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb combined = page.pixel(x, y) & raster.pixel(x, y);
            // qRgb sets alpha to 255, so the result is opaque whatever the AND made of the alpha.
            page.setPixel(x, y, qRgb(qRed(combined), qGreen(combined), qBlue(combined)));
        }
    }
}

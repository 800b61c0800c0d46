/*
 * Checks on small hand-made images how a shaded raster is laid under a page of vector lines: first
 * the rectangle found to hold colour, then the bitwise AND inside a given rectangle.
 */
#include "plot/raster_and.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(RasterUnderPrint, TheDrawnPartStartsAfterTheFirstColumnAndRowOfColour)
{
    QImage raster = WhiteImage(10, 8);
    raster.setPixel(2, 3, qRgb(200, 200, 255));
    raster.setPixel(6, 5, qRgb(200, 200, 255));
    // Left and top are one past the first coloured pixel, 2 + 1 and 3 + 1; right and bottom stay
    // at the last, 6 and 5.
    EXPECT_EQ(RasterContentRect(raster), QRect(QPoint(3, 4), QPoint(6, 5)));
    EXPECT_TRUE(RasterContentRect(WhiteImage(4, 4)).isEmpty());
}

TEST(RasterUnderPrint, DarkVectorLinesStayOverTheShadingAndWhitePaperTakesIt)
{
    const QRgb shade = qRgb(200, 220, 255);
    QImage raster = WhiteImage(6, 6);
    raster.fill(shade);
    QImage page = WhiteImage(6, 6);
    page.setPixel(2, 2, qRgb(0, 0, 0));
    page.setPixel(3, 2, qRgb(255, 0, 0));
    AndRasterInto(page, raster, QRect(1, 1, 4, 4));
    EXPECT_EQ(page.pixel(2, 2), qRgb(0, 0, 0)) << "a black line";
    // Channel by channel: 255 & 200 = 200, 0 & 220 = 0, 0 & 255 = 0.
    EXPECT_EQ(page.pixel(3, 2), qRgb(200, 0, 0)) << "a red line over the shading";
    EXPECT_EQ(page.pixel(1, 1), shade) << "paper inside the rectangle";
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255)) << "outside the rectangle";
    // A rectangle beyond the images is cut to them.
    AndRasterInto(page, raster, QRect(4, 4, 100, 100));
    // This pixel lies outside the first rectangle, which ends at 4, so its shade comes from the
    // second call.
    EXPECT_EQ(page.pixel(5, 5), shade);
}

}  // namespace

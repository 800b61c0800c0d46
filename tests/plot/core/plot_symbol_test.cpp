#include "plot/plot_symbol.h"
#include "tests/plot/core/stream_bytes.h"
#include "tests/plot/plot_test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using didevod::test::Hex;
using didevod::test::PlotTestApplication;
using didevod::test::StreamHex;

// A white image with one symbol painted black: no pen, filled.
QImage Painted(int kind, double x, double y, int size, int imageSize = 40)
{
    QImage image(imageSize, imageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    if (kind <= 3) {
        painter.setPen(Qt::NoPen);
    }
    PlotSymbol::DrawKindQt(kind, x, y, &painter, size);
    painter.end();
    return image;
}

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::black);
}

int BlackPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += IsBlack(image, x, y) ? 1 : 0;
        }
    }
    return count;
}

TEST(PlotSymbol, SquareFillsItsRoundedBox)
{
    PlotTestApplication();
    const QImage image = Painted(1, 20.3, 20.6, 10);
    EXPECT_EQ(BlackPixels(image), 100);
    EXPECT_TRUE(IsBlack(image, 15, 16));
    EXPECT_TRUE(IsBlack(image, 24, 25));
    EXPECT_FALSE(IsBlack(image, 14, 16));
    EXPECT_FALSE(IsBlack(image, 15, 15));
    EXPECT_FALSE(IsBlack(image, 25, 25));
    EXPECT_FALSE(IsBlack(image, 24, 26));
}

TEST(PlotSymbol, DiamondCornersUseTheLibraryFactor)
{
    // 0.39 + 1000 * 0.7071135624381276 rounds up to 708, where 1/sqrt(2)
    // would give 707.
    const QPolygon diamond = PlotSymbol::DiamondPolygon(0.39, 0.0, 1000);
    ASSERT_EQ(diamond.size(), 4);
    EXPECT_EQ(diamond[3], QPoint(708, 0));
    EXPECT_EQ(diamond[1], QPoint(-706, 0));
    EXPECT_EQ(diamond[0], QPoint(0, -706));
    EXPECT_EQ(diamond[2], QPoint(0, 707));
}

TEST(PlotSymbol, TriangleCentroidSitsOnThePoint)
{
    const QPolygon triangle = PlotSymbol::TrianglePolygon(100.0, 100.0, 30);
    ASSERT_EQ(triangle.size(), 3);
    // h = 30 * 0.866025 = 25.98: apex 2h/3 above, base h/3 below.
    EXPECT_EQ(triangle[0], QPoint(85, 109));
    EXPECT_EQ(triangle[1], QPoint(100, 83));
    EXPECT_EQ(triangle[2], QPoint(115, 109));
}

TEST(PlotSymbol, EveryKindDrawsAroundItsCentreAndOthersNothing)
{
    PlotTestApplication();
    for (int kind = 0; kind < PlotSymbol::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const QImage image = Painted(kind, 20.0, 20.0, 10);
        EXPECT_GT(BlackPixels(image), 0);
        // The diamond, widest, reaches 10 * 0.7071 pixels from the centre.
        EXPECT_EQ(BlackPixels(image.copy(0, 0, 40, 12)), 0);
        EXPECT_EQ(BlackPixels(image.copy(0, 29, 40, 11)), 0);
    }
    // The filled shapes cover their centre, the outlines do not.
    for (int kind : {0, 1, 2, 3}) {
        EXPECT_TRUE(IsBlack(Painted(kind, 20.0, 20.0, 10), 20, 20)) << kind;
    }
    for (int kind : {4, 5, 6, 7}) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        PlotSymbol::DrawKindQt(kind, 20.0, 20.0, &painter, 10);
        painter.end();
        EXPECT_FALSE(IsBlack(image, 20, 20)) << kind;
    }
    for (int kind : {-1, 10}) {
        EXPECT_EQ(BlackPixels(Painted(kind, 20.0, 20.0, 10)), 0) << kind;
    }
}

TEST(PlotSymbol, StreamForm)
{
    PlotSymbol symbol;
    symbol.SetKind(4);
    symbol.SetSize(6);
    symbol.SetColor(Qt::blue);
    symbol.SetFilled(true);
    EXPECT_EQ(StreamHex([&](QDataStream& s) { symbol.Write(s); }, QDataStream::DoublePrecision, QDataStream::Qt_3_3),
              Hex("E1E1E103 00000064 04 00000006 FF0000FF 01"));
    symbol.SetDefaults();
    EXPECT_EQ(symbol.GetKind(), 0);
    EXPECT_EQ(symbol.GetSize(), 5);
    EXPECT_EQ(symbol.GetColor(), QColor(Qt::black));
    EXPECT_FALSE(symbol.GetFilled());
}

}  // namespace

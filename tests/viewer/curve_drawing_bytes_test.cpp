// What a curve's plot keeps to draw it, beside its points (which its data
// set holds whole): a scatter of millions drawn from the image of its
// segments keeps that image and the grid of its points among the pixels,
// which pick and draw its symbols. Before its graph has it cut for its own
// pixels it is drawn from its first cut, made before the graph's size is
// known; that cut keeps no more than a graph on a large screen needs, not
// an image and a grid of the widest screen's pixels.

#include "plot/curve_image.h"
#include "plot/curve_point_grid.h"
#include "viewer/seen_curves.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

namespace didevod::test {
namespace {

// The bytes the drawing keeps, from the sizes of what it holds.
std::size_t BytesKept(const PointsDrawn<int>& drawn)
{
    std::size_t bytes = (drawn.points.capacity() + drawn.breaks.capacity()) * sizeof(int);
    if (drawn.image)
        bytes += drawn.image->covered.capacity() * sizeof(drawn.image->covered[0]);
    if (drawn.grid)
        bytes += drawn.grid->occupied.capacity() * sizeof(drawn.grid->occupied[0]) +
                 (drawn.grid->cellStarts.capacity() + drawn.grid->points.capacity()) * sizeof(int);
    return bytes;
}

Curve Scatter(int points)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> anywhere(0.0, 1.0);
    Curve curve{QStringLiteral("scatter"), {}, {}};
    curve.x.reserve(std::size_t(points));
    curve.y.reserve(std::size_t(points));
    for (int i = 0; i < points; ++i) {
        curve.x.push_back(anywhere(random));
        curve.y.push_back(anywhere(random));
    }
    return curve;
}

// The pixels of a large screen (3840 x 2160), and the bytes a graph's
// image and grid of them would take a pixel: the image's, the cell's
// mark and the start of its points.
constexpr std::size_t kLargeScreenPixels = std::size_t(3840) * 2160;
constexpr std::size_t kBytesAPixel = 1 + 1 + sizeof(int);

// Scatters of more points than the first cut keeps at the widest screen's
// columns (128 a column of 8192), so that they are drawn from an image.
TEST(CurveDrawingBytes, AScattersFirstDrawingKeepsAnIndexAPointAndNoMoreThanALargeScreensPixels)
{
    for (const int points : {1'200'000, 1'800'000}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        const Curve scatter = Scatter(points);
        const PointsDrawn<int> first = FirstDrawnPoints(scatter);
        ASSERT_TRUE(first.image && first.grid) << "drawn from its image, picked by its grid";
        EXPECT_EQ(first.grid->points.size(), std::size_t(points)) << "every point listed for picks";
        EXPECT_LE(BytesKept(first), std::size_t(points) * sizeof(int) + kLargeScreenPixels * kBytesAPixel);
    }
}

}  // namespace
}  // namespace didevod::test

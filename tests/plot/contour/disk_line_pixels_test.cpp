// The pixels of a disk that a line across it crosses, in order along the
// line, each at the middle of its stretch of the line: what a line-out
// through a disk hands on.

#include "plot/disk_line_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace didevod::test {
namespace {

// A disk of the centre and two rings, 1 cm apart, of four sectors each:
// pixel 1 + 4 (ring - 1) + sector, sector 0 above the centre, 1 to its
// left, 2 below, 3 to its right; ring 1 reaches from 0.5 to 1.5 cm, ring 2
// to the rim at 2.5 cm.
const DetectorImageGrid kFourSectors{true, 3, 4, 1.0, 0.0};
// The same rings, a pixel each.
const DetectorImageGrid kWholeRings{true, 3, 1, 1.0, 0.0};

TEST(DiskLinePixels, EachStretchOfTheLineInAPixelIsAPointInOrder)
{
    // The line y = 1 (or x = 1) leaves the rings at +-sqrt(2.5^2 - 1) and
    // +-sqrt(1.5^2 - 1), and the sectors at the diagonals, +-1.
    const double rim = std::sqrt(2.5 * 2.5 - 1.0);
    const double inner = std::sqrt(1.5 * 1.5 - 1.0);
    const struct {
        const char* name;
        DetectorImageGrid grid;
        double across;
        bool horizontal;
        std::vector<int> pixels;
        std::vector<double> positions;
    } cases[] = {
        {"through the centre, left to right", kFourSectors, 0.0, true, {6, 2, 0, 4, 8}, {-2.0, -1.0, 0.0, 1.0, 2.0}},
        {"through the centre, bottom to top", kFourSectors, 0.0, false, {7, 3, 0, 1, 5}, {-2.0, -1.0, 0.0, 1.0, 2.0}},
        {"above the centre, across three sectors of ring 1",
         kFourSectors,
         1.0,
         true,
         {6, 2, 1, 4, 8},
         {-(rim + inner) / 2, -(inner + 1.0) / 2, 0.0, (inner + 1.0) / 2, (rim + inner) / 2}},
        {"right of the centre, upwards, across three sectors of ring 1",
         kFourSectors,
         1.0,
         false,
         {7, 3, 4, 1, 5},
         {-(rim + inner) / 2, -(inner + 1.0) / 2, 0.0, (inner + 1.0) / 2, (rim + inner) / 2}},
        {"rings of one pixel, each crossed twice", kWholeRings, 0.0, true, {2, 1, 0, 1, 2},
         {-2.0, -1.0, 0.0, 1.0, 2.0}},
        {"a line past the rim", kFourSectors, 2.5, true, {}, {}},
        {"a line below the rim", kFourSectors, -3.0, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DiskLinePixel> crossed = DiskPixelsAlongLine(c.grid, c.across, c.horizontal);
        std::vector<int> pixels;
        for (const DiskLinePixel& point : crossed)
            pixels.push_back(point.pixel);
        EXPECT_EQ(pixels, c.pixels);
        ASSERT_EQ(crossed.size(), c.positions.size());
        for (std::size_t i = 0; i < crossed.size(); ++i)
            EXPECT_NEAR(crossed[i].position, c.positions[i], 1e-12) << "point " << i;
    }
}

}  // namespace
}  // namespace didevod::test

#pragma once

// Mesh cells on which drawing and picking part ways unless both use the
// same triangles, and the check that they do not: at every sample point
// where the picture shows one cell's colour (or the background) over a
// small neighbourhood, a pick there names that cell (or none).

#include "plot/region_data.h"
#include "plot/selected_item.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace didevod::test {

// Three cells of their own nodes, with cell values 0, 0.5 and 1 (blue,
// green and red in the default map when flat-shaded):
//   0, self-crossing: (1, 2), (2, 2), (0, 0), (3, 3); two of its edges run
//      along one line, and the tessellator makes one triangle of it, not two;
//   1, L-shaped: (10, 0), (10, 1), (8, 1), (8, 3), (7, 3), (7, 0); a fan
//      from its first corner would cover its notch around (9, 1.2);
//   2, a square: (4, 0) to (6, 2).
// With node values, each node's value is a tenth of its x (a tilted
// surface for 3-D layers).
inline RegionData* MakeOddCellsRegion(bool withNodeValues)
{
    const std::vector<double> xy{1, 2, 2, 2, 0, 0, 3, 3,                  // self-crossing
                                 10, 0, 10, 1, 8, 1, 8, 3, 7, 3, 7, 0,    // L-shaped
                                 4, 0, 6, 0, 6, 2, 4, 2};                 // square
    DoubleArray coordinates(int(xy.size() / 2 * 3));
    DoubleArray nodeValues(int(xy.size() / 2));
    for (std::size_t node = 0; node < xy.size() / 2; ++node) {
        coordinates[int(3 * node)] = xy[2 * node];
        coordinates[int(3 * node + 1)] = xy[2 * node + 1];
        nodeValues[int(node)] = 0.1 * xy[2 * node];
    }
    const std::vector<int> corners{4, 6, 4};
    const DoubleArray cellValues{0.0, 0.5, 1.0};
    if (withNodeValues) {
        return new RegionData(coordinates, corners, cellValues, nodeValues, {}, 0);
    }
    return new RegionData(coordinates, corners, cellValues, {}, false, 0);
}

// The odd cell a flat-shaded pixel shows: 0, 1, 2; kBackground for white;
// kNoCell for anything else (axes, outlines, labels).
inline constexpr int kBackground = -1;
inline constexpr int kNoCell = -2;

inline int OddCellShown(QRgb pixel)
{
    const auto near = [pixel](int r, int g, int b) {
        return std::abs(qRed(pixel) - r) < 12 && std::abs(qGreen(pixel) - g) < 12 && std::abs(qBlue(pixel) - b) < 12;
    };
    if (near(255, 255, 255)) {
        return kBackground;
    }
    if (near(0, 0, 255)) {
        return 0;
    }
    if (near(0, 255, 0)) {
        return 1;
    }
    if (near(255, 0, 0)) {
        return 2;
    }
    return kNoCell;
}

// What the picture shows around the point when all of the square of the
// given reach shows the same; kNoCell otherwise.
inline int UniformOddCellAround(const QImage& image, const QPoint& at, int reach)
{
    const int shown = OddCellShown(image.pixel(at));
    for (int y = at.y() - reach; y <= at.y() + reach; ++y) {
        for (int x = at.x() - reach; x <= at.x() + reach; ++x) {
            if (!image.rect().contains(x, y) || OddCellShown(image.pixel(x, y)) != shown) {
                return kNoCell;
            }
        }
    }
    return shown;
}

// Compares picks with the picture at sample points every `step` pixels of
// the area where the picture shows the same within `reach` pixels; answers
// how many samples showed each odd cell (index 0 to 2) and the background
// (index 3).
template <typename Pick>
std::array<int, 4> ExpectPicksMatchPicture(const QImage& image, const QRect& area, int step, int reach, Pick pick)
{
    std::array<int, 4> seen{};
    for (int y = area.top(); y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += step) {
            const int shown = UniformOddCellAround(image, QPoint(x, y), reach);
            if (shown == kNoCell) {
                continue;
            }
            const SelectedItem item = pick(QPoint(x, y));
            const int picked = item.GetKind() == 4 ? item.GetB() : kBackground;
            EXPECT_EQ(picked, shown) << "at pixel (" << x << ", " << y << ")";
            ++seen[shown == kBackground ? 3 : std::size_t(shown)];
        }
    }
    return seen;
}

}  // namespace didevod::test

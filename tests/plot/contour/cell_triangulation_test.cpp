// Contour cells cut into triangles: the triangles of a cell cover exactly
// the cell, whether it is convex or not.

#include "plot/cell_triangulation.h"
#include "plot/contour_draw_cache.h"
#include "plot/double_array.h"
#include "plot/point_in_polygon.h"
#include "plot/region_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using Outline = std::vector<std::pair<double, double>>;

// Lays the corners out as x, y, z triples with z = 0, so corner k starts at index 3k.
std::vector<double> NodeTable(const Outline& outline)
{
    std::vector<double> nodes;
    for (const auto& [x, y] : outline) {
        nodes.insert(nodes.end(), {x, y, 0.0});
    }
    return nodes;
}

// Corner k is node k, so the indices in the resulting triangles also index the outline's own
// points.
std::vector<unsigned> InOrder(std::size_t n)
{
    std::vector<unsigned> corners(n);
    std::iota(corners.begin(), corners.end(), 0u);
    return corners;
}

// Sums the cross products of successive corners, which gives twice the signed area; the absolute
// value makes the direction of travel irrelevant. The clockwise unit square sums to 0 - 1 - 1 + 0
// = -2, so its area is 1.
double OutlineArea(const Outline& outline)
{
    double twice = 0.0;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const auto& [x0, y0] = outline[k];
        const auto& [x1, y1] = outline[(k + 1) % outline.size()];
        twice += x0 * y1 - x1 * y0;
    }
    return std::abs(twice) / 2.0;
}

// The L's first corner is the inner corner of its notch: a fan from it
// would cover the notch.
const Outline kNotchFirst{{1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}};

TEST(CellTriangulation, TheTrianglesCoverTheCellAndNothingElse)
{
    struct Case {
        const char* what;
        Outline outline;
        bool convex;
    };
    // The hexagon's corner at (1, 0) does not turn at all and must still count as convex. In the
    // arrow-head, a fan from the first corner would give triangles of area 2 and 1.5, while the
    // cell itself has only 0.5.
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"square, clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"hexagon with a straight corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}}, true},
        {"L, notch corner first", kNotchFirst, false},
        {"arrow-head quadrilateral, an outer corner first", {{0, 2}, {1, 0}, {2, 2}, {1, 0.5}}, false},
        {"distorted hydro quadrilateral", {{1e-3, 0}, {4e-4, 4e-4}, {0, 1e-3}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> nodes = NodeTable(c.outline);
        const std::vector<unsigned> corners = InOrder(c.outline.size());
        EXPECT_EQ(IsConvexCell(nodes, corners), c.convex);

        std::vector<unsigned> triangles{7, 7, 7};  // appended after what is there
        const int count = TriangulateCell(nodes, corners, triangles);
        ASSERT_EQ(count, static_cast<int>(c.outline.size()) - 2);
        // The L has 6 corners, so 4 triangles and 3 * (1 + 4) = 15 indices, the three 7s included.
        ASSERT_EQ(triangles.size(), 3u * (1 + count));

        std::vector<double> xs, ys;
        for (const auto& [x, y] : c.outline) {
            xs.push_back(x);
            ys.push_back(y);
        }
        double area = 0.0;
        for (std::size_t t = 3; t < triangles.size(); t += 3) {
            const unsigned a = triangles[t], b = triangles[t + 1], d = triangles[t + 2];
            ASSERT_LT(std::max({a, b, d}), c.outline.size());
            area += std::abs((xs[b] - xs[a]) * (ys[d] - ys[a]) - (xs[d] - xs[a]) * (ys[b] - ys[a])) / 2.0;
            // The sum of areas alone could balance an overlap against a gap, so each triangle's
            // centroid must also lie inside the outline.
            const double cx = (xs[a] + xs[b] + xs[d]) / 3.0, cy = (ys[a] + ys[b] + ys[d]) / 3.0;
            EXPECT_TRUE(IsPointInPolygon(cx, cy, xs.data(), ys.data(), static_cast<int>(xs.size())))
                << "triangle " << a << " " << b << " " << d << " lies outside";
        }
        // The tolerance scales with the cell: the hydro quadrilateral has an area of only 4e-7,
        // for which a fixed tolerance would be much looser.
        EXPECT_NEAR(area, OutlineArea(c.outline), 1e-12 * OutlineArea(c.outline));
    }
}

TEST(CellTriangulation, ASelfCrossingCellUsesOnlyItsOwnCorners)
{
    // The sides (0, 0)-(1, 1) and (1, 0)-(0, 1) cross, and the signed area is 0, so only the count
    // and the index range are checked.
    const Outline bowTie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    std::vector<unsigned> triangles;
    const int count = TriangulateCell(NodeTable(bowTie), InOrder(4), triangles);
    ASSERT_GT(count, 0);
    for (unsigned node : triangles) {
        EXPECT_LT(node, 4u);
    }
}

TEST(CellTriangulation, AStripOfAnUnstructuredMeshTagsEveryTriangleWithItsCell)
{
    // An L cell (notch corner first) and a square beside it.
    std::vector<double> coordinates = NodeTable(kNotchFirst);
    // Adds node 6 at (3, 0) and node 7 at (3, 1); the square takes its other two corners, 4 and 5,
    // from the L.
    coordinates.insert(coordinates.end(), {3, 0, 0, 3, 1, 0});
    const std::vector<int> corners{6, 4};
    const std::vector<int> connectivity{0, 1, 2, 3, 4, 5, 4, 6, 7, 5};
    const RegionData region(DoubleArray(coordinates), corners, DoubleArray{1, 2}, connectivity, true, 0);
    ASSERT_EQ(region.GetModelKind(), RegionData::Mesh);

    ContourStripGeometry geometry;
    TriangulateStrip(region, 0, geometry);
    // The L's 6 corners give 4 triangles and the square's 4 give 2, hence 6 * 3 = 18 indices.
    // Edges take two entries per side, and the side 4-5 common to both cells counts once for each.
    EXPECT_EQ(geometry.triangleCells, (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(geometry.triangles.size(), 18u);
    EXPECT_EQ(geometry.edges.size(), 2u * (6 + 4));
}

}  // namespace

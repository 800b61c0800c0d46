// The point-in-polygon test that cell queries and region mapping use.

#include "plot/point_in_polygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Vertex k is (xs[k], ys[k]), so both lists need one length: the calls below pass only xs.size().
// No polygon repeats its first vertex; the edge from the last back to it is implied.
struct Polygon {
    std::vector<double> xs, ys;
};

TEST(PointInPolygon, TellsInsideEdgesAndOutside)
{
    const Polygon diamond{{1, 2, 1, 0}, {0, 1, 2, 1}};
    const Polygon triangle{{0, 2, 1}, {0, 0, 2}};
    // An "L": the square (0..2, 0..2) without its upper right quarter.
    const Polygon ell{{0, 2, 2, 1, 1, 0}, {0, 0, 1, 1, 2, 2}};
    const Polygon square{{10, 20, 20, 10}, {10, 10, 20, 20}};
    struct Case {
        const char* what;
        const Polygon& polygon;
        double x, y;
        bool inside;
    };
    // Points level with a vertex are tried because a horizontal line through a vertex meets two
    // edges at once: from (3, 1) to the left it reaches the diamond at (2, 1) and again at (0, 1),
    // where counting an edge too few or too many would turn the answer round.
    const Case cases[] = {
        {"diamond centre, level with two vertices", diamond, 1, 1, true},
        {"triangle point below its apex", triangle, 1, 0.5, true},
        {"on a diamond edge", diamond, 1.5, 0.5, true},
        {"on a diamond vertex", diamond, 2, 1, true},
        {"on the triangle's lower edge", triangle, 0.5, 0, true},
        {"right of the diamond, level with a vertex", diamond, 3, 1, false},
        {"left of the diamond, level with a vertex", diamond, -1, 1, false},
        {"above the triangle's apex", triangle, 1, 3, false},
        {"below the diamond", diamond, 1, -1, false},
        {"in the notch of the L", ell, 1.5, 1.5, false},
        {"in the L's upright", ell, 0.5, 1.5, true},
        {"in the L's foot, below the notch corner", ell, 1, 0.5, true},
        {"on the notch corner", ell, 1, 1, true},
        {"near a square's corner, inside", square, 10.5, 19.5, true},
        {"on a square's vertical edge", square, 20, 15, true},
        {"left of the square, level with its top", square, 5, 20, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointInPolygon(c.x, c.y, c.polygon.xs.data(), c.polygon.ys.data(),
                                   static_cast<int>(c.polygon.xs.size())),
                  c.inside)
            << c.what;
    }
}

TEST(PointInPolygon, AnEmptyPolygonHoldsNothing)
{
    // The array does hold a vertex at (0, 0), the very point asked about, so only the count of 0
    // makes the polygon empty.
    const double xs[] = {0.0};
    EXPECT_FALSE(IsPointInPolygon(0.0, 0.0, xs, xs, 0));
}

}  // namespace

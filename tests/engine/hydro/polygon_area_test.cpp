/*
 * Compares polygon_area with hand-worked areas, for both orientations and down to a single point.
 */
#include "engine/hydro/spatial_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PolygonArea, ShoelaceOverAllEdgesIncludingTheClosingOne) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
        double area;
    };
    const std::vector<Case> cases{
        {"unit square, anticlockwise", {0, 1, 1, 0}, {0, 0, 1, 1}, 1.0},
        {"unit square, clockwise", {0, 0, 1, 1}, {0, 1, 1, 0}, 1.0},
        {"right triangle", {1, 2, 2}, {0, 0, 1}, 0.5},
        {"rz trapezoid", {0, 3, 3, 1}, {0, 0, 2, 2}, 5.0},
        {"segment", {0, 1}, {0, 1}, 0.0},
        {"single point", {4}, {2}, 0.0},
    };
    for (const Case& c : cases) {
        // The function takes one array, all x and then all y: the triangle goes in as 1, 2, 2, 0,
        // 0, 1 with a count of 3.
        std::vector<double> xy = c.x;
        xy.insert(xy.end(), c.y.begin(), c.y.end());
        EXPECT_DOUBLE_EQ(polygon_area(static_cast<std::int32_t>(c.x.size()), xy.data()), c.area) << c.name;
    }
}

}  // namespace

// A line of sight holds a bounded number of wall crossings; a line that
// crosses more is refused in the terms of the run: which line of sight, how
// many crossings, what the limit is.

#include <gtest/gtest.h>

#include <string>

#include "engine/los/line.h"
#include "engine/los/volume_element_dataset.h"
#include "grid_fixtures.h"

namespace {

TEST(LosCrossingLimit, ALineOfSightCrossingMoreWallsThanItHoldsIsNamedWithTheLimit)
{
    // One more planar zone than a line holds crossings: its walls are more still.
    const int zones = Line::kMaxNumIntersectionPts + 1;
    grid_test::GridMesh slab = grid_test::Slabs();
    slab.nodes.clear();
    slab.elements.clear();
    slab.elementsInBlock.clear();
    for (int i = 0; i <= zones; ++i)
        slab.nodes.push_back({1e-4 * i, 0, 0});
    for (int i = 1; i <= zones; ++i)
        slab.elements.push_back({i, i + 1});
    ASSERT_FALSE(grid_test::Load(slab).error.raised);

    GridLineQuery query;
    query.zone = 7;  // the line of sight's number
    query.start = VEVector(-1, 0.5, 0.5);
    query.end = VEVector(1e-4 * zones + 1, 0.5, 0.5);
    const GridLineTrace trace = current_spatial_grid()->TraceLine(query);
    EXPECT_EQ(trace.code, 9999);
    EXPECT_EQ(trace.message, "Exception thrown in TraceLine:  line of sight 7 crosses zone walls more than 100000 "
                             "times; a line of sight can hold at most 100000 crossings.");
    EXPECT_TRUE(trace.crossings.empty());
}

}  // namespace

/*
 * Exercises walls swept around the z axis by a segment between two (r, z) nodes, which one class
 * handles as cylinder, cone or annulus. ConicalWall builds the wall in a fake grid, and the
 * crossing tests pass it with a line to ExpectCrossings, which compares count, parameters and
 * points. The other tests ask the wall directly for its surface parameters, its relation to a
 * second wall, and distances and normals. Tables of cases cover the tolerances at the wall ends
 * and the degenerate shapes.
 */
#include "engine/los/ve_wall_conical.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raygeom_crossing_check.h"
#include "raygeom_fakes.h"

namespace {

using namespace raygeom_test;

// A node in the half plane of the generating segment: distance from the axis and height.
struct RZ {
    double r;
    double z;
};

// The node's first two coordinates are r and z; the third stays 0. The tests keep grid in scope
// for as long as they use the returned reference.
VEWall_Conical& ConicalWall(FakeDataset& grid, RZ first, RZ second)
{
    return grid.AddWall<VEWall_Conical>({grid.AddNode(first.r, first.z, 0), grid.AddNode(second.r, second.z, 0)});
}

// A horizontal line along x at height z, from x = -5 to x = 5.
LineSpec AlongXAt(double y, double z) { return {Line::kUnboundedLine, {-5, y, z}, {5, y, z}}; }

// Crossings are given as line parameters. For a line from x = -5 to 5, t = (x + 5) / 10, so a
// cylinder of radius 1 is met at 0.6 and 0.4. With two crossings the larger t comes first.
TEST(LosRaygeomConical, CylinderConeAndAnnulusCrossings)
{
    struct Case {
        const char* what;
        RZ node0, node1;
        LineSpec line;
        bool unrestricted;
        ExpectedCrossings expected;
    };
    const RZ cyl0{1, 0}, cyl1{1, 2};
    const RZ cone0{1, 0}, cone1{2, 1};
    const RZ ann0{1, 3}, ann1{2, 3};
    // Passes midway between the annulus radii 1 and 2 and reaches its plane z = 3 at t = 3 / 10.
    const LineSpec vertical15 = {Line::kUnboundedLine, {1.5, 0, 0}, {1.5, 0, 10}};
    // A restricted query drops crossings behind the start (t < 0) but keeps those past the end
    // point, such as t = 1.5 on a segment. The cone's mirror nappe would be met at x = 1.2, z =
    // -2.2, outside the wall's z range, which leaves only z = 0.2 at t = 0.52. The rim pair
    // brackets the annulus tolerance: radius 2.00015 still hits, 2.0003 misses.
    const Case cases[] = {
        {"cylinder, line through the axis", cyl0, cyl1, AlongXAt(0, 1), false, {2, 0.6, {1, 0, 1}, 0.4, {-1, 0, 1}}},
        {"cylinder, line parallel to the axis", cyl0, cyl1, {Line::kUnboundedLine, {0.5, 0, -5}, {0.5, 0, 5}}, false, {0}},
        {"cylinder, line above its end", cyl0, cyl1, AlongXAt(0, 2.5), false, {0}},
        {"cone r = z + 1", cone0, cone1, AlongXAt(0, 0.5), false, {2, 0.65, {1.5, 0, 0.5}, 0.35, {-1.5, 0, 0.5}}},
        {"cone, mirror nappe outside the z range", cone0, cone1,
         {Line::kUnboundedLine, {1.2, 0, -5}, {1.2, 0, 5}}, false, {1, 0.52, {1.2, 0, 0.2}}},
        {"cone, restricted ray keeps the root ahead", cone0, cone1, {Line::kRay, {0, 0, 0.5}, {5, 0, 0.5}}, false,
         {1, 0.3, {1.5, 0, 0.5}}},
        {"cone, unrestricted ray keeps both", cone0, cone1, {Line::kRay, {0, 0, 0.5}, {5, 0, 0.5}}, true,
         {2, 0.3, {1.5, 0, 0.5}, -0.3, {-1.5, 0, 0.5}}},
        {"cone, restricted segment is not cut at its end", cone0, cone1, {Line::kSegment, {0, 0, 0.5}, {1, 0, 0.5}},
         false, {1, 1.5, {1.5, 0, 0.5}}},
        {"annulus", ann0, ann1, vertical15, false, {1, 0.3, {1.5, 0, 3}}},
        {"annulus, inside its hole", ann0, ann1, {Line::kUnboundedLine, {0.5, 0, 0}, {0.5, 0, 10}}, false, {0}},
        {"annulus, just beyond its rim", ann0, ann1, {Line::kUnboundedLine, {2.00015, 0, 0}, {2.00015, 0, 10}}, false,
         {1, 0.3, {2.00015, 0, 3}}},
        {"annulus, beyond the widened rim", ann0, ann1, {Line::kUnboundedLine, {2.0003, 0, 0}, {2.0003, 0, 10}}, false,
         {0}},
        {"annulus, line in its plane", ann0, ann1, AlongXAt(0, 3), true, {0}},
        {"annulus, restricted ray pointing away", ann0, ann1, {Line::kRay, {1.5, 0, 4}, {1.5, 0, 10}}, false, {0}},
        {"annulus, unrestricted ray pointing away", ann0, ann1, {Line::kRay, {1.5, 0, 4}, {1.5, 0, 10}}, true,
         {1, -1.0 / 6, {1.5, 0, 3}}},
        {"annulus, restricted segment ending short", ann0, ann1, {Line::kSegment, {1.5, 0, 0}, {1.5, 0, 2.5}}, false,
         {1, 1.2, {1.5, 0, 3}}},
        {"wall on the axis", {0, 0}, {0, 2}, {Line::kUnboundedLine, {-1, 0, 1}, {1, 0, 1}}, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        ExpectCrossings(ConicalWall(grid, c.node0, c.node1), c.line, c.unrestricted, c.expected);
    }
}

TEST(LosRaygeomConical, ConeAcceptsCrossingsJustBeyondItsEnds)
{
    // Cone r = z + 1 over z in [0, 1]: the window is [-1e-6, 1.00002].
    struct Case {
        double z;
        bool accepted;
    };
    // Two heights bracket each end of the window, one just inside and one just outside, and 0.5 is
    // a plain hit.
    const Case cases[] = {{1.000015, true}, {1.00003, false}, {-9e-7, true}, {-2e-6, false}, {0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z = " << c.z);
        FakeDataset grid;
        // At height z the cone has radius z + 1, so the line meets it at x = r and x = -r. For z =
        // 0.5 that gives t = 0.5 + 0.15 = 0.65 and 0.35. Both crossings share one height, so they
        // are accepted or refused together.
        const double r = c.z + 1;
        const ExpectedCrossings expected =
            c.accepted ? ExpectedCrossings{2, 0.5 + r / 10, {r, 0, c.z}, 0.5 - r / 10, {-r, 0, c.z}} : ExpectedCrossings{0};
        ExpectCrossings(ConicalWall(grid, {1, 0}, {2, 1}), AlongXAt(0, c.z), false, expected);
    }
}

// The three numbers describe the surface as r = slope * z - offset, with the apex at the height
// where r is 0. The flat cone has slope (1 - 4) / -0.1 = 30, apex -0.1 - 1/30 and offset -4, which
// gives r = 4 at z = 0. A cylinder has no apex and an annulus no finite slope, so they carry huge
// values there, and the annulus reports its plane as apex.
TEST(LosRaygeomConical, SurfaceParametersOfEachShape)
{
    struct Case {
        const char* what;
        RZ node0, node1;
        double slope, apex, offset;
        int projectionAxis;
    };
    const Case cases[] = {
        {"cylinder", {1, 0}, {1, 2}, 0, 2e30, -1, 1},
        {"cone r = z + 1", {1, 0}, {2, 1}, 1, -1, -1, 1},
        {"annulus", {1, 3}, {2, 3}, 2e30, 3, 6e30, 0},
        {"flat cone projects radially", {4, 0}, {1, -0.1}, 30, -0.1 - 0.1 / 3, 30 * (-0.1 - 0.1 / 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        const VEWall_Conical& wall = ConicalWall(grid, c.node0, c.node1);
        // The tolerance is relative, so an expected slope of 0 must be matched exactly.
        EXPECT_NEAR(wall.GetSlope(), c.slope, 1e-12 * std::abs(c.slope));
        EXPECT_NEAR(wall.GetApexPosition(), c.apex, 1e-12 * std::abs(c.apex));
        EXPECT_NEAR(wall.GetOffset(), c.offset, 1e-12 * std::abs(c.offset));
        EXPECT_EQ(wall.GetProjectionAxisIndex(), c.projectionAxis);
        const int axis = c.projectionAxis;
        // Axis 0 measures the wall in r and axis 1 in z. Minimum and maximum do not depend on node
        // order: the flat cone runs from 4 to 1 but reports 1 and 4.
        EXPECT_EQ(wall.GetMinProjectedSegmentPos(axis), axis == 0 ? std::min(c.node0.r, c.node1.r) : std::min(c.node0.z, c.node1.z));
        EXPECT_EQ(wall.GetMaxProjectedSegmentPos(axis), axis == 0 ? std::max(c.node0.r, c.node1.r) : std::max(c.node0.z, c.node1.z));
        double r0, z0, r1, z1;
        // The end points, by contrast, keep the order in which the nodes were given.
        wall.GetEndPoints(r0, z0, r1, z1);
        EXPECT_EQ(r0, c.node0.r);
        EXPECT_EQ(z0, c.node0.z);
        EXPECT_EQ(r1, c.node1.r);
        EXPECT_EQ(z1, c.node1.z);
        EXPECT_TRUE(wall.IntersectionParamsAreSet());
    }
}

// Walls are co-aligned when they lie on one infinite surface, whether or not the pieces touch: z
// from 0 to 1 and from 1.5 to 2 on one cylinder still match.
TEST(LosRaygeomConical, CoAlignedWallsShareTheirSurface)
{
    struct Case {
        const char* what;
        RZ a0, a1, b0, b1;
        bool coAligned;
    };
    // The cones r = z + 1 and r = 2z + 2 share the apex z = -1, so the apex alone cannot decide.
    // Walls on the axis do not match, even though they lie on one line.
    const Case cases[] = {
        {"two pieces of one cylinder", {1, 0}, {1, 1}, {1, 2}, {1, 1.5}, true},
        {"cylinders of different radius", {1, 0}, {1, 1}, {1.01, 0}, {1.01, 1}, false},
        {"two pieces of one cone", {1, 0}, {2, 1}, {3, 2}, {2.5, 1.5}, true},
        {"cones with one apex and different slopes", {1, 0}, {2, 1}, {2, 0}, {4, 1}, false},
        {"annuli in one plane", {1, 3}, {2, 3}, {2.5, 3}, {4, 3}, true},
        {"annuli in different planes", {1, 3}, {2, 3}, {1, 3.5}, {2, 3.5}, false},
        {"cylinder and cone", {1, 0}, {1, 1}, {1, 0}, {2, 1}, false},
        {"wall on the axis", {0, 0}, {0, 1}, {0, 1}, {0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        const VEWall_Conical& a = ConicalWall(grid, c.a0, c.a1);
        const VEWall_Conical& b = ConicalWall(grid, c.b0, c.b1);
        EXPECT_EQ(a.WallIsCoAligned(b), c.coAligned);
    }
}

// The question is one-sided: lower has a node inside big, while big has none inside lower.
TEST(LosRaygeomConical, NodesInsideTheOtherWallsExtent)
{
    // A cylinder face z in [0, 2] and smaller faces that share its bottom
    // node.
    FakeDataset grid;
    // Used by both walls under one node index, so it is a shared node and not merely one at the
    // same place.
    const int bottom = grid.AddNode(1, 0, 0);
    const VEWall_Conical& big = grid.AddWall<VEWall_Conical>({bottom, grid.AddNode(1, 2, 0)});
    const VEWall_Conical& lower = grid.AddWall<VEWall_Conical>({bottom, grid.AddNode(1, 1, 0)});
    const VEWall_Conical& above = ConicalWall(grid, {1, 2.5}, {1, 3});
    EXPECT_TRUE(lower.HasNodesInteriorToWallBoundsOf(big)) << "z = 1 lies in [0, 2]";
    EXPECT_FALSE(big.HasNodesInteriorToWallBoundsOf(lower)) << "z = 2 is beyond [0, 1], z = 0 is shared";
    EXPECT_FALSE(above.HasNodesInteriorToWallBoundsOf(big));

    // A node shared with the other wall does not count; one within the
    // length tolerance of its extent does.
    const int shared = grid.AddNode(1, 2, 0);
    // The shared node is left out, so the other end decides alone: 5e-8 beyond the extent still
    // counts as inside, 5e-7 below does not.
    const VEWall_Conical& upper = grid.AddWall<VEWall_Conical>({shared, grid.AddNode(1, 2 + 5e-8, 0)});
    const VEWall_Conical& ending = grid.AddWall<VEWall_Conical>({grid.AddNode(1, 1, 0), shared});
    EXPECT_TRUE(upper.HasNodesInteriorToWallBoundsOf(ending));
    const VEWall_Conical& beyond = grid.AddWall<VEWall_Conical>({shared, grid.AddNode(1, 2 + 5e-7, 0)});
    EXPECT_FALSE(beyond.HasNodesInteriorToWallBoundsOf(ending));

    // An annulus compares radii.
    const VEWall_Conical& ring = ConicalWall(grid, {1, 3}, {2, 3});
    const VEWall_Conical& innerRing = ConicalWall(grid, {1.5, 3}, {1.2, 3});
    EXPECT_TRUE(innerRing.HasNodesInteriorToWallBoundsOf(ring));
}

// Points are reduced to (r, z) first, so (0, 3, 0) is treated as r = 3, z = 0. A foot outside the
// segment is replaced by the nearer end.
TEST(LosRaygeomConical, DistanceToTheGeneratingSegment)
{
    FakeDataset grid;
    const VEWall_Conical& cone = ConicalWall(grid, {1, 0}, {2, 1});
    struct Case {
        VEVector point;
        double distance;
    };
    const Case cases[] = {
        {{0, -1, -1}, 1},                       // beyond the first end: to (1, 0)
        {{2, 0, 3}, 2},                         // beyond the second end: to (2, 1)
        {{0, 3, 0}, std::sqrt(2.0)},            // perpendicular foot at (2, 1)
        {{0, 1, 1}, std::sqrt(0.5)},            // r = 1, z = 1: foot at (1.5, 0.5)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cone.GetDistanceToClosestPointOnWall(c.point), c.distance, 1e-15);

    // Both nodes coincide, so the segment has no direction to project on and the query throws.
    const VEWall_Conical& point = ConicalWall(grid, {1, 1}, {1, 1});
    EXPECT_EQ(ThrownText([&] { (void)point.GetDistanceToClosestPointOnWall({0, 0, 0}); }),
              "Exception thrown in VEWall_Conical::GetDistanceToClosestPointOnWall:  Segment length = 0.");
}

TEST(LosRaygeomConical, NormalLineLiesInTheGeneratingPlaneDirection)
{
    FakeDataset grid;
    const VEWall_Conical& cone = ConicalWall(grid, {1, 0}, {2, 1});
    const Line normal = cone.GetLineNormalToWall({1.5, 0, 0.5});
    EXPECT_EQ(normal.GetLineType(), Line::kUnboundedLine);
    ExpectPointNear(normal.GetStartPoint(), {1.5, 0, 0.5}, 0);
    ExpectPointNear(normal.GetDirectionVector(), {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0}, 1e-15);
    // The line stays at the point's height, so it meets the cone there.
    double t1 = 0;
    double t2 = 0;
    ASSERT_GE(cone.FindIntersectionOfLineWithWall(normal, true, t1, t2), 1);
    // The line starts on the wall, so one crossing has to be at t = 0. It also leaves through (0,
    // 1.5, 0.5), so either output may hold the start.
    EXPECT_TRUE(std::abs(t1) < 1e-12 || std::abs(t2) < 1e-12);
}

// Both nodes have to be within the tolerance: a radius of 1e-14 still counts as on the axis, while
// 2e-14 at one node is enough to fail.
TEST(LosRaygeomConical, WallsOnTheAxisAreAlongIt)
{
    FakeDataset grid;
    EXPECT_TRUE(ConicalWall(grid, {1e-14, 0}, {0, 1}).IsAlongAxis());
    EXPECT_FALSE(ConicalWall(grid, {2e-14, 0}, {0, 1}).IsAlongAxis());
    EXPECT_FALSE(ConicalWall(grid, {1, 0}, {1, 1}).IsAlongAxis());
}

}  // namespace

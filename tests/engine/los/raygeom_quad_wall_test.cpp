/*
 * Exercises flat walls with four corners: where a line crosses the face, the plane derived from
 * the corners, tangency, co-alignment, corners inside another face, and the edges met by a line
 * lying in the plane. The crossing, plane and co-alignment cases each build a fresh fake grid, so
 * node and wall indices start again at 0. Corners may coincide, which reduces the face to a
 * triangle, a segment or a point, and such shapes go through the same calls as full faces. The
 * last tests use a face set up without a grid and triangle checks that take bare vectors.
 */
#include "engine/los/ve_wall_quad.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/los/triangle_hit.h"
#include "raygeom_crossing_check.h"
#include "raygeom_fakes.h"

namespace {

using namespace raygeom_test;

using Corners = std::array<VEVector, 4>;

// The corners run round the perimeter, counter-clockwise seen from +z, and that order is what
// makes the normal +z; reversing it would flip the normal and the sign of the plane constant.
const Corners kUnitSquare = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
// Repeating the last corner removes the half of the square above the diagonal y = x, which is
// where the point (0.25, 0.75) lies.
const Corners kTriangle = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}};
const Corners kSegment = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}}};
const Corners kPoint = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
// A square in the plane x + y + z = 1; seen along x it is the unit square.
const Corners kTilted = {{{1, 0, 0}, {0, 1, 0}, {-1, 1, 1}, {0, 0, 1}}};

// Each corner gets a node of its own, so corners that coincide still have different node indices
// and can be recognised just by position.
VEWall_Quad& QuadWall(FakeDataset& grid, const Corners& corners)
{
    std::vector<int> nodes;
    for (const VEVector& c : corners)
        nodes.push_back(grid.AddNode(c.x, c.y, c.z));
    return grid.AddWall<VEWall_Quad>(nodes);
}

LineSpec ThroughZ0At(double x, double y) { return {Line::kUnboundedLine, {x, y, -1}, {x, y, 1}}; }

TEST(LosRaygeomQuad, CrossingsInsideTheQuadrilateral)
{
    struct Case {
        const char* what;
        Corners corners;
        LineSpec line;
        bool unrestricted;
        ExpectedCrossings expected;
    };
    const double third = 1.0 / 3;
    // Expected values read count, then t and point. Unrestricted lifts the limits of the line
    // type: 1 + t = 0 puts the ray's crossing at t = -1, and -1 + 0.5 t = 0 puts the segment's at
    // t = 2; both are dropped when restricted. The tilted face needs x + y + z = 1, so -3 + 9 t =
    // 1 gives t = 4 / 9 and each coordinate is -1 + 3 * 4 / 9 = 1 / 3.
    const Case cases[] = {
        {"square, first triangle", kUnitSquare, ThroughZ0At(0.25, 0.5), false, {1, 0.5, {0.25, 0.5, 0}}},
        {"square, second triangle", kUnitSquare, ThroughZ0At(0.25, 0.75), false, {1, 0.5, {0.25, 0.75, 0}}},
        {"square, missed", kUnitSquare, ThroughZ0At(1.5, 0.5), false, {0}},
        {"square, line parallel to it", kUnitSquare, {Line::kUnboundedLine, {0, 0, 0.5}, {1, 1, 0.5}}, true, {0}},
        {"square, restricted ray pointing away", kUnitSquare, {Line::kRay, {0.25, 0.5, 1}, {0.25, 0.5, 2}}, false, {0}},
        {"square, unrestricted ray pointing away", kUnitSquare, {Line::kRay, {0.25, 0.5, 1}, {0.25, 0.5, 2}}, true,
         {1, -1, {0.25, 0.5, 0}}},
        {"square, restricted segment ending short", kUnitSquare, {Line::kSegment, {0.25, 0.5, -1}, {0.25, 0.5, -0.5}},
         false, {0}},
        {"square, unrestricted segment ending short", kUnitSquare,
         {Line::kSegment, {0.25, 0.5, -1}, {0.25, 0.5, -0.5}}, true, {1, 2, {0.25, 0.5, 0}}},
        {"triangle, inside", kTriangle, ThroughZ0At(0.75, 0.25), false, {1, 0.5, {0.75, 0.25, 0}}},
        {"triangle, in the missing half", kTriangle, ThroughZ0At(0.25, 0.75), false, {0}},
        {"three corners in one place", kSegment, ThroughZ0At(0.5, 0.5), true, {0}},
        {"all corners in one place", kPoint, ThroughZ0At(0, 0), true, {0}},
        {"tilted plane", kTilted, {Line::kUnboundedLine, {-1, -1, -1}, {2, 2, 2}}, false,
         {1, 4.0 / 9, {third, third, third}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        ExpectCrossings(QuadWall(grid, c.corners), c.line, c.unrestricted, c.expected);
    }
}

TEST(LosRaygeomQuad, PlaneOfTheFace)
{
    struct Case {
        const char* what;
        Corners corners;
        VEVector normal;
        double planeConstant;
        int projectionAxis;
        int coincident;
    };
    const double s = 1 / std::sqrt(3.0);
    // The projection axis counts from 1 for x to 3 for z and follows the normal's largest
    // component in size. The plane constant is the normal dotted with a corner: (-1, 0, 0) with x
    // = 2 gives -2. Coincident nodes are counted as repeats, so three equal corners give 2.
    const Case cases[] = {
        {"unit square", kUnitSquare, {0, 0, 1}, 0, 3, 0},
        {"triangle", kTriangle, {0, 0, 1}, 0, 3, 1},
        {"tilted, ties go to the lower axis", kTilted, {s, s, s}, s, 1, 0},
        {"face x = 2 seen from -x", {{{2, 0, 0}, {2, 0, 1}, {2, 1, 1}, {2, 1, 0}}}, {-1, 0, 0}, -2, 1, 0},
        {"face y = 3", {{{0, 3, 0}, {0, 3, 1}, {1, 3, 1}, {1, 3, 0}}}, {0, 1, 0}, 3, 2, 0},
        {"three corners in one place keep the defaults", kSegment, {0, 0, -1}, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        const VEWall_Quad& wall = QuadWall(grid, c.corners);
        ExpectPointNear(wall.GetUnitNormal(), c.normal, 1e-15);
        EXPECT_NEAR(wall.GetPlaneConstant(), c.planeConstant, 1e-15);
        EXPECT_EQ(wall.GetProjectionAxis(), c.projectionAxis);
        EXPECT_EQ(wall.GetNumCoincidentNodes(), c.coincident);
        // The flag is set for the degenerate face too, so it does not show that the normal was
        // derived from the corners.
        EXPECT_TRUE(wall.IntersectionParamsAreSet());
        EXPECT_FALSE(wall.IsAlongAxis());
    }
}

TEST(LosRaygeomQuad, DistinctNodesSkipRepeatedPositions)
{
    FakeDataset grid;
    const VEWall_Quad& wall = QuadWall(grid, kTriangle);
    std::array<int, 4> nodes{};
    EXPECT_EQ(wall.GetDistinctNodes(nodes), 3);
    EXPECT_EQ(nodes, (std::array<int, 4>{0, 1, 2, -1}));
    const VEWall_Quad& point = QuadWall(grid, kPoint);
    EXPECT_EQ(point.GetDistinctNodes(nodes), 1);
    // This wall owns nodes 4 to 7, of which the first stands for all. The 1 and 2 left in the
    // array by the earlier call have to be replaced by -1.
    EXPECT_EQ(nodes, (std::array<int, 4>{4, -1, -1, -1}));
}

TEST(LosRaygeomQuad, LineInThePlaneIsTangent)
{
    FakeDataset grid;
    const VEWall_Quad& square = QuadWall(grid, kUnitSquare);
    const VEWall_Quad& segment = QuadWall(grid, kSegment);
    struct Case {
        const char* what;
        double offset;  // along the normal
        double rise;    // of z over the line's length 1
        bool tangent;
    };
    // Offset and slope both count: the last line starts exactly in the plane but climbs 2e-7 over
    // its length, and that alone rules it out.
    const Case cases[] = {
        {"in the plane", 0, 0, true},
        {"within 1e-7 of it", 9e-8, 0, true},
        {"shifted by 2e-7", 2e-7, 0, false},
        {"tilted by 2e-7", 0, 2e-7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Line line(Line::kUnboundedLine, {0.2, 0.3, c.offset}, {1.2, 0.3, c.offset + c.rise});
        EXPECT_EQ(square.LineIsTangentToWall(line), c.tangent);
        EXPECT_FALSE(segment.LineIsTangentToWall(line)) << "a degenerate face is never touched";
    }
}

TEST(LosRaygeomQuad, CoAlignedFacesLieInOnePlane)
{
    struct Case {
        const char* what;
        Corners other;
        bool coAligned;
    };
    // The base face: z = 1 with normal +z (plane constant 1).
    const Corners base = {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
    // Negating both normal and constant describes the same plane, so the constants can be compared
    // only together with the normals' directions. The face at z = -1 shares the constant 1 with
    // the base but has the opposite normal; comparing constants alone would accept it.
    const Case cases[] = {
        {"same plane, same normal", {{{2, 0, 1}, {3, 0, 1}, {3, 1, 1}, {2, 1, 1}}}, true},
        {"same plane, opposite normal (constant -1)", {{{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}}, true},
        {"parallel plane", {{{0, 0, 1.5}, {1, 0, 1.5}, {1, 1, 1.5}, {0, 1, 1.5}}}, false},
        {"plane z = -1 facing down (constant 1)", {{{0, 0, -1}, {0, 1, -1}, {1, 1, -1}, {1, 0, -1}}}, false},
        {"crossing plane", {{{0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        const VEWall_Quad& a = QuadWall(grid, base);
        const VEWall_Quad& b = QuadWall(grid, c.other);
        EXPECT_EQ(a.WallIsCoAligned(b), c.coAligned);
        EXPECT_EQ(b.WallIsCoAligned(a), c.coAligned);
    }
}

TEST(LosRaygeomQuad, CornersInsideTheOtherFace)
{
    FakeDataset grid;
    const VEWall_Quad& big = QuadWall(grid, {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}});
    // Wound the other way round from the big face, so its normal is -z; containment must not
    // depend on which way a face points.
    const VEWall_Quad& small = QuadWall(grid, {{{0.5, 0.5, 0}, {0.5, 1, 0}, {1, 1, 0}, {1, 0.5, 0}}});
    const VEWall_Quad& outside = QuadWall(grid, {{{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}});
    EXPECT_TRUE(small.HasNodesInteriorToWallBoundsOf(big));
    EXPECT_FALSE(big.HasNodesInteriorToWallBoundsOf(small));
    EXPECT_FALSE(outside.HasNodesInteriorToWallBoundsOf(big));
    // A corner the two faces share does not count.
    const VEWall_Quad& sharing = grid.AddWall<VEWall_Quad>({big.GetNodeIndex(1), grid.AddNode(3, 0, 0),
                                                            grid.AddNode(3, 1, 0), grid.AddNode(2.5, 1, 0)});
    // Node 1 of the big face, at (2, 0, 0), is reused by index. The other three corners lie at x =
    // 2.5 or beyond, so the shared one is the sole corner that could count.
    EXPECT_FALSE(sharing.HasNodesInteriorToWallBoundsOf(big));
}

TEST(LosRaygeomQuad, DistancesAndNormalLine)
{
    FakeDataset grid;
    const VEWall_Quad& square = QuadWall(grid, kUnitSquare);
    EXPECT_EQ(square.GetDistanceToClosestPointOnWall({5, -3, -2.5}), 2.5) << "to the plane, not the square";
    const Line normal = square.GetLineNormalToWall({0.5, 0.5, 0});
    EXPECT_EQ(normal.GetLineType(), Line::kUnboundedLine);
    // The line ends one unit normal beyond the given point, here at z = 0 + 1.
    ExpectPointNear(normal.GetEndPoint(), {0.5, 0.5, 1}, 0);
    EXPECT_EQ(square.GetSide01Vector().x, 1);
    EXPECT_EQ(square.GetSide02Vector().y, 1);
}

TEST(LosRaygeomQuad, ProjectionsAreRefusedForTJunctions)
{
    FakeDataset grid;
    const VEWall_Quad& square = QuadWall(grid, kUnitSquare);
    EXPECT_EQ(ThrownText([&] { (void)square.GetProjectionAxisIndex(); }),
              "Stopped in VEWall_Quad::GetProjectionAxisIndex:  T-Junctions not yet supported for 2D X-Y geometries.");
    EXPECT_EQ(ThrownText([&] { (void)square.GetMinProjectedSegmentPos(1); }),
              "Stopped in VEWall_Quad::GetMinProjectedSegmentPos:  T-Junctions not yet supported for 2D X-Y geometries.");
    EXPECT_EQ(ThrownText([&] { (void)square.GetMaxProjectedSegmentPos(1); }),
              "Stopped in VEWall_Quad::GetMaxProjectedSegmentPos:  T-Junctions not yet supported for 2D X-Y geometries.");
    // The overload with three arguments ends in the parent class's refusal; a quadrilateral
    // answers the one that takes just a line.
    EXPECT_EQ(ThrownText([&] { (void)square.LineIsTangentToWall(Line(), 0, 0.5); }),
              "Exception thrown in VEWall::LineIsTangentToWall:  Improper call to parent class.");
}

TEST(LosRaygeomQuad, EdgesCrossedByALineInThePlane)
{
    FakeDataset grid;
    const VEWall_Quad& square = QuadWall(grid, kUnitSquare);
    struct Case {
        const char* what;
        VEVector start, end;
        int edges;
        double tLargest;
    };
    // The first line has length 4 and meets x = 0 at t = 0.25 and x = 1 at t = 0.5, of which the
    // larger is returned. The second passes the corners (0, 0) at t = 0.5 and (1, 1) at t = 1, and
    // each counts once for both of its edges, giving 4. Without a crossing, t is set to -1e30.
    const Case cases[] = {
        {"through two opposite edges", {-1, 0.5, 0}, {3, 0.5, 0}, 2, 0.5},
        {"through a corner meets both its edges", {-1, -1, 0}, {1, 1, 0}, 4, 1},
        {"outside the square", {-1, 2, 0}, {3, 2, 0}, 0, -1e30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Line line(Line::kUnboundedLine, c.start, c.end);
        double t = 0;
        EXPECT_EQ(square.FindIntersectionsOfLineWithWallEdges(line, t), c.edges);
        EXPECT_NEAR(t, c.tLargest, 1e-12);
    }

    double t = 0;
    EXPECT_EQ(ThrownText([&] { square.FindIntersectionOfLineWithWallEdge({0, 0.5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, t); }),
              "Bad value for <lenES> in VEWall_Quad::FindIntersectionOfLineWithWallEdge");
    // The direction is usable here, but the start (0, 0.5, 0) lies on the edge itself, and that is
    // refused as well.
    EXPECT_EQ(ThrownText([&] { square.FindIntersectionOfLineWithWallEdge({0, 0.5, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, t); }),
              "Bad value for <lenIS> in VEWall_Quad::FindIntersectionOfLineWithWallEdge");
    EXPECT_EQ(square.FindIntersectionOfLineWithWallEdge({-1, 0.5, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, t), 0)
        << "an edge of zero length";
    // The edge is 1 away from the start and the direction has length 2, hence t = 1 / 2. The sign
    // is lost, so t alone does not tell a caller on which side the edge lies.
    EXPECT_EQ(square.FindIntersectionOfLineWithWallEdge({-1, 0.5, 0}, {-2, 0, 0}, {0, 0, 0}, {0, 1, 0}, t), 1);
    EXPECT_EQ(t, 0.5) << "a distance: the edge behind the start still gives t >= 0";
}

TEST(LosRaygeomQuad, FaceOutsideAnyGridAnswersCrossings)
{
    VEWall_Quad face;
    // The corners are passed directly instead of as node indices, so crossings and tangency can be
    // answered from the wall's own data.
    face.SetupWall(2, {{{0, 0, 5}, {4, 0, 5}, {4, 4, 5}, {0, 4, 5}}});
    EXPECT_EQ(face.GetParentDataset(), nullptr);
    ExpectCrossings(face, {Line::kUnboundedLine, {1, 1, 0}, {1, 1, 10}}, true, {1, 0.5, {1, 1, 5}});
    EXPECT_TRUE(face.LineIsTangentToWall(Line(Line::kUnboundedLine, {0, 0, 5}, {1, 2, 5})));
    // Co-alignment needs the parent dataset, so it throws here even when the wall is compared with
    // itself.
    EXPECT_EQ(ThrownText([&] { (void)face.WallIsCoAligned(face); }),
              "Exception thrown in VEWall::ParentDataset:  m_vedsParent = NULL");
}

TEST(LosRaygeomQuad, TriangleBoundsWidenForSmallAndReversedTriangles)
{
    struct Case {
        const char* what;
        VEVector sideA, sideB;
        VEVector point;
        bool lineHit;
        bool pointIn;
    };
    // The slack applies to positions measured in units of the sides. In the small triangle -5e-7 /
    // 1e-4 = -0.005, which is within the widened 0.01 for a line hit but outside the fixed slack
    // kept for a point. The reversed triangle's -0.04 likewise passes just the line test.
    const Case cases[] = {
        {"inside", {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0}, true, true},
        {"within the fixed slack", {1, 0, 0}, {0, 1, 0}, {-0.0009, 0.5, 0}, true, true},
        {"beyond the fixed slack", {1, 0, 0}, {0, 1, 0}, {-0.002, 0.5, 0}, false, false},
        // Determinant 1e-8: the slack grows to 1e-6 / 1e-4 = 0.01.
        {"small triangle", {1e-4, 0, 0}, {0, 1e-4, 0}, {-5e-7, 5e-5, 0}, true, false},
        // Clockwise seen along z: negative determinant, slack 0.05.
        {"reversed triangle", {0, 1, 0}, {1, 0, 0}, {-0.04, 0.5, 0}, true, false},
        {"reversed triangle, far outside", {0, 1, 0}, {1, 0, 0}, {-0.06, 0.5, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Projection is along axis 3, so the determinant is the z component of the cross product,
        // and its sign carries the winding. The line runs from 1 below the point to 1 above it,
        // which makes t = 0.5 the point itself.
        const double det = c.sideA.Cross(c.sideB).z;
        const VEVector start = c.point + VEVector(0, 0, -1);
        const VEVector end = c.point + VEVector(0, 0, 1);
        EXPECT_EQ(LineHitIsInTriangle(0.5, start, end, {0, 0, 0}, c.sideA, c.sideB, det, 3), c.lineHit);
        EXPECT_EQ(PointIsInTriangle(c.point, {0, 0, 0}, c.sideA, c.sideB, det, 3), c.pointIn);
    }
    // Parallel sides span no area and give a determinant of 0; both checks then answer false, even
    // though the tested point is the corner itself.
    EXPECT_FALSE(LineHitIsInTriangle(0.5, {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0, 3));
    EXPECT_FALSE(PointIsInTriangle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0, 3));
}

}  // namespace

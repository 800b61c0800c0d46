// Lines through the volume-element grid of every kind of mesh: the points
// where they cross walls, in order, and the element after each point.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/los/line.h"
#include "grid_fixtures.h"

namespace {

using grid_test::GridMesh;
using grid_test::LineQuery;
using grid_test::Trace;
using grid_test::TracedPoint;

constexpr double kPositionTolerance = 1e-9;

struct Expected {
    VEVector position;
    int element;
    int copy = 1;
};

struct Case {
    std::string name;
    std::function<GridMesh()> mesh;
    LineQuery query;
    std::vector<Expected> points;
};

LineQuery Along(const VEVector& start, const VEVector& end, int startElement = -1)
{
    LineQuery query;
    query.start = start;
    query.end = end;
    query.startElement = startElement;
    return query;
}

// Points along x at height b (y = b, z = 0) at the given x, with elements.
std::vector<Expected> AlongX(double b, const std::vector<double>& xs, const std::vector<int>& elements)
{
    std::vector<Expected> points;
    for (std::size_t k = 0; k < xs.size(); ++k)
        points.push_back({VEVector(xs[k], b, 0), elements[k]});
    return points;
}

// The RZ 2 x 2 line (-2.5, .5, .2) -> (2.5, .5, 1.7) at x.
Expected OnRZLine(double x, int element)
{
    return {VEVector(x, 0.5, 0.2 + 0.3 * (x + 2.5)), element};
}

std::vector<Case> Cases()
{
    const double s06 = std::sqrt(9 - 0.36);
    const double m06 = std::sqrt(4 - 0.36);
    const double s15 = std::sqrt(9 - 2.25);
    const double m15 = std::sqrt(4 - 2.25);
    const double r06 = std::sqrt(4 - 0.36);
    const double i06 = std::sqrt(1 - 0.36);
    return {
        {"CubeFromOutside", grid_test::UnitCube, Along({-1, .5, .5}, {2, .5, .5}),
         {{{0, .5, .5}, 1}, {{1, .5, .5}, 0}}},
        {"CubeFromInside", grid_test::UnitCube, Along({.5, .5, .5}, {2, .5, .5}, 1),
         {{{.5, .5, .5}, 1}, {{1, .5, .5}, 0}}},
        {"CubeMissed", grid_test::UnitCube, Along({-1, 2, .5}, {2, 2, .5}), {}},
        {"PrismFromCollapsedHexahedron", [] {
             GridMesh prism;
             prism.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
             prism.elements = {{1, 2, 3, 3, 4, 5, 6, 6}};
             return prism;
         },
         Along({-1, .25, .5}, {2, .25, .5}), {{{0, .25, .5}, 1}, {{.75, .25, .5}, 0}}},
        {"XYGrid", [] {
             GridMesh xy;
             xy.geometry = 211;
             xy.dimensions = 2;
             xy.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
             xy.elements = {{1, 2, 5, 4}, {2, 3, 6, 5}};
             xy.limits = {-1e30, 1e30, -1e30, 1e30, -1, 1};
             return xy;
         },
         Along({3, .5, .2}, {-1, .5, .2}), {{{2, .5, .2}, 2}, {{1, .5, .2}, 1}, {{0, .5, .2}, 0}}},
        {"TwoBlocksMergeSharedFace", [] { return grid_test::TwoCubes(); }, Along({-1, .5, .5}, {3, .5, .5}),
         {{{0, .5, .5}, 1}, {{1, .5, .5}, 2}, {{2, .5, .5}, 0}}},
        {"OneBlockCrossesInnerFace", [] { return grid_test::TwoCubes(false); }, Along({3, .5, .5}, {-1, .5, .5}),
         {{{2, .5, .5}, 2}, {{1, .5, .5}, 1}, {{0, .5, .5}, 0}}},
        {"SlabsKeepDuplicates", grid_test::Slabs, Along({-1, .5, .5}, {3, .5, .5}),
         {{{0, .5, .5}, 1}, {{1, .5, .5}, 2}, {{1, .5, .5}, 2}, {{2, .5, .5}, 0}}},
        {"ShellsThroughCore", [] { return grid_test::Shells(); }, Along({-5, .6, 0}, {5, .6, 0}),
         AlongX(.6, {-s06, -m06, -.8, .8, m06, s06}, {3, 2, 1, 2, 3, 0})},
        {"ShellsMiddleShellLeftByItsEntrance", [] { return grid_test::Shells(); }, Along({-5, 1.5, 0}, {5, 1.5, 0}),
         AlongX(1.5, {-s15, -m15, m15, s15}, {3, 2, 3, 0})},
        {"ShellsThroughCentre", [] { return grid_test::Shells(); }, Along({-5, 0, 0}, {5, 0, 0}),
         AlongX(0, {-3, -2, -1, 1, 2, 3}, {3, 2, 1, 2, 3, 0})},
        // A hollow shell: the line meets its boundary four times and walks
        // it twice.
        {"HollowShellEnteredTwice", [] { return grid_test::Shells({1, 2}); }, Along({-5, .5, 0}, {5, .5, 0}),
         AlongX(.5, {-std::sqrt(3.75), -std::sqrt(.75), std::sqrt(.75), std::sqrt(3.75)}, {1, 0, 1, 0})},
        {"ShellsTangent", [] { return grid_test::Shells(); }, Along({-5, 3, 0}, {5, 3, 0}), {}},
        {"RingsOuterOnly", grid_test::Rings, Along({-5, 1.2, 0}, {5, 1.2, 0}), AlongX(1.2, {-1.6, 1.6}, {2, 0})},
        {"RingsThroughInner", grid_test::Rings, Along({-5, .6, 0}, {5, .6, 0}),
         AlongX(.6, {-r06, -i06, i06, r06}, {2, 1, 2, 0})},
        {"RingsAlongAxisDirection", grid_test::Rings, Along({1.5, 0, -20}, {1.5, 0, 20}),
         {{{1.5, 0, -5}, 2}, {{1.5, 0, 5}, 0}}},
        {"RZGridOblique", [] { return grid_test::RZGrid(2); }, Along({-2.5, .5, .2}, {2.5, .5, 1.7}),
         {OnRZLine(-std::sqrt(3.75), 2), OnRZLine(-std::sqrt(.75), 1), OnRZLine(1.0 / 6, 3),
          OnRZLine(std::sqrt(.75), 4), OnRZLine(std::sqrt(3.75), 0)}},
        {"RZTriangleLeavesThroughCone", grid_test::RZTriangle, Along({-2, 0, .25}, {2, 0, .25}),
         {{{-.75, 0, .25}, 1}, {{.75, 0, .25}, 0}}},
        {"TJunctionAcrossRLowerHalf", grid_test::RZTJunctionAcrossR, Along({-3, 0, .5}, {3, 0, .5}),
         {{{-2, 0, .5}, 2}, {{-1, 0, .5}, 1}, {{1, 0, .5}, 2}, {{2, 0, .5}, 0}}},
        {"TJunctionAcrossRUpperHalf", grid_test::RZTJunctionAcrossR, Along({-3, 0, 1.5}, {3, 0, 1.5}),
         {{{-2, 0, 1.5}, 3}, {{-1, 0, 1.5}, 1}, {{1, 0, 1.5}, 3}, {{2, 0, 1.5}, 0}}},
        {"TJunctionAcrossZOuter", grid_test::RZTJunctionAcrossZ, Along({1.5, 0, -1}, {1.5, 0, 3}),
         {{{1.5, 0, 0}, 1}, {{1.5, 0, 1}, 3}, {{1.5, 0, 2}, 0}}},
        {"TJunctionAcrossZInner", grid_test::RZTJunctionAcrossZ, Along({.5, 0, -1}, {.5, 0, 3}),
         {{{.5, 0, 0}, 1}, {{.5, 0, 1}, 2}, {{.5, 0, 2}, 0}}},
    };
}

void ExpectPoints(const std::vector<TracedPoint>& actual, const std::vector<Expected>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("point " + std::to_string(k + 1));
        EXPECT_NEAR(actual[k].position.x, expected[k].position.x, kPositionTolerance);
        EXPECT_NEAR(actual[k].position.y, expected[k].position.y, kPositionTolerance);
        EXPECT_NEAR(actual[k].position.z, expected[k].position.z, kPositionTolerance);
        EXPECT_EQ(actual[k].element, expected[k].element);
        EXPECT_EQ(actual[k].copy, expected[k].copy);
    }
}

TEST(LosGridIntersection, CrossingPointsAndElementsOfEveryMeshKind)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const grid_test::LoadResult load = grid_test::Load(c.mesh());
        ASSERT_FALSE(load.error.raised) << load.error.message;
        const grid_test::TraceResult trace = Trace(c.query);
        ASSERT_FALSE(trace.error.raised) << trace.error.message;
        EXPECT_EQ(trace.count, static_cast<int>(c.points.size()));
        ExpectPoints(trace.points, c.points);
    }
}

// The segments between consecutive points add up to the chord of the body.
TEST(LosGridIntersection, SegmentsAddUpToTheChord)
{
    struct ChordCase {
        std::string name;
        std::function<GridMesh()> mesh;
        VEVector start;
        VEVector end;
        double chord;
    };
    const std::vector<ChordCase> cases = {
        {"Shells b=0.6", [] { return grid_test::Shells(); }, {-5, .6, 0}, {5, .6, 0}, 2 * std::sqrt(9 - .36)},
        {"Shells b=1.5", [] { return grid_test::Shells(); }, {-5, 1.5, 0}, {5, 1.5, 0}, 2 * std::sqrt(9 - 2.25)},
        {"Shells b=0", [] { return grid_test::Shells(); }, {-5, 0, 0}, {5, 0, 0}, 6},
        {"Rings b=1.2", grid_test::Rings, {-5, 1.2, 0}, {5, 1.2, 0}, 3.2},
        {"Rings b=0.6", grid_test::Rings, {-5, .6, 0}, {5, .6, 0}, 2 * std::sqrt(4 - .36)},
        {"RZ 2x2", [] { return grid_test::RZGrid(2); }, {-2.5, .5, .2}, {2.5, .5, 1.7},
         std::hypot(2 * std::sqrt(3.75), 0.6 * std::sqrt(3.75))},
        // Slab thickness over the direction cosine.
        {"Two cubes oblique", [] { return grid_test::TwoCubes(); }, {-1, .2, .3}, {3, .6, .5},
         2 / (4 / std::sqrt(16 + .16 + .04))},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(grid_test::Load(c.mesh()).error.raised);
        const grid_test::TraceResult trace = Trace(c.start, c.end);
        ASSERT_FALSE(trace.error.raised) << trace.error.message;
        ASSERT_GE(trace.points.size(), 2u);
        EXPECT_NEAR(grid_test::SegmentSum(trace.points), c.chord, kPositionTolerance);
        EXPECT_NEAR((trace.points.back().position - trace.points.front().position).Length(), c.chord,
                    kPositionTolerance);
    }
}

// A slice repeated four times about the z axis: the line meets the copies
// rotated by -90 and -270 degrees, and each point names its copy.
TEST(LosGridIntersection, PieSliceCopiesAreMergedInOrderWithTheirCopyIndex)
{
    ASSERT_FALSE(grid_test::Load(grid_test::PieSlice()).error.raised);
    LineQuery query = Along({0, -5, 0}, {0, 5, 0});
    query.copies = 4;
    const grid_test::TraceResult trace = Trace(query);
    ASSERT_FALSE(trace.error.raised) << trace.error.message;
    ExpectPoints(trace.points, {{{0, -2, 0}, 1, 4}, {{0, -1, 0}, 0, 4}, {{0, 1, 0}, 1, 2}, {{0, 2, 0}, 0, 2}});

    query.copies = 1;
    EXPECT_TRUE(Trace(query).points.empty());
}

// Slices that share walls across copies: the exit of one copy and the
// entrance of the next merge into one point that names the element entered
// and the copy left.
TEST(LosGridIntersection, MergedPointAtASliceInterfaceTakesTheElementEnteredAndTheCopyLeft)
{
    // A quarter annulus wedge from angle -45 to 45 degrees, r 1..2, as one
    // quadrilateral; four copies close the ring.
    GridMesh mesh;
    mesh.geometry = 212;
    mesh.dimensions = 2;
    const double c = std::sqrt(0.5);
    mesh.nodes = {{c, -c, 0}, {2 * c, -2 * c, 0}, {2 * c, 2 * c, 0}, {c, c, 0}};
    mesh.elements = {{1, 2, 3, 4}};
    mesh.limits = {-1e30, 1e30, -1e30, 1e30, -1, 1};
    ASSERT_FALSE(grid_test::Load(mesh).error.raised);
    // Along x = 1.2 upwards: through the copy below the slice (copy index
    // 4), the slice itself (1) and the copy above it (2).
    LineQuery query = Along({1.2, -5, 0}, {1.2, 5, 0});
    query.copies = 4;
    const grid_test::TraceResult trace = Trace(query);
    ASSERT_FALSE(trace.error.raised) << trace.error.message;
    ExpectPoints(trace.points, {{{1.2, -2 * c, 0}, 1, 4},
                                {{1.2, -1.2, 0}, 1, 4},
                                {{1.2, 1.2, 0}, 1, 1},
                                {{1.2, 2 * c, 0}, 0, 2}});
}

// The rule itself, in both orders in which the two points can come: the
// element is the one entered, the copy the one left.
TEST(LosGridIntersection, MergedPointKeepsTheCopyOfTheSegmentEndingThere)
{
    struct Order {
        std::string name;
        bool lineLeavesAtTheJoin;  // else the line enters there and its copy leaves
    };
    for (const Order& order : {Order{"LineLeaves", true}, Order{"CopyLeaves", false}}) {
        SCOPED_TRACE(order.name);
        Line line;
        Line copy;
        Line& leaving = order.lineLeavesAtTheJoin ? line : copy;
        Line& entering = order.lineLeavesAtTheJoin ? copy : line;
        leaving.AddIntersectionPoint(nullptr, nullptr, 0.2, 0, false);
        leaving.AddIntersectionPoint(nullptr, nullptr, 0.5, -1, false);
        entering.AddIntersectionPoint(nullptr, nullptr, 0.5, 0, false);
        entering.AddIntersectionPoint(nullptr, nullptr, 0.8, -1, false);
        line.AppendIntersectionPoints(1, copy);
        line.CalcDeltaTValues();
        line.SortIntersectionPoints();
        line.RemoveDuplicateVEIntersectionPoints(-1);
        std::vector<std::pair<double, int>> merged;
        std::vector<int> copies;
        for (const LineWallIntersectionPt* p = line.GetIntersectionList().head(); p != nullptr; p = p->next) {
            merged.emplace_back(p->m_tValue, p->m_highTVolElemIndex);
            copies.push_back(p->m_copyIndex);
        }
        EXPECT_EQ(merged, (std::vector<std::pair<double, int>>{{0.2, 0}, {0.5, 0}, {0.8, -1}}));
        const int leavingCopy = order.lineLeavesAtTheJoin ? 0 : 1;
        EXPECT_EQ(copies, (std::vector<int>{leavingCopy, leavingCopy, 1 - leavingCopy}));
    }
}

// The uniform single cell: every line of sight number sees the one cell.
TEST(LosGridIntersection, SingleCellIsSeenByEveryLineOfSight)
{
    GridMesh cell = grid_test::Slabs();
    cell.inputType = 3;
    cell.nodes = {{0, 0, 0}, {0.25, 0, 0}};
    cell.elements = {{1, 2}};
    cell.elementsInBlock = {};
    cell.limits = {-1e30, 1e30, -1, 1, -1, 1};
    ASSERT_FALSE(grid_test::Load(cell).error.raised);
    for (int los : {1, 2, 7}) {
        SCOPED_TRACE(los);
        LineQuery query = Along({-1, 0, 0}, {1, 0, 0});
        query.los = los;
        query.inputType = 3;
        const grid_test::TraceResult trace = Trace(query);
        ASSERT_FALSE(trace.error.raised) << trace.error.message;
        ExpectPoints(trace.points, {{{0, 0, 0}, 1}, {{0.25, 0, 0}, 0}});
    }
}

// Without start element the line is cut to 100 characteristic sizes about
// its point nearest the origin before it is intersected; it still stands
// for the whole unbounded line, so crossings far from that point are found
// at their places.
TEST(LosGridIntersection, LongLineIsTrimmedAboutItsClosestApproach)
{
    ASSERT_FALSE(grid_test::Load(grid_test::UnitCube()).error.raised);
    const grid_test::TraceResult throughCube = Trace({-1000, .5, .5}, {1, .5, .5});
    ASSERT_FALSE(throughCube.error.raised) << throughCube.error.message;
    ExpectPoints(throughCube.points, {{{0, .5, .5}, 1}, {{1, .5, .5}, 0}});

    // A slab 0 <= x <= 1 (size 1) crossed about 1000 from the line's point
    // nearest the origin, 20 times the length the line is cut to.
    GridMesh slab = grid_test::Slabs();
    slab.nodes = {{0, 0, 0}, {1, 0, 0}};
    slab.elements = {{1, 2}};
    slab.elementsInBlock = {};
    ASSERT_FALSE(grid_test::Load(slab).error.raised);
    const VEVector onSlab(0.5, 1000, 0);
    const VEVector direction(0.01, 1, 0);
    const grid_test::TraceResult farCrossing = Trace(onSlab - direction * 2000, onSlab + direction * 2000);
    ASSERT_FALSE(farCrossing.error.raised) << farCrossing.error.message;
    ExpectPoints(farCrossing.points, {{{0, 950, 0}, 1}, {{1, 1050, 0}, 0}});
}

}  // namespace

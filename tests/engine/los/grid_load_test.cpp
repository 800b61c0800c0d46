// Building the volume-element grid from a mesh: the meshes refused and
// their texts, the characteristic size, the neighbours of an element and
// the debug report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/los/volume_element_dataset.h"
#include "grid_fixtures.h"
#include "tests/support/file_text.h"

namespace {

using grid_test::GridMesh;
using grid_test::InTempDirectory;


// Loads small meshes through grid_test::Load and checks what the load reports, then what the
// resulting grid answers. A load replaces the one current grid, which the tests reach through
// current_spatial_grid(), Trace and GetAttachedVolElems, so each test loads its own mesh before
// asking anything. Refused meshes are made by spoiling one of the fixtures' meshes and matching
// the error text exactly. Accepted meshes are compared with sizes, boxes, neighbours, chord
// lengths and debug records worked out by hand or from the node positions.
struct RefusedMesh {
    std::string name;
    std::function<GridMesh()> mesh;
    // Compared for equality, so the double spaces and full stops in the texts count.
    std::string message;
    // The size is written once it is known: faults of the elements
    // themselves are found after it.
    bool sizeWritten = false;
};

// The mesh is taken by value: the change works on a copy, and a case spoils only what it names
// while the rest stays as the fixture made it.
GridMesh With(GridMesh mesh, const std::function<void(GridMesh&)>& change)
{
    change(mesh);
    return mesh;
}

std::vector<RefusedMesh> RefusedMeshes()
{
    // Prefix of the texts raised by the load itself. The five-node RZ and X-Y T-junction cases are
    // raised elsewhere and spell out their whole text.
    const std::string load = "Exception thrown in LoadSpatialGrid:  ";
    return {
        {"NineNodesPerElement",
         [] { return With(grid_test::UnitCube(), [](GridMesh& m) { m.nodesPerElementInBlock = {9}; }); },
         load + "numNodesPerElementInBlock(i) > MAX_NODES_PER_ELEMENT"},
        {"NineNodesBeforeEveryOtherFault",
         [] {
             return With(grid_test::UnitCube(), [](GridMesh& m) {
                 // Three faults at once: the node count, the geometry and a node index. The text
                 // expected is that of the node count, which fixes it as the check made first.
                 m.nodesPerElementInBlock = {9};
                 m.geometry = 312;
                 m.elements[0][0] = 0;
             });
         },
         load + "numNodesPerElementInBlock(i) > MAX_NODES_PER_ELEMENT"},
        {"CollinearNodes2D",
         [] {
             return With(grid_test::RZGrid(1), [](GridMesh& m) {
                 // With the second coordinate 0 at every node the mesh has no extent in that
                 // direction, so it encloses no area.
                 for (auto& node : m.nodes)
                     node[1] = 0;
             });
         },
         load + "Characteristic grid size <= 0.  Check definition of Node Positions."},
        {"Geometry312", [] { return With(grid_test::UnitCube(), [](GridMesh& m) { m.geometry = 312; }); },
         load + "Bad Value for GeometryType", true},
        {"FiveNodeRZElement",
         [] {
             return With(grid_test::RZGrid(2), [](GridMesh& m) {
                 // The 2x2 grid has nine nodes and elements name nodes from 1, so the node added
                 // here is number 10.
                 m.nodes.push_back({0.5, 0.5, 0});
                 m.elements[0].push_back(10);
             });
         },
         "Exception thrown in VolumeElementDataset::Setup2DCylindricalRZGrid:  VolElem_TriTorus not yet ready to be used", true},
        {"RZElementAboveItsBlockCount",
         [] { return With(grid_test::RZGrid(2), [](GridMesh& m) { m.nodesPerElementInBlock = {3}; }); },
         load + "Bad value for numNodesForElement", true},
        {"NodeIndexZero", [] { return With(grid_test::UnitCube(), [](GridMesh& m) { m.elements[0][3] = 0; }); },
         load + "Bad value for nodeIndicesForElementVEDS", true},
        {"NodeIndexBeyondNodes",
         [] { return With(grid_test::Shells(), [](GridMesh& m) { m.elements[2][1] = 5; }); },
         load + "Bad value for nodeIndicesForElementVEDS", true},
        {"BlockCountsNotAddingUp",
         [] { return With(grid_test::TwoCubes(), [](GridMesh& m) { m.elementsInBlock = {1, 2}; }); },
         load + "Bad value for numElementsInBlock"},
        {"NegativeBlockCount",
         [] { return With(grid_test::TwoCubes(), [](GridMesh& m) { m.elementsInBlock = {3, -1}; }); },
         load + "Bad value for numElementsInBlock"},
        {"TooFewNodesForHexahedra",
         [] { return With(grid_test::UnitCube(), [](GridMesh& m) { m.nodesPerElementInBlock = {4}; }); },
         load + "Bad value for numNodesPerElementInBlock"},
        {"NoDimensions", [] { return With(grid_test::UnitCube(), [](GridMesh& m) { m.dimensions = 0; }); },
         load + "Bad value for numDimensions"},
        {"FourDimensions", [] { return With(grid_test::UnitCube(), [](GridMesh& m) { m.dimensions = 4; }); },
         load + "Bad value for numDimensions"},
        {"NoElements",
         [] {
             return With(grid_test::UnitCube(), [](GridMesh& m) {
                 // The block count is set to 0 along with the elements, so the two agree and the
                 // refusal is about the number of elements, not about blocks that fail to add up.
                 m.elements.clear();
                 m.elementsInBlock = {0};
             });
         },
         load + "Bad value for numElements"},
        {"NoNodes",
         [] {
             return With(grid_test::Shells(), [](GridMesh& m) {
                 m.nodes.clear();
             });
         },
         load + "Bad value for numNodes"},
        // Covering walls of planar faces are not followed: such grids are
        // refused rather than walked wrongly.
        {"XYTJunction",
         [] { return With(grid_test::RZTJunctionAcrossR(), [](GridMesh& m) { m.geometry = 211; }); },
         "Stopped in VEWall_Quad::GetProjectionAxisIndex:  T-Junctions not yet supported for 2D X-Y geometries.", true},
        {"NonFinitePosition",
         [] {
             // NaN makes every ordered comparison false, so a check that only asks whether a
             // coordinate is too small or too large would let it pass.
             return With(grid_test::UnitCube(),
                         [](GridMesh& m) { m.nodes[6][2] = std::numeric_limits<double>::quiet_NaN(); });
         },
         load + "Bad value for nodePosition"},
    };
}

// A refused mesh raises 9999 with its text, leaves the size argument as it
// was and leaves no usable grid behind.
TEST(LosGridLoad, MalformedMeshesAreRefusedWithTheirText)
{
    for (const RefusedMesh& refused : RefusedMeshes()) {
        SCOPED_TRACE(refused.name);
        // A good grid comes first, so that the refused load has something to take away. Without it
        // the trace below could fail merely because nothing had ever been loaded.
        ASSERT_FALSE(grid_test::Load(grid_test::UnitCube()).error.raised);
        const grid_test::LoadResult result = grid_test::Load(refused.mesh());
        EXPECT_TRUE(result.error.raised);
        EXPECT_EQ(result.error.code, 9999);
        EXPECT_EQ(result.error.message, refused.message);
        // A size still at -7 means the load did not write its argument. The case expects a written
        // size only where the fault is found after the size is known.
        EXPECT_EQ(result.size != -7, refused.sizeWritten);
        // This line would cross the unit cube loaded above, from x = 0 to x = 1, so the error
        // shows that the earlier grid no longer answers either.
        const grid_test::TraceResult trace = grid_test::Trace({-1, .5, .5}, {2, .5, .5});
        EXPECT_EQ(trace.error.code, 9999);
        EXPECT_EQ(trace.error.message, "Exception thrown in GetIntersectionOfLineWithGrid:  no spatial grid loaded");
    }
}

TEST(LosGridLoad, CharacteristicSizeOfEachMesh)
{
    struct SizeCase {
        std::string name;
        GridMesh mesh;
        double size;
    };
    // The cell is stretched to 7 by 3 by 0.5, so no extent equals 1. With input type 3 the size
    // must still be 1, whatever the positions are.
    GridMesh singleCell = grid_test::UnitCube();
    singleCell.inputType = 3;
    for (auto& node : singleCell.nodes)
        node = {node[0] * 7, node[1] * 3, node[2] * 0.5};
    const std::vector<SizeCase> cases = {
        {"UnitCube", grid_test::UnitCube(), 1.0},
        {"SingleCellIsAlwaysOne", singleCell, 1.0},
        {"RZ2x2", grid_test::RZGrid(2), 2.0},
        // The extents reach the origin: radii 1 to 3 measure 3, not 2.
        {"ShellsWithoutOrigin", grid_test::Shells({1, 2, 3}), 3.0},
        {"Rings", grid_test::Rings(), 2.0},
        {"PieSlice", grid_test::PieSlice(), std::sqrt(2.0)},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const grid_test::LoadResult result = grid_test::Load(c.mesh);
        ASSERT_FALSE(result.error.raised) << result.error.message;
        // Equal to within a few units in the last place, which the square root in the pie slice
        // needs.
        EXPECT_DOUBLE_EQ(result.size, c.size);
    }
}

// The box about a block is the block's extent widened by 1% on each side;
// for shells and rings it spans the full circle.
TEST(LosGridLoad, BoundingBoxesOfBlocks)
{
    struct BoxCase {
        std::string name;
        GridMesh mesh;
        VEVector lo;
        VEVector hi;
    };
    // The 1% is of the whole extent, not of the distance from the centre: the rings span 10 in z,
    // so each side moves out by 0.1 to 5.1, and 4 in x, so each side moves by 0.04 to 2.04.
    const std::vector<BoxCase> cases = {
        {"Sphere", grid_test::Shells({0, 1}), {-1.02, -1.02, -1.02}, {1.02, 1.02, 1.02}},
        {"Rings", grid_test::Rings(), {-2.04, -2.04, -5.1}, {2.04, 2.04, 5.1}},
        {"Cube", grid_test::UnitCube(), {-0.01, -0.01, -0.01}, {1.01, 1.01, 1.01}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(grid_test::Load(c.mesh).error.raised);
        // Corners 0 and 6 are opposite ends of a diagonal, with the lowest and the highest value
        // of each coordinate, so the two fix the whole box.
        const auto& corners = current_spatial_grid()->GetBlock(0).GetBoundingVolume()->GetCorners();
        EXPECT_NEAR(corners[0].x, c.lo.x, 1e-12);
        EXPECT_NEAR(corners[0].y, c.lo.y, 1e-12);
        EXPECT_NEAR(corners[0].z, c.lo.z, 1e-12);
        EXPECT_NEAR(corners[6].x, c.hi.x, 1e-12);
        EXPECT_NEAR(corners[6].y, c.hi.y, 1e-12);
        EXPECT_NEAR(corners[6].z, c.hi.z, 1e-12);
    }
}

TEST(LosGridLoad, NeighboursAreListedOncePerSharedWall)
{
    // The element asked for is numbered from 1, the neighbours returned from 0. For the centre of
    // the 3x3 grid, element 5, the list {1, 5, 7, 3} means elements 2, 6, 8 and 4. The order is
    // compared too.
    struct NeighbourCase {
        std::string name;
        GridMesh mesh;
        int element;
        std::vector<int> neighbours;
    };
    const std::vector<NeighbourCase> cases = {
        {"RZ2x2Corner", grid_test::RZGrid(2), 1, {1, 2}},
        {"RZ2x2Opposite", grid_test::RZGrid(2), 4, {1, 2}},
        {"RZ3x3Centre", grid_test::RZGrid(3), 5, {1, 5, 7, 3}},
        {"ShellsMiddle", grid_test::Shells(), 2, {0, 2}},
        {"LoneCube", grid_test::UnitCube(), 1, {}},
        {"CubesAcrossBlocks", grid_test::TwoCubes(), 2, {0}},
    };
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(grid_test::Load(c.mesh).error.raised);
        std::int32_t count = -1;
        // Six slots, one for each face of a hexahedron. The call is given no length, so the array
        // must hold the longest list these meshes can give.
        std::vector<std::int32_t> list(6, -1);
        grid_test::ClearEngineError();
        GetAttachedVolElems(c.element, count, list.data());
        ASSERT_FALSE(grid_test::TakeEngineError().raised);
        // Must stop the case on a mismatch: the next line uses count to form an iterator into the
        // list.
        ASSERT_EQ(count, static_cast<int>(c.neighbours.size()));
        EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + count), c.neighbours);
    }
}

TEST(LosGridLoad, NeighboursOfAnElementOutsideTheGridAreRefused)
{
    ASSERT_FALSE(grid_test::Load(grid_test::RZGrid(2)).error.raised);
    // The 2x2 grid has elements 1 to 4, so 0 and 5 lie just outside either end.
    for (std::int32_t element : {0, 5, -3}) {
        SCOPED_TRACE(element);
        std::int32_t count = -1;
        std::int32_t list[6] = {};
        grid_test::ClearEngineError();
        GetAttachedVolElems(element, count, list);
        const grid_test::EngineReport error = grid_test::TakeEngineError();
        EXPECT_EQ(error.code, 9999);
        EXPECT_EQ(error.message, "Exception thrown in VolumeElementDataset::GetPtrToVolElem:  Bad value for volElemIndex.");
        // The count keeps its starting value when the element is refused.
        EXPECT_EQ(count, -1);
    }
    // Element 1 was valid in the grid loaded above. After a refused load it is turned down for
    // want of a grid, with a different text from that of a bad index.
    GridMesh refused = grid_test::RZGrid(2);
    refused.geometry = 312;
    ASSERT_TRUE(grid_test::Load(refused).error.raised);
    std::int32_t count = -1;
    std::int32_t list[6] = {};
    GetAttachedVolElems(1, count, list);
    const grid_test::EngineReport error = grid_test::TakeEngineError();
    EXPECT_EQ(error.code, 9999);
    EXPECT_EQ(error.message, "Exception thrown in GetAttachedVolElems:  no spatial grid loaded");
}

// A node shared by more elements than the initial capacity of a node (8):
// the apex of a fan of 16 RZ triangles.
TEST(LosGridLoad, NodeSharedByAFanOfElements)
{
    GridMesh fan;
    fan.geometry = 221;
    fan.dimensions = 2;
    const int numTriangles = 16;
    fan.nodes.push_back({2, 2, 0});
    // Node 1 is the apex and nodes 2 to 17 lie on a unit circle about it. The remainder closes the
    // fan: the last triangle, k = 15, has nodes 1, 17 and 2.
    for (int k = 0; k < numTriangles; ++k) {
        const double angle = 6.283185307179586 * k / numTriangles;
        fan.nodes.push_back({2 + std::cos(angle), 2 + std::sin(angle), 0});
        fan.elements.push_back({1, 2 + k, 2 + (k + 1) % numTriangles});
    }
    ASSERT_FALSE(grid_test::Load(fan).error.raised);
    // Nodes are numbered from 0 here, so the apex is node 0. All 16 triangles must be attached to
    // it.
    EXPECT_EQ(current_spatial_grid()->GetPtrToNode(0).GetAttachedVolElems().size(), std::size_t(numTriangles));
    // Across the fan just above the apex: in and out of the ring on each
    // side, through the triangles on the way.
    const double z = 2.1;
    double rlo = 1e30;
    double rhi = -1e30;
    for (int k = 0; k < numTriangles; ++k) {
        const auto& a = fan.nodes[static_cast<std::size_t>(1 + k)];
        const auto& b = fan.nodes[static_cast<std::size_t>(1 + (k + 1) % numTriangles)];
        // Negative only when the rim edge has its ends on opposite sides of z. No rim node lies at
        // 2.1, so the strict test misses no crossing, and just two edges pass.
        if ((a[1] - z) * (b[1] - z) < 0) {
            // Linear interpolation along the edge. For k = 0 it runs from (3, 2) to about (2.924,
            // 2.383) and gives r of about 2.980; the edge opposite gives about 1.020.
            const double r = a[0] + (b[0] - a[0]) * (z - a[1]) / (b[1] - a[1]);
            rlo = std::min(rlo, r);
            rhi = std::max(rhi, r);
        }
    }
    // At y = 0 the line passes through the axis, so the radius is |x|: it is in the ring from -rhi
    // to -rlo and again from rlo to rhi, with the hole between.
    const grid_test::TraceResult trace = grid_test::Trace({-5, 0, z}, {5, 0, z});
    ASSERT_FALSE(trace.error.raised) << trace.error.message;
    ASSERT_GE(trace.points.size(), 4u);
    EXPECT_NEAR(trace.points.front().position.x, -rhi, 1e-9);
    EXPECT_NEAR(trace.points.back().position.x, rhi, 1e-9);
    // A point carries the element of the segment that starts at it, and 0 stands for outside the
    // grid, so the last point must have 0.
    EXPECT_EQ(trace.points.back().element, 0);
    // The sum covers the hole as well, hence the full chord of about 5.960.
    EXPECT_NEAR(grid_test::SegmentSum(trace.points), 2 * rhi, 1e-9);
    double inside = 0;
    for (std::size_t k = 0; k + 1 < trace.points.size(); ++k) {
        // Leaves out the stretch across the hole, so only the length within triangles remains: 2 *
        // (2.980 - 1.020), about 3.920.
        if (trace.points[k].element != 0)
            inside += (trace.points[k + 1].position - trace.points[k].position).Length();
    }
    EXPECT_NEAR(inside, 2 * (rhi - rlo), 1e-9);
}

// veds.debug holds four sections, nodes, elements, walls and blocks, each
// introduced by two empty lines, with one record per part of the grid.
TEST(LosGridLoad, DebugReportHoldsTheFourSections)
{
    // Made before the loads, because the report is read back from this directory.
    InTempDirectory directory;
    // The second argument asks for the debug report.
    ASSERT_FALSE(grid_test::Load(grid_test::RZGrid(2), 1).error.raised);
    // A load without debug leaves the last debug report as it was.
    ASSERT_FALSE(grid_test::Load(grid_test::UnitCube()).error.raised);
    const std::vector<std::string> lines =
        didevod::test::SplitLines(didevod::test::ReadFileText(directory.path() / "veds.debug"));
    std::vector<std::string> sectionStarts;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        // The loop bound keeps the title line, two further on, within the file.
        if (lines[i].empty() && lines[i + 1].empty()) {
            sectionStarts.push_back(lines[i + 2].substr(0, lines[i + 2].find(" for ")));
            // With the loop's own step this moves on to the title, so the second empty line is not
            // taken for the start of another pair.
            i += 1;
        }
    }
    EXPECT_EQ(sectionStarts, (std::vector<std::string>{"Node Parameters", "Volume Element Parameters",
                                                       "Wall Parameters", "Block Parameters"}));
    auto count = [&lines](const std::string& start) {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        for (const std::string& line : lines)
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    };
    // The 2x2 grid has 3x3 nodes. Its four elements have 16 sides, of which four inner walls are
    // shared by two elements and recorded once, leaving 12.
    EXPECT_EQ(count("Node Parameters for Node index = "), 9);
    EXPECT_EQ(count("Volume Element Parameters for Volume Element index = "), 4);
    EXPECT_EQ(count("Wall Parameters for wall index = "), 12);
    EXPECT_EQ(count("Block Parameters for Block index = "), 1);
}

}  // namespace

// The grid built with its independent set-up loops (nodes, elements, walls,
// element geometry) shared among the engine's threads is the grid built on
// one thread, its walls are those the elements make one by one, it fails
// with the failure the one-thread build meets first, and it ends on an
// abort request with nothing half built left usable.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/los/volume_element_dataset.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "grid_fixtures.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/file_text.h"

namespace {

using grid_test::GridMesh;

// Every loop split one item per member among `threads` threads while the
// object lives.
class LoopsSplit {
public:
    explicit LoopsSplit(int threads)
    {
        set_engine_thread_count(threads);
        split_loops_regardless_of_work(true);
    }
    ~LoopsSplit()
    {
        split_loops_regardless_of_work(false);
        set_engine_thread_count(0);
    }
    LoopsSplit(const LoopsSplit&) = delete;
    LoopsSplit& operator=(const LoopsSplit&) = delete;
};

// A row of `n` unit cubes along x, each sharing a face with the next.
GridMesh RowOfCubes(int n)
{
    GridMesh mesh;
    for (int i = 0; i <= n; ++i)
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 2; ++y)
                mesh.nodes.push_back({double(i), double(y), double(z)});
    auto node = [](int i, int y, int z) { return 1 + 4 * i + 2 * z + y; };
    for (int i = 0; i < n; ++i)
        mesh.elements.push_back({node(i, 0, 0), node(i + 1, 0, 0), node(i + 1, 1, 0), node(i, 1, 0),
                                 node(i, 0, 1), node(i + 1, 0, 1), node(i + 1, 1, 1), node(i, 1, 1)});
    return mesh;
}

// A row of `n` triangular prisms along z, each a hexahedron whose last
// corner at either end repeats the one before it: one face of each is a
// triangle given with a node twice, one collapses to an edge.
GridMesh RowOfWedges(int n)
{
    GridMesh mesh;
    for (int i = 0; i <= n; ++i)
        for (const auto& corner : {std::array<double, 2>{0, 0}, {1, 0}, {0, 1}})
            mesh.nodes.push_back({corner[0], corner[1], double(i)});
    for (int i = 0; i < n; ++i) {
        const int a = 1 + 3 * i;
        const int b = a + 3;
        mesh.elements.push_back({a, a + 1, a + 2, a + 2, b, b + 1, b + 2, b + 2});
    }
    return mesh;
}

// A hexahedron of no height beyond the row: its bottom face passes through
// its centroid, so no outward normal can be told.
void AddFlatHexahedron(GridMesh& mesh)
{
    const int first = static_cast<int>(mesh.nodes.size()) + 1;
    for (int top = 0; top < 2; ++top)
        for (const auto& corner : {std::array<double, 2>{100, 0}, {101, 0}, {101, 1}, {100, 1}})
            mesh.nodes.push_back({corner[0], corner[1], 0});
    std::vector<int> element;
    for (int k = 0; k < 8; ++k)
        element.push_back(first + k);
    mesh.elements.push_back(element);
}

// A second element on the nodes of the row's first cube: the face that cube
// shares with the next would bound three elements.
void AddCopyOfTheFirstCube(GridMesh& mesh)
{
    mesh.elements.push_back(mesh.elements.front());
}

// What the loops set up: node positions, each element's walls with their
// outward normals, the blocks each wall bounds and the walls overlapping it,
// and each block's bounding walls in order.
struct BuiltGrid {
    std::vector<VEVector> nodes;
    std::vector<std::vector<int>> walls;
    std::vector<std::vector<VEVector>> normals;
    std::vector<int> blocksBounded;
    std::vector<std::vector<int>> overlapping;
    std::vector<std::string> blocks;
};

// The block's report without the address of its grid.
std::string BlockReport(const VolumeElementBlock& block)
{
    std::ostringstream out;
    block.DumpParams(out);
    std::string report;
    for (const std::string& line : didevod::test::SplitLines(out.str()))
        if (line.find("m_vedsParent") == std::string::npos)
            report += line + '\n';
    return report;
}

BuiltGrid Built()
{
    BuiltGrid built;
    const VolumeElementDataset& grid = *current_spatial_grid();
    for (int i = 0; i < grid.GetNumNodes(); ++i)
        built.nodes.push_back(grid.GetPtrToNode(i).GetPosition());
    for (int e = 0; e < grid.GetNumVolElems(); ++e) {
        const VolumeElement& element = grid.GetPtrToVolElem(e);
        std::vector<int> walls;
        std::vector<VEVector> normals;
        for (int slot = 0; slot < element.GetNumAttachedWalls(); ++slot) {
            walls.push_back(element.GetAttachedWall(slot)->GetWallIndex());
            normals.push_back(element.GetOutwardUnitNormalVector(walls.back()));
        }
        built.walls.push_back(walls);
        built.normals.push_back(normals);
    }
    for (const WallListItem* item = grid.GetWallList().head(); item != nullptr; item = item->next) {
        built.blocksBounded.push_back(item->wall->GetNumBlocksWallBounds());
        std::vector<int> overlapping;
        for (const VEWall* wall : item->wall->GetOverlappingWalls())
            overlapping.push_back(wall->GetWallIndex());
        built.overlapping.push_back(overlapping);
    }
    for (int b = 0; b < grid.GetNumBlocks(); ++b)
        built.blocks.push_back(BlockReport(grid.GetBlock(b)));
    return built;
}

bool Same(const VEVector& a, const VEVector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void ExpectSameGrid(const BuiltGrid& a, const BuiltGrid& b)
{
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i)
        EXPECT_TRUE(Same(a.nodes[i], b.nodes[i])) << "node " << i;
    ASSERT_EQ(a.walls, b.walls);
    for (std::size_t e = 0; e < a.normals.size(); ++e)
        for (std::size_t slot = 0; slot < a.normals[e].size(); ++slot)
            EXPECT_TRUE(Same(a.normals[e][slot], b.normals[e][slot])) << "element " << e << ", wall slot " << slot;
    EXPECT_EQ(a.blocksBounded, b.blocksBounded);
    EXPECT_EQ(a.overlapping, b.overlapping);
    EXPECT_EQ(a.blocks, b.blocks);
}

// The walls as the elements in index order would make them one at a
// time: a face takes the first wall made on the same nodes (as many, the
// same set), else makes the next wall, on its own nodes.
struct WallsOneByOne {
    std::vector<std::vector<int>> nodesOfWall;
    std::vector<std::vector<int>> elementsOfWall;
    std::vector<std::vector<int>> wallsOfElement;
};

WallsOneByOne MadeOneByOne(const VolumeElementDataset& grid)
{
    WallsOneByOne made;
    const auto same = [](const std::vector<int>& a, const std::vector<int>& b) {
        return a.size() == b.size() && std::set<int>(a.begin(), a.end()) == std::set<int>(b.begin(), b.end());
    };
    for (int e = 0; e < grid.GetNumVolElems(); ++e) {
        std::vector<int> walls;
        for (const VolumeElement::WallFace& face : grid.GetPtrToVolElem(e).GetWallFaces()) {
            const std::vector<int> nodes(face.nodes.begin(), face.nodes.end());
            const auto found = std::find_if(made.nodesOfWall.begin(), made.nodesOfWall.end(),
                                            [&](const std::vector<int>& wall) { return same(wall, nodes); });
            const auto w = static_cast<std::size_t>(found - made.nodesOfWall.begin());
            if (found == made.nodesOfWall.end()) {
                made.nodesOfWall.push_back(nodes);
                made.elementsOfWall.emplace_back();
            }
            made.elementsOfWall[w].push_back(e);
            walls.push_back(static_cast<int>(w));
        }
        made.wallsOfElement.push_back(walls);
    }
    return made;
}

// The grid's walls, each element's walls in slot order, the elements each
// wall bounds and the walls on each node against those made one by one.
void ExpectWallsMadeOneByOne(const VolumeElementDataset& grid)
{
    const WallsOneByOne made = MadeOneByOne(grid);
    for (int e = 0; e < grid.GetNumVolElems(); ++e) {
        const VolumeElement& element = grid.GetPtrToVolElem(e);
        std::vector<int> walls;
        for (int slot = 0; slot < element.GetNumAttachedWalls(); ++slot)
            walls.push_back(element.GetAttachedWall(slot)->GetWallIndex());
        EXPECT_EQ(walls, made.wallsOfElement[static_cast<std::size_t>(e)]) << "element " << e;
    }
    ASSERT_EQ(grid.GetWallList().count(), static_cast<int>(made.nodesOfWall.size()));
    int w = 0;
    for (const WallListItem* item = grid.GetWallList().head(); item != nullptr; item = item->next, ++w) {
        const VEWall& wall = *item->wall;
        EXPECT_EQ(wall.GetWallIndex(), w);
        std::vector<int> nodes;
        for (int i = 0; i < wall.GetNumNodes(); ++i)
            nodes.push_back(wall.GetNodeIndex(i));
        EXPECT_EQ(nodes, made.nodesOfWall[static_cast<std::size_t>(w)]) << "wall " << w;
        std::vector<int> elements;
        if (wall.GetFirstAttachedVolElem() != nullptr)
            elements.push_back(wall.GetFirstAttachedVolElem()->GetVolElemIndex());
        if (wall.GetSecondAttachedVolElem() != nullptr)
            elements.push_back(wall.GetSecondAttachedVolElem()->GetVolElemIndex());
        EXPECT_EQ(elements, made.elementsOfWall[static_cast<std::size_t>(w)]) << "wall " << w;
    }
    for (int n = 0; n < grid.GetNumNodes(); ++n) {
        std::vector<int> onNode;
        for (std::size_t wall = 0; wall < made.nodesOfWall.size(); ++wall)
            for (const int node : made.nodesOfWall[wall])
                if (node == n)
                    onNode.push_back(static_cast<int>(wall));
        EXPECT_EQ(grid.GetWallsOnNode(n), onNode) << "node " << n;
    }
}

struct NamedMesh {
    std::string name;
    GridMesh mesh;
};

// A mesh of each geometry, with shared faces in every direction, collapsed
// faces, blocks and T-junctions.
std::vector<NamedMesh> EveryKindOfMesh()
{
    return {{"hexahedra", RowOfCubes(40)},
            {"block of hexahedra", grid_test::BlockOfCubes(4)},
            {"wedges", RowOfWedges(20)},
            {"planar slabs", grid_test::Slabs()},
            {"two blocks", grid_test::TwoCubes()},
            {"spherical shells", grid_test::Shells({0, 0.5, 1, 1.5, 2, 2.5, 3})},
            {"rings", grid_test::Rings()},
            {"pie slice", grid_test::PieSlice()},
            {"r-z quadrilaterals", grid_test::RZGrid(6)},
            {"r-z with T-junctions", grid_test::RZGridWithTJunctions(6)}};
}

TEST(LosGridBuildThreads, EveryKindOfGridIsBuiltOnATeamAsOnOneThread)
{
    for (const NamedMesh& named : EveryKindOfMesh()) {
        SCOPED_TRACE(named.name);
        ASSERT_FALSE(grid_test::Load(named.mesh).error.raised);
        const BuiltGrid alone = Built();
        {
            const LoopsSplit split(4);
            ASSERT_FALSE(grid_test::Load(named.mesh).error.raised);
        }
        ASSERT_TRUE(current_spatial_grid()->IsUsable());
        ExpectSameGrid(alone, Built());
    }
}

// Each face finds the first wall made before it on its nodes, whatever
// their order, or makes the next: on one thread and on a team alike.
TEST(LosGridBuildThreads, WallsAreThoseTheElementsMakeOneByOne)
{
    for (const NamedMesh& named : EveryKindOfMesh()) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << named.name << ", " << threads << " threads");
            const LoopsSplit split(threads);
            ASSERT_FALSE(grid_test::Load(named.mesh).error.raised);
            ASSERT_TRUE(current_spatial_grid()->IsUsable());
            ExpectWallsMadeOneByOne(*current_spatial_grid());
        }
    }
}

// One element's normal cannot be told and a later element's wall would
// bound three elements, in either order: the team reports what the
// element-by-element build meets first.
TEST(LosGridBuildThreads, ATeamReportsTheFailureOfTheEarliestElement)
{
    GridMesh flatFirst = RowOfCubes(300);
    AddFlatHexahedron(flatFirst);
    AddCopyOfTheFirstCube(flatFirst);
    GridMesh copyFirst = RowOfCubes(300);
    AddCopyOfTheFirstCube(copyFirst);
    AddFlatHexahedron(copyFirst);
    const std::string flat = "Exception thrown in VolElem_Hex::SetOutwardUnitNormalParams:  dotProduct = zero";
    const std::string copy = "Exception thrown in VolumeElement::SetupOneWall:  numVEAttached > 1";
    for (const auto& [mesh, message] : {std::pair{flatFirst, flat}, std::pair{copyFirst, copy}}) {
        SCOPED_TRACE(message);
        const grid_test::EngineReport alone = grid_test::Load(mesh).error;
        EXPECT_TRUE(alone.raised);
        EXPECT_EQ(alone.message, message);
        for (const int threads : {2, 4}) {
            const LoopsSplit split(threads);
            const grid_test::EngineReport team = grid_test::Load(mesh).error;
            EXPECT_EQ(team.code, alone.code);
            EXPECT_EQ(team.message, message) << threads << " threads";
        }
    }
}

// A request made while the grid is built ends the build answered, without
// an error and with no usable grid: made as the nodes' members finish, it is
// seen by the look that follows them; made among the elements, after the
// look, the geometry's members see it and leave their elements undone.
TEST(LosGridBuildThreads, ARequestDuringATeamsBuildEndsItWithNoUsableGrid)
{
    const GridMesh row = RowOfCubes(40);
    const std::int64_t nodes = static_cast<std::int64_t>(row.nodes.size());
    const LoopsSplit split(4);
    for (const std::int64_t request_at : {nodes, nodes + 10}) {
        SCOPED_TRACE(testing::Message() << "request after " << request_at << " units");
        const didevod::test::abort_after_work stop(request_at);
        const grid_test::LoadResult result = grid_test::Load(row);
        ASSERT_TRUE(stop.request_made());
        EXPECT_FALSE(result.error.raised) << result.error.message;
        EXPECT_EQ(user_abort_state, 2) << "the request is answered";
        ASSERT_NE(current_spatial_grid(), nullptr);
        EXPECT_FALSE(current_spatial_grid()->IsUsable());
        EXPECT_LE(stop.work_after_request(), abort_poll_work);
    }
}

// The build's last pass, the block's box about the nodes of its bounding
// walls, reads every bounding wall on the run's thread: a request made as it
// starts ends the build there.
TEST(LosGridBuildThreads, ARequestWhileTheBlockIsBoxedEndsTheBuild)
{
    const GridMesh row = RowOfCubes(400);
    const LoopsSplit oneThread(1);
    // Each load below first takes apart a grid of the same row.
    ASSERT_FALSE(grid_test::Load(row).error.raised);
    std::int64_t whole = 0;
    {
        const didevod::test::abort_after_work meter;
        ASSERT_FALSE(grid_test::Load(row).error.raised);
        whole = meter.work_done();
    }
    const auto boundingWalls = [] {
        std::int64_t bounding = 0;
        for (const WallListItem* item = current_spatial_grid()->GetWallList().head(); item != nullptr;
             item = item->next)
            bounding += item->wall->GetNumBlocksWallBounds() > 0 ? 1 : 0;
        return bounding;
    };
    const std::int64_t bounding = boundingWalls();
    ASSERT_GT(bounding, abort_poll_work) << "a pass long enough to be looked at";
    const didevod::test::abort_after_work stop(whole - bounding + 1);
    const grid_test::LoadResult result = grid_test::Load(row);
    ASSERT_TRUE(stop.request_made());
    EXPECT_FALSE(result.error.raised) << result.error.message;
    EXPECT_EQ(user_abort_state, 2) << "the request is answered";
    EXPECT_FALSE(current_spatial_grid()->IsUsable());
    EXPECT_LE(stop.work_after_request(), abort_poll_work);
    EXPECT_EQ(boundingWalls(), bounding) << "the pass before, which finds the bounding walls, was complete";
}

}  // namespace

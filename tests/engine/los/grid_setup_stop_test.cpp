// A stop while the volume-element grid of a large mesh is made, or while the
// previous step's grid is taken apart to make room for it, ends the load
// after a bounded amount of work: the grid's arrays are sized, first
// touched and freed a piece at a time, looking at the stop between pieces,
// as the loops over their items do. A load after a stop gives the grid a
// load without one gives.

#include "engine/los/grid_setup_loops.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/state/engine_threads.h"
#include "grid_fixtures.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using grid_test::GridMesh;

// A planar slab 50 microns thick in `zones` zones: each mesh node becomes
// four grid nodes, each zone a hexahedron.
GridMesh PlanarSlab(int zones)
{
    GridMesh mesh;
    mesh.geometry = 111;
    mesh.dimensions = 1;
    mesh.limits = {-1, 1, -1, 1, -1, 1};
    for (int k = 0; k <= zones; ++k)
        mesh.nodes.push_back({0.005 * k / zones, 0, 0});
    for (int z = 1; z <= zones; ++z)
        mesh.elements.push_back({z, z + 1});
    return mesh;
}

// What a load made: the grid's nodes, elements and walls.
struct GridSeen {
    bool usable = false;
    std::vector<VEVector> nodes;
    int elements = 0;
    int walls = 0;
    std::vector<std::vector<int>> attached;  // the neighbours of each element
};

GridSeen SeenGrid()
{
    GridSeen seen;
    const VolumeElementDataset* grid = current_spatial_grid();
    if (grid == nullptr)
        return seen;
    seen.usable = grid->IsUsable();
    for (int n = 0; n < grid->GetNumNodes(); ++n)
        seen.nodes.push_back(grid->GetNodePosition(n));
    seen.elements = grid->GetNumVolElems();
    seen.walls = grid->GetWallList().count();
    if (seen.usable)
        for (int e = 0; e < seen.elements; ++e)
            seen.attached.push_back(grid->GetAttachedVolElems(e));
    return seen;
}

void ExpectSameGrid(const GridSeen& seen, const GridSeen& expected)
{
    EXPECT_TRUE(seen.usable);
    ASSERT_EQ(seen.nodes.size(), expected.nodes.size());
    for (std::size_t n = 0; n < seen.nodes.size(); ++n) {
        EXPECT_EQ(seen.nodes[n].x, expected.nodes[n].x);
        EXPECT_EQ(seen.nodes[n].y, expected.nodes[n].y);
        EXPECT_EQ(seen.nodes[n].z, expected.nodes[n].z);
    }
    EXPECT_EQ(seen.elements, expected.elements);
    EXPECT_EQ(seen.walls, expected.walls);
    EXPECT_EQ(seen.attached, expected.attached);
}

// The engine's loops on the calling thread, whose page faults getrusage
// counts, while the object lives.
class OnOneThread {
public:
    OnOneThread() { set_engine_thread_count(1); }
    ~OnOneThread() { set_engine_thread_count(0); }
    OnOneThread(const OnOneThread&) = delete;
    OnOneThread& operator=(const OnOneThread&) = delete;
};

void ClearRequest()
{
    SetAbortRequest(0);
    user_abort_state = 0;
}

// The grid a load of the mesh stopped after `units` units of work leaves.
void LoadStoppedAfter(const GridMesh& mesh, std::int64_t units)
{
    const didevod::test::abort_after_work stop(units);
    grid_test::Load(mesh);
    ASSERT_TRUE(stop.request_made());
    ASSERT_FALSE(current_spatial_grid()->IsUsable());
}

class LosGridSetupStop : public testing::Test {
protected:
    void TearDown() override { ClearRequest(); }

    const OnOneThread oneThread;
    didevod::test::RecordingCallbacks receiver;
    const GridMesh slab = PlanarSlab(5000);
    // Well inside the slab's build, which is some 400,000 units.
    static constexpr std::int64_t kMidBuild = 150000;
};

// The stop is made before the load: the load looks at it before any item is
// made or taken apart, and the grid before it is left in place, unusable,
// for the next load to go on taking apart.
TEST_F(LosGridSetupStop, AStopBeforeTheLoadEndsItBeforeTheNodeArrayIsMadeOrTheOldGridTakenApart)
{
    const auto piece = static_cast<std::size_t>(grid_setup::kItemsPerPiece);
    ASSERT_FALSE(grid_test::Load(slab).error.raised);
    const GridSeen fresh = SeenGrid();
    ASSERT_GT(fresh.nodes.size(), 4 * piece) << "a node array of several pieces";
    struct Case {
        const char* what;
        const GridMesh* before;  // the grid the stopped load finds; nullptr: the remains of a stopped build
    };
    const GridMesh small = PlanarSlab(10);
    for (const Case c : {Case{"over a small grid", &small}, Case{"over the same slab's grid", &slab},
                         Case{"over the remains of a stopped build", nullptr}}) {
        SCOPED_TRACE(c.what);
        if (c.before != nullptr)
            ASSERT_FALSE(grid_test::Load(*c.before).error.raised);
        else
            LoadStoppedAfter(slab, kMidBuild);
        ClearRequest();
        const GridSeen before = SeenGrid();
        receiver.clear();
        SetAbortRequest(2);
        const grid_test::LoadResult stopped = grid_test::Load(slab);
        EXPECT_FALSE(stopped.error.raised) << stopped.error.message;
        EXPECT_EQ(user_abort_state, 2) << "the request is answered";
        EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
        const GridSeen after = SeenGrid();
        EXPECT_FALSE(after.usable);
        // Nodes made or taken apart after the stop.
        const std::size_t changed = std::max(after.nodes.size(), before.nodes.size()) -
                                    std::min(after.nodes.size(), before.nodes.size());
        EXPECT_LE(changed, piece);
        EXPECT_GE(after.elements + static_cast<int>(piece), before.elements);
        ClearRequest();
    }
    ASSERT_FALSE(grid_test::Load(slab).error.raised);
    ExpectSameGrid(SeenGrid(), fresh);
}

// Minor page faults of this thread: pages first touched.
long PagesTouched()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The most pages first touched between two reports of work, from the first
// (before it, the fixture lays out the load's arguments).
struct TouchMeter {
    static inline long last = -1;
    static inline long most = 0;
    static void Report(std::int64_t)
    {
        const long now = PagesTouched();
        if (last >= 0)
            most = std::max(most, now - last);
        last = now;
    }
};

// Pages touched are a budget of memory: the sanitizers' allocators touch
// more.
class LosGridSetupTouchBudget : public LosGridSetupStop {};

// Between two reports of work a load touches at most a piece's worth of
// fresh memory, whether it makes a grid or takes one apart first: a large
// array is sized and first touched a piece at a time, looking at a stop
// between pieces, as the loops over its items do.
TEST_F(LosGridSetupTouchBudget, NoStretchOfALoadBetweenTwoLooksAtAStopTouchesMoreThanAPieceOfMemory)
{
    // Before the arrays were sized in pieces, the node array of this slab,
    // 4.5 MB, was first touched in one stretch.
    const GridMesh largeSlab = PlanarSlab(20000);
    // Every path of the load has run once: its code is in memory.
    ASSERT_FALSE(grid_test::Load(largeSlab).error.raised);
    // 256 KiB: a piece of the largest items, grid nodes of 56 bytes, is
    // 56 KiB.
    constexpr long most_pages = 64;
    for (const bool overRemains : {false, true}) {
        SCOPED_TRACE(overRemains ? "over the remains of a stopped build" : "over the same slab's grid");
        if (overRemains)
            LoadStoppedAfter(largeSlab, 4 * kMidBuild);
        ClearRequest();
        // Memory the allocator holds free goes back to the system: the load
        // touches its pages afresh, as a run's first load does.
        malloc_trim(0);
        TouchMeter::last = -1;
        TouchMeter::most = 0;
        abort_poll::set_work_meter(&TouchMeter::Report);
        const grid_test::LoadResult result = grid_test::Load(largeSlab);
        TouchMeter::Report(0);
        abort_poll::set_work_meter(nullptr);
        EXPECT_FALSE(result.error.raised) << result.error.message;
        EXPECT_LE(TouchMeter::most, most_pages);
    }
}

}  // namespace

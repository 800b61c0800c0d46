// Deletion of points that lie closer together than they need, on placed
// points set directly.

#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "tests/engine/photon_mesh/mesh_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace mesh_test;

// Runs meshhv_lm_sort_peg and meshhv_lm_init_delete on points written straight into the mesh state
// and checks which survive. delete_among loads an empty model, places the points, sorts before
// deleting and returns the states in placement order, so a case can list its points in any order.
// Each point gives its energy, the spacing it needs on either side and a tag for its kind; a
// spacing of 0 means it is kept.
struct point {
    double hv;
    double dhv;
    std::int32_t tag;
};

constexpr std::int32_t continuum = 1;
constexpr std::int32_t line_core = 32;
constexpr std::int32_t line_wing = 48;
constexpr std::int32_t edge_above = 99;

// Places the points, sorts and deletes; returns each point's final state
// (0 kept, 2 deleted) in placement order.
std::vector<std::int32_t> delete_among(const std::vector<point>& points)
{
    load_model({}, {});
    start_build({});
    module_meshhv_lm& m = meshhv_lm_module();
    m.total_peg_grid_points = static_cast<std::int32_t>(points.size());
    for (std::int32_t p = 1; p <= m.total_peg_grid_points; ++p) {
        const point& q = points[static_cast<std::size_t>(p - 1)];
        m.mesh_photen(p) = q.hv;
        m.dhv_needed(p) = q.dhv;
        m.itag_points(p) = q.tag;
    }
    meshhv_lm_sort_peg();
    meshhv_lm_init_delete();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    expect_deletion_invariants();
    return {m.peg_delete.begin(), m.peg_delete.end()};
}

TEST(PhotonMeshDeletion, LeastImportantCrowdedPointsGo)
{
    // In the ladder case 200 is decided first: its window, 190 to 210, holds 205, so 200 goes and
    // 205 is protected, although 210.5 lies in the window of 205, 199 to 211. With the continuum
    // point at 209 instead, 200 finds a point already kept, protects nothing, and 205 goes too.
    const struct {
        const char* name;
        std::vector<point> points;
        std::vector<std::int32_t> states;
    } cases[] = {
        {"two wing points, the lower goes, the upper is protected",
         {{100.1, 1.0, line_wing}, {100.0, 1.0, line_wing}},
         {0, 2}},
        {"wing point beside a continuum point",
         {{100.0, 1.0, line_wing}, {100.5, 0.0, continuum}},
         {2, 0}},
        {"a candidate alone in its window", {{100.0, 1.0, line_wing}, {102.0, 0.0, continuum}}, {0, 0}},
        {"a point exactly D above lies in the window",
         {{100.0, 0.5, line_wing}, {100.5, 0.0, continuum}},
         {2, 0}},
        // The continuum point lies in the core point's window only: the core
        // point would go on its own turn had the ladder point not protected it.
        {"ladder point beside a line core point: the core survives its turn",
         {{200.0, 10.0, edge_above}, {205.0, 6.0, line_core}, {210.5, 0.0, continuum}},
         {2, 0, 0}},
        {"a kept point in the window protects nothing",
         {{200.0, 10.0, edge_above}, {205.0, 6.0, line_core}, {209.0, 0.0, continuum}},
         {2, 2, 0}},
        {"nothing needs spacing", {{5.0, 0.0, continuum}, {5.0, 0.0, 16}, {4.0, 0.0, 2}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delete_among(c.points), c.states);
    }
}

TEST(PhotonMeshDeletion, KeptPointsAreWrittenAscending)
{
    // Only 100.0 goes, as 100.1 lies within its spacing of 1.0. Both points at 5.0 stay, because
    // with a spacing of 0 an equal energy is no reason to delete.
    delete_among({{300.0, 0.0, continuum}, {100.1, 1.0, line_wing}, {100.0, 1.0, line_wing}, {5.0, 0.0, continuum},
                  {5.0, 0.0, continuum}});
    meshhv_lm_final_peg();
    ASSERT_FALSE(engine_error_state.error_flag);
    const module_meshhv_lm& m = meshhv_lm_module();
    ASSERT_EQ(m.total_peg_points_after, 4);
    const std::vector<double> expected = {5.0, 5.0, 100.1, 300.0};
    for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(m.mesh_photen(k), expected[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(m.mesh_photen(5), 0.0) << "the rest of the grid is cleared";
}

}  // namespace

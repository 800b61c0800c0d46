// The point kinds that one merger type must never ask for: a UTA has no line
// centres, an isolated edge no point below it.

#include "engine/photon_mesh/mesh_point_kinds.h"
#include "engine/state/engine_error.h"
#include "tests/engine/photon_mesh/mesh_check.h"

#include <gtest/gtest.h>

namespace {

using namespace mesh_test;

using add_routine = void (*)(const std::int32_t&, const std::int32_t&, const double&, const double&);

// A refused request is not undone: the energy, the needed spacing and the counters are already
// updated when the exception is raised, and only the tag stays as it was. A second call with a
// permitted type then shows that the same routine works normally and sets its tag.
TEST(PhotonMeshPointKinds, RefusedTypeKeepsThePointUntaggedAndNamesTheRequest)
{
    const struct {
        const char* name;
        add_routine add;
        // Selects the counter expected to grow: the one for line points if true, the one for edge
        // points if false. The total over all mergers grows in both cases.
        bool line;
        std::int32_t refused;
        const char* message;
        std::int32_t allowed;
        std::int32_t allowed_tag;
    } cases[] = {
        {"line centre of a UTA", meshhv_lm_add_lm_center_point, true, merger_type::uta,
         "Exception thrown in -meshhv_lm_add_lm_center_point-:  uta-line-center-point requested",
         merger_type::isolated_line, 16},
        {"point below an isolated edge", meshhv_lm_add_em_below_point, false, merger_type::isolated_edge,
         "Exception thrown in -meshhv_lm_add_em_below_point-:  edge-below-point requested", merger_type::merged_edge,
         98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_model({}, {});
        start_build({});
        module_meshhv_lm& m = meshhv_lm_module();
        // A value that neither permitted tag uses (16 and 98), so an untouched tag can be told
        // from a written one.
        const std::int32_t untagged = -7;
        m.itag_points(1) = m.itag_points(2) = untagged;
        // Counters are compared with their values before the call, so the test does not depend on
        // where they start.
        const std::int32_t lines = m.total_lm_grid_points, edges = m.total_em_grid_points,
                           mergers = m.total_merger_grid_points;

        c.add(c.refused, 1, 120.0, 0.5);
        EXPECT_EQ(engine_error_state.error_code, engine_error_code_exception);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        EXPECT_EQ(m.mesh_photen(1), 120.0);
        EXPECT_EQ(m.dhv_needed(1), 0.5);
        EXPECT_EQ(m.itag_points(1), untagged);
        EXPECT_EQ(m.total_lm_grid_points, lines + (c.line ? 1 : 0));
        EXPECT_EQ(m.total_em_grid_points, edges + (c.line ? 0 : 1));
        EXPECT_EQ(m.total_merger_grid_points, mergers + 1);

        // Without a fresh record the error of the refused call would still be set and the next
        // check would fail.
        engine_error_state = engine_error_record{};
        c.add(c.allowed, 2, 130.0, 0.25);
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(m.itag_points(2), c.allowed_tag);
        EXPECT_EQ(m.total_merger_grid_points, mergers + 2);
    }
}

}  // namespace

// The one routine that marks the zones the lines of sight cross, for the
// driver's intersected zones and the kinetics' line-strength summary.

#include "engine/kinetics/crossed_zones.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/los/connect_lines_of_sight.h"
#include "engine/los/crossed_zones.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/detector_values.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/support/parallel_lines_of_sight.h"
#include "tests/support/scripted_line_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CrossedZones : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        reset_engine_message_buffer();
        didevod::fortran::capture_standard_output(&log);
        didevod::test::use_parallel_lines_of_sight(2);
        allocate_l4_1d(marks, "marks", "test", 4, false);
    }
    void TearDown() override
    {
        didevod::fortran::capture_standard_output(nullptr);
        didevod::test::use_parallel_lines_of_sight(0);
        reset_engine_message_buffer();
    }

    std::vector<std::int32_t> marked_zones() const
    {
        std::vector<std::int32_t> zones;
        for (std::int32_t z = 1; z <= marks.extent(1); ++z)
            if (marks(z))
                zones.push_back(z);
        return zones;
    }

    std::string log;
    engine_array<engine_logical, 1> marks{"marks"};
    scripted::line_geometry_installed geometry;
};

TEST_F(CrossedZones, MarkEveryZoneOfTheMeshOnceAndCountTheNewOnes)
{
    scripted::crossings().lines[1].zones = {4, 2, 4, 0};
    scripted::crossings().lines[2].zones = {2, 5, -1, 3};
    marks(3) = true;
    std::int32_t newly_marked = 10;
    ASSERT_TRUE(mark_crossed_zones("find_all_intersected_zones", marks, newly_marked));
    EXPECT_EQ(marked_zones(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(newly_marked, 12) << "zones 2 and 4; zone 3 was marked before, 0, -1 and 5 lie off the mesh";
    EXPECT_EQ(log, "");
}

TEST_F(CrossedZones, ARayGeometryFailureIsLoggedUnderTheCallersName)
{
    for (const char* routine : {"find_all_intersected_zones", "save_max_iz_fracs_local"}) {
        SCOPED_TRACE(routine);
        log.clear();
        engine_error_state = engine_error_record{};
        reset_engine_message_buffer();
        scripted::crossings().lines[1].zones = {1};
        scripted::crossings().lines[2] = {.zones = {3}, .message_code = 42, .message = "ray left the mesh"};
        std::int32_t newly_marked = 0;
        EXPECT_FALSE(mark_crossed_zones(routine, marks, newly_marked));
        EXPECT_EQ(engine_error_state.error_code, 42);
        EXPECT_EQ(engine_error_state.trimmed_message(), "ray left the mesh");
        EXPECT_EQ(log, "\nException reported in -" + std::string(routine) + "-:  i_los =     2\n\n");
    }
}

TEST_F(CrossedZones, ACrossingCountBeyondTheLimitIsRefusedUnderTheCallersName)
{
    scripted::crossings().lines[1].zones.assign(max_crossings_per_los + 1, 1);
    std::int32_t newly_marked = 0;
    EXPECT_FALSE(mark_crossed_zones("save_max_iz_fracs_local", marks, newly_marked));
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -save_max_iz_fracs_local-:  Bad value for <num_intersections>");
    EXPECT_EQ(marked_zones(), std::vector<std::int32_t>{});
}

TEST_F(CrossedZones, TheKineticsReachTheRoutineOnceConnected)
{
    scripted::crossings().lines[1].zones = {2};
    std::int32_t newly_marked = 0;
    register_crossed_zone_marker(nullptr);
    EXPECT_FALSE(mark_zones_crossed_by_lines_of_sight("save_max_iz_fracs_local", marks, newly_marked));
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -mark_crossed_zones-:  not connected");

    engine_error_state = engine_error_record{};
    connect_lines_of_sight();
    EXPECT_TRUE(mark_zones_crossed_by_lines_of_sight("save_max_iz_fracs_local", marks, newly_marked));
    EXPECT_EQ(marked_zones(), std::vector<std::int32_t>{2});
    register_crossed_zone_marker(nullptr);
}

TEST_F(CrossedZones, TheSimulationDataInputHandsItsMeshToTheRayGeometryOnceConnected)
{
    register_spatial_grid_loader(nullptr);
    EXPECT_NE(registered_spatial_grid_loader(), &LoadSpatialGrid);
    connect_lines_of_sight();
    EXPECT_EQ(registered_spatial_grid_loader(), &LoadSpatialGrid);
    register_spatial_grid_loader(nullptr);
    register_crossed_zone_marker(nullptr);
}

}  // namespace

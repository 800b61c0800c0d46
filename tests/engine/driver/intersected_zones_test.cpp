/*
 * Checks how find_all_intersected_zones builds its two tables: the zones that are both crossed by
 * a line of sight and hold DCA material, in rising order, and for each zone its place in that list
 * or 0. The ray geometry is scripted, so a test states the crossings of a line as a zone list, an
 * error code and a message, and names the zones with material through hold_dca_material_in.
 * Failures and the unit 6 text are checked too.
 */
#include "engine/driver/intersected_zones.h"

#include "engine/state/fortran_units.h"
#include "tests/engine/driver/driver_test_support.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

class IntersectedZones : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_driver_state();
        fortran::capture_standard_output(&unit6_);
        plasma_module().num_zones = 4;
        use_parallel_lines_of_sight(2);
        // Of these entries 0, 5 and -1 lie outside the four zones. Zone 3 is crossed but has no
        // DCA material and zone 1 has material but is not crossed, which leaves zone 2.
        scripted::crossings().lines[1] = {{2, 3, 0}, 0, ""};
        scripted::crossings().lines[2] = {{3, 5, -1}, 0, ""};
        hold_dca_material_in({1, 2});
    }
    // The capture points at unit6_, so it has to end before the fixture is destroyed.
    void TearDown() override { fortran::capture_standard_output(nullptr); }

    std::string unit6_;
    RecordingCallbacks receiver;
    scripted_seam seam;
    scripted::line_geometry_installed geometry;
};

TEST_F(IntersectedZones, AreTheCrossedZonesThatTheKineticsComputes)
{
    find_all_intersected_zones();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(run_state().num_intersected_zones, 1);
    EXPECT_EQ(run_state().num_dca_zones, 2);
    EXPECT_EQ(values_of(run_state().intersected_zone_index), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(values_of(run_state().intersected_zone_index_reverse), (std::vector<std::int32_t>{0, 1, 0, 0}));
}

TEST_F(IntersectedZones, AreCountedOnceInZoneOrder)
{
    // Zone 3 has material but no crossing, so its reverse entry is 0 and zone 4 takes place 3 in
    // the list.
    scripted::crossings().lines[1] = {{4, 2, 4, 2}, 0, ""};
    scripted::crossings().lines[2] = {{1, 4}, 0, ""};
    hold_dca_material_in({1, 2, 3, 4});
    find_all_intersected_zones();
    EXPECT_EQ(values_of(run_state().intersected_zone_index), (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(values_of(run_state().intersected_zone_index_reverse), (std::vector<std::int32_t>{1, 2, 0, 3}));
}

TEST_F(IntersectedZones, ARayGeometryFailureNamesItsLineOfSight)
{
    scripted::crossings().lines[2] = {{3}, 3, "Exception thrown in GetIntersectionOfLineWithGrid:  too many"};
    find_all_intersected_zones();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 3);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in GetIntersectionOfLineWithGrid:  too many");
    EXPECT_EQ(unit6_, "\nException reported in -find_all_intersected_zones-:  i_los =     2\n\n");
}

TEST_F(IntersectedZones, ACrossingCountOutsideTheLimitIsRefused)
{
    // Every entry is the valid zone 1, so the length of the list is what gets refused.
    scripted::crossings().lines[1].zones.assign(100001, 1);
    find_all_intersected_zones();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -find_all_intersected_zones-:  Bad value for <num_intersections>");
}

TEST_F(IntersectedZones, ATimeDependentRunTakesTheUnionOverItsGrid)
{
    run_switches().tdep_populations = true;
    engine_array<double, 1>& grid = hydro_input_settings().time_dependent_sim_times;
    ASSERT_TRUE(grid.allocate("time_dependent_sim_times", 2));
    grid(1) = 1.0;
    grid(2) = 2.0;
    module_hydro_times& times = hydro_times_module();
    ASSERT_TRUE(times.hydro_sim_times.allocate("hydro_sim_times", 1));
    times.hydro_sim_times(1) = 1.0;
    times.num_hydro_sim_times = 1;
    // The default crossings are dropped so that zones come from the hook below alone. It sets them
    // when the mesh is set up, so the union is right only if the lines are traced after each
    // setup.
    scripted::crossings().lines.clear();
    hold_dca_material_in({1, 2, 3, 4});
    // The mesh moves: at the first time the line crosses zone 1, later zone 4.
    seam.on_enter = [](std::string_view service) {
        if (service == "setup_mesh_n_thermo_props")
            scripted::crossings().lines[1] = {{current_time_index == 1 ? 1 : 4}, 0, ""};
    };
    find_all_intersected_zones();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(values_of(run_state().intersected_zone_index), (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(seam.count("setup_mesh_n_thermo_props"), 2);
}

TEST_F(IntersectedZones, NoCrossingLeavesAnEmptyIndex)
{
    scripted::crossings().lines.clear();
    find_all_intersected_zones();
    EXPECT_EQ(run_state().num_intersected_zones, 0);
    EXPECT_EQ(run_state().intersected_zone_index.size(), 0);
    EXPECT_EQ(values_of(run_state().intersected_zone_index_reverse), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace didevod::test

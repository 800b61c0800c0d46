// The simulation-data phase handing its mesh to the ray geometry: only the
// nodes some zone lists reach the grid, sized by every node of the mesh, and
// a stop ends the hand-over soon.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/kinetics/crossed_zones.h"
#include "engine/los/connect_lines_of_sight.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_hydro.h"
#include "grid_fixtures.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using grid_test::TracedPoint;

// What the netCDF library leaves in a float no one wrote.
constexpr float netcdf_fill_value = 9.9692099683868690e+36f;

// A planar slab as the time interpolation leaves it in the engine: node
// positions (cm) and each zone's two node numbers.
struct planar_slab {
    std::vector<float> positions;
    std::vector<std::array<std::int32_t, 2>> zones;
};

planar_slab slab_of(std::int32_t zones)
{
    planar_slab slab;
    for (std::int32_t k = 0; k <= zones; ++k)
        slab.positions.push_back(0.005f * static_cast<float>(k) / static_cast<float>(zones));
    for (std::int32_t z = 1; z <= zones; ++z)
        slab.zones.push_back({z, z + 1});
    return slab;
}

// The same slab declaring a node no zone uses, at the given place, before
// each of its own.
planar_slab with_unused_nodes(const planar_slab& slab, float unused_at)
{
    planar_slab declared;
    for (const float x : slab.positions)
        declared.positions.insert(declared.positions.end(), {unused_at, x});
    for (const auto& zone : slab.zones)
        declared.zones.push_back({2 * zone[0], 2 * zone[1]});
    return declared;
}

// What a line of sight sees of the grid built from a mesh.
struct grid_seen {
    double characteristic_size = 0.0;
    std::vector<TracedPoint> crossings;
};

class LosGridHandOver : public testing::Test {
protected:
    void SetUp() override
    {
        grid_test::ClearEngineError();
        didevod::fortran::capture_standard_output(&output);
        connect_lines_of_sight();
        auto& settings = hydro_input_settings();
        settings.time_dependent_run = 1;
        allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "test", 1, 1.0e-9);
        settings.stored_grid = {};
        settings.stored_grid.geometry_type = 111;
        settings.stored_grid.num_repeating_sectors = 1;
        settings.stored_grid.input_data_type = 1;
        settings.stored_grid.grid_cutoffs = {-1, 1, -1, 1, -1, 1};
        settings.kw_elec_temperature = "te";
        settings.kw_ion_temperature = "";
        plasma_num_opaque_emitters() = 0;
        current_time_index = 1;
    }
    void TearDown() override
    {
        didevod::fortran::capture_standard_output(nullptr);
        register_spatial_grid_loader(nullptr);
        register_crossed_zone_marker(nullptr);
        grid_test::ClearEngineError();
    }

    static void put_in_engine(const planar_slab& slab)
    {
        auto& grid = hydro_grid_module();
        const auto nodes = static_cast<std::int32_t>(slab.positions.size());
        const auto zones = static_cast<std::int32_t>(slab.zones.size());
        grid.num_dimensions = 1;
        grid.num_nodes = nodes;
        grid.num_blocks = 1;
        grid.max_nodes_per_element = 2;
        plasma_num_zones() = zones;
        allocate_r4_2d(grid.node_position, "node_position", "test", nodes, 1, 0.0);
        for (std::int32_t n = 1; n <= nodes; ++n)
            grid.node_position(n, 1) = slab.positions[static_cast<std::size_t>(n - 1)];
        allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", "test", 1, zones);
        allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", zones, 2);
        allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 2, zones, -1);
        for (std::int32_t z = 1; z <= zones; ++z)
            for (std::int32_t k = 1; k <= 2; ++k)
                grid.node_indices_for_element(k, z) =
                    slab.zones[static_cast<std::size_t>(z - 1)][static_cast<std::size_t>(k - 1)];
        allocate_r4_1d(plasma_elec_temperature(), "elec_temperature", "test", zones, 100.0);
        allocate_r4_1d(plasma_ion_temperature(), "ion_temperature", "test", zones, 100.0);
        allocate_r4_2d(plasma_material_density(), "material_density", "test", 1, zones, 0.01);
    }

    grid_seen hand_over_and_trace(const planar_slab& slab)
    {
        put_in_engine(slab);
        setup_mesh_n_thermo_props();
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const grid_test::TraceResult trace = grid_test::Trace(VEVector(-0.01, 0.2, 0.3), VEVector(0.02, 0.2, 0.3));
        EXPECT_FALSE(trace.error.raised) << trace.error.message;
        return {simulation_data_scratch().characteristic_grid_size, trace.points};
    }

    std::string output;
    didevod::test::RecordingCallbacks receiver;
};

// Nodes no zone uses within the mesh's extent neither resize the grid (its
// characteristic size sets every tolerance) nor move a crossing.
TEST_F(LosGridHandOver, AMeshWithNodesNoZoneUsesGivesTheGridOfTheMeshWithout)
{
    const planar_slab slab = slab_of(5);
    const grid_seen without = hand_over_and_trace(slab);
    ASSERT_EQ(without.crossings.size(), 6u);
    EXPECT_FLOAT_EQ(static_cast<float>(without.characteristic_size), 0.005f);
    const grid_seen with = hand_over_and_trace(with_unused_nodes(slab, 0.0025f));
    EXPECT_EQ(with.characteristic_size, without.characteristic_size);
    ASSERT_EQ(with.crossings.size(), without.crossings.size());
    for (std::size_t k = 0; k < with.crossings.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(with.crossings[k].element, without.crossings[k].element);
        EXPECT_EQ(with.crossings[k].position.x, without.crossings[k].position.x);
    }
}

// The grid's size is that of every node the file gives: nodes no zone uses
// beyond either end of the slab, or at a fill value far away, widen it as
// they do the file's mesh.
TEST_F(LosGridHandOver, NodesNoZoneUsesOutsideTheMeshCountForItsCharacteristicSize)
{
    const planar_slab slab = slab_of(5);
    for (const float unused_at : {-0.003f, 0.012f, netcdf_fill_value}) {
        SCOPED_TRACE(unused_at);
        put_in_engine(with_unused_nodes(slab, unused_at));
        setup_mesh_n_thermo_props();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const double lowest = std::min(0.0, static_cast<double>(unused_at));
        const double highest = std::max(static_cast<double>(0.005f), static_cast<double>(unused_at));
        EXPECT_DOUBLE_EQ(simulation_data_scratch().characteristic_grid_size, highest - lowest);
    }
}

// Wherever the request arrives, in the tables of the hand-over or in the
// nodes, elements or walls of the grid, the phase ends after at most
// abort_poll_work units past the item during which it arrived, answered
// once, without an error and with no usable grid.
TEST_F(LosGridHandOver, AStopWhileTheMeshIsHandedOverEndsItWithinABoundedAmountOfWork)
{
    const planar_slab slab = slab_of(3000);
    std::int64_t whole = 0;
    {
        const didevod::test::abort_after_work unstopped;
        put_in_engine(slab);
        setup_mesh_n_thermo_props();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        whole = unstopped.work_done();
    }
    struct Case {
        std::int64_t request_at;
        bool while_the_grid_is_built;
    };
    // The last request comes among the walls, early enough for a look to follow it.
    for (const Case c : {Case{whole / 10, false}, Case{whole / 2, true}, Case{whole - 3 * abort_poll_work, true}}) {
        SCOPED_TRACE(testing::Message() << "request after " << c.request_at << " of " << whole << " units");
        receiver.clear();
        const didevod::test::abort_after_work stop(c.request_at);
        put_in_engine(slab);
        setup_mesh_n_thermo_props();
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), abort_poll_work);
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(user_abort_state, 2);
        EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
        if (c.while_the_grid_is_built) {
            ASSERT_NE(current_spatial_grid(), nullptr);
            EXPECT_FALSE(current_spatial_grid()->IsUsable()) << "a grid built in part is not traced";
        }
    }
}

}  // namespace

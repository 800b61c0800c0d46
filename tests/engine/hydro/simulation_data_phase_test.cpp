/*
 * Runs setup_mesh_n_thermo_props, the phase that takes one step's mesh, temperatures and
 * densities, checks them, and hands the mesh to the ray geometry. The tests fill shared module
 * state, choose the step with current_time_index and call the phase; results come back through the
 * error state, the main output, the module arrays and a recorded copy of the mesh handed over. A
 * plain run reads its data set from a file, while a time-dependent run uses arrays already in the
 * modules. The phase restores the grid settings from a stored copy at each call, so a setting has
 * to reach that copy to count.
 */
#include "hydro_test_fixture.h"

#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/hydro/time_interpolation.h"
#include "engine/hydro/uniform_cell.h"

#include <limits>
#include <vector>

namespace {

class SimulationDataPhase : public HydroTest {
protected:
    void SetUp() override {
        HydroTest::SetUp();
        // This index picks the data set of the file or, in a time-dependent run, the entry of the
        // simulation times.
        current_time_index = 2;
    }
};

TEST_F(SimulationDataPhase, ReportsSuccessfulReadInTheMainOutput) {
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const std::string block =
        "\n\n Hydrodynamics NetCDF File Successfully Read for:\n\n"
        "      Hydro time cycle          =        2\n"
        "      Hydro simulation time (s) =   1.00000E-09\n"
        "      File Path                 =   " + hydro_input_settings().datafile_name;
    EXPECT_NE(output.find(block), std::string::npos) << output;
}

TEST_F(SimulationDataPhase, AMeshNoRayGeometryTakesFailsTheStepWithItsMessage) {
    // Without a loader the phase has nothing to hand the mesh to. The failure keeps the loader's
    // own code, 9999, and not the 1 that the phase's refusals carry.
    register_spatial_grid_loader(nullptr);
    setup_mesh_n_thermo_props();
    reset_engine_message_buffer();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(message(), "Exception thrown in -LoadSpatialGrid-:  not connected");
    // The main output repeats the message behind the name of the phase that reports it, while the
    // message itself names only where it was thrown.
    EXPECT_NE(output.find("\nException reported in -setup_mesh_n_thermo_props-:  Exception thrown in "
                          "-LoadSpatialGrid-:  not connected\n\n"),
              std::string::npos)
        << output;
}

TEST_F(SimulationDataPhase, HandsEightSlotsPerZoneAndCountsUsedOnes) {
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const recorded::spatial_grid_copy& grid = recorded::last_spatial_grid();
    EXPECT_EQ(grid.geometry_type, 221);
    EXPECT_EQ(grid.num_zones, 3);
    EXPECT_EQ(grid.num_nodes, 6);
    // This is the slot width of each block, not the nodes in use: both blocks are 4 wide, yet the
    // two zones of the second block use 3 nodes each, as nodes_for_element shows.
    EXPECT_EQ(grid.nodes_per_element_in_block, (std::vector<std::int32_t>{4, 4}));
    EXPECT_EQ(grid.elements_in_block, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(grid.nodes_for_element, (std::vector<std::int32_t>{4, 3, 3}));
    // 3 zones of 8 slots. Zone 2 therefore owns entries 8 to 15, whatever the width of its block
    // in the file.
    ASSERT_EQ(grid.node_indices.size(), 24u);
    EXPECT_EQ(std::vector<std::int32_t>(grid.node_indices.begin() + 8, grid.node_indices.begin() + 16),
              (std::vector<std::int32_t>{2, 3, 6, 0, 0, 0, 0, 0}))
        << "a zone's own slots are copied, the rest stay zero";
    // 6 nodes of 3 coordinates. Node 6 starts at entry 5 * 3 = 15.
    ASSERT_EQ(grid.node_positions.size(), 18u);
    EXPECT_EQ(std::vector<double>(grid.node_positions.begin() + 15, grid.node_positions.end()),
              (std::vector<double>{2.0, 1.0, 0.0})) << "node 6 widened, third dimension 0";
}

TEST_F(SimulationDataPhase, CountsOnlyNonNegativeSlotsOfWideZones) {
    // An 8-slot zone listing two unused slots is handed over with 6 nodes.
    auto& grid = hydro_grid_module();
    auto& settings = hydro_input_settings();
    // Makes the phase take the arrays filled below in place of a data set from the file.
    settings.time_dependent_run = 1;
    // Two entries are needed because SetUp left current_time_index at 2.
    allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "test", 2, 1.0e-9);
    // Written to the stored copy, since the phase overwrites the working grid settings from it; a
    // geometry set there alone would be lost.
    settings.stored_grid.geometry_type = 311;
    grid.num_dimensions = 3;
    grid.num_nodes = 6;
    grid.num_blocks = 1;
    grid.max_nodes_per_element = 8;
    plasma_num_zones() = 1;
    allocate_r4_2d(grid.node_position, "node_position", "test", 6, 3, 1.0);
    allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", "test", 1, 1);
    allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", 1, 8);
    // All 8 slots start at -1 and the loop fills the first 6. The zone still claims 8 nodes, so
    // the 6 handed over can only come from counting the slots. The two -1 are passed on as they
    // are, and a reader of the slots has to stop at the count.
    allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 8, 1, -1);
    for (std::int32_t k = 1; k <= 6; ++k) grid.node_indices_for_element(k, 1) = k;
    allocate_r4_1d(plasma_elec_temperature(), "elec_temperature", "test", 1, 10.0);
    allocate_r4_1d(plasma_ion_temperature(), "ion_temperature", "test", 1, 10.0);
    allocate_r4_2d(plasma_material_density(), "material_density", "test", 2, 1, 1.0);
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(recorded::last_spatial_grid().nodes_for_element, (std::vector<std::int32_t>{6}));
    EXPECT_EQ(recorded::last_spatial_grid().node_indices,
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, -1, -1}));
}

TEST_F(SimulationDataPhase, RefusesInputsItCannotRun) {
    struct Case {
        std::int32_t input_data_type;
        std::int32_t geometry;
        const char* expected;
    };
    // The PDB case is refused with a message of its own, without the phase's prefix. The last case
    // has an accepted input type and fails later, when the mesh of the file has another number of
    // dimensions than geometry 131 expects.
    const Case cases[] = {
        {0, 221, "Exception thrown in -setup_mesh_n_thermo_props-:  invalid value for <input_data_type>."},
        {4, 221, "Exception thrown in -setup_mesh_n_thermo_props-:  invalid value for <input_data_type>."},
        {7, 221, "Exception thrown in -setup_mesh_n_thermo_props-:  invalid value for <input_data_type>."},
        {2, 221, "Error: PDB datasets are not supported on this platform."},
        {1, 131, "Exception thrown in -setup_mesh_n_thermo_props-:  num_dimensions .ne. n_dimensions_expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input_data_type);
        clear_error();
        auto& settings = hydro_input_settings();
        settings.grid.input_data_type = c.input_data_type;
        settings.grid.geometry_type = c.geometry;
        // Copies the working settings to the stored ones. Without this the phase would restore the
        // fixture's valid settings and no case would be refused.
        keep_spatial_grid_settings();
        setup_mesh_n_thermo_props();
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), c.expected);
    }
}

TEST_F(SimulationDataPhase, RestoresStoredGridSettingsAtEveryCall) {
    auto& settings = hydro_input_settings();
    // Either value alone would make the phase refuse the step, as the cases of the test above
    // show. They are not kept in the stored settings, so success means the phase replaced both
    // before using them.
    settings.grid.input_data_type = 7;  // left behind by an earlier query
    settings.grid.geometry_type = 131;  // left behind by an earlier conversion
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(settings.grid.geometry_type, 221);
}

TEST_F(SimulationDataPhase, BoundsColdFileTemperaturesAndWarns) {
    // Read as kelvins, the file's temperatures become very small: 55 K is 4.739E-03 eV and 310 K
    // is 2.671E-02 eV, both under the 0.1 eV that every zone is then raised to.
    hydro_input_settings().temperature_units = "K";
    setup_mesh_n_thermo_props();
    EXPECT_FALSE(engine_error_state.error_flag) << message();
    // A warning sets the code to 3 and leaves the flag clear, so a caller that must know whether
    // the step failed has to test the flag, not the code.
    EXPECT_EQ(engine_error_state.error_code, 3);
    EXPECT_NE(message().find("range of  4.739E-03 eV to  2.671E-02 eV is outside"), std::string::npos)
        << message();
    for (std::int32_t z = 1; z <= 3; ++z) {
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), 0.1f);
        EXPECT_FLOAT_EQ(plasma_ion_temperature()(z), 0.1f);
    }
}

// A data set whose zones hold no density would run to a blank spectrum:
// it is refused naming the variables, the data set and the file. One zone
// with density is enough. Cold electrons are no fault: their temperature
// is raised to 0.1 eV with the warning.
TEST_F(SimulationDataPhase, RefusesADataSetWithoutDensityNamingVariablesDataSetAndFile) {
    struct Case {
        std::int32_t data_set;
        // One material read as a partial density, or none for the two
        // volume fractions of "rho".
        const char* partial_density;
        std::string refusal;  // before " of data set"; "" when the data set runs
    };
    // Data set 2 is refused when rho supplies the density, alone or multiplied by the volume
    // fractions, but runs when vf1 is read as a density. The refusal therefore depends on the
    // variables chosen and lists just those, not on the data set alone.
    const Case cases[] = {
        {2, nullptr, "density is zero or negative in every zone: variables rho, vf1, vf2"},
        {2, "rho", "density is zero or negative in every zone: variable rho"},
        {2, "vf1", ""},
        {3, nullptr, ""},
        {1, nullptr, ""},
    };
    auto& settings = hydro_input_settings();
    settings.datafile_name = hydro_fixture("small_without_plasma");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        clear_error();
        current_time_index = c.data_set;
        // Mode 1 forms each material's density from rho and the volume fraction it names; mode 0
        // reads the named variable as the density itself. The names set next have to match the
        // mode.
        settings.density_lookup_mode = c.partial_density == nullptr ? 1 : 0;
        if (c.partial_density == nullptr)
            set_material_names({"vf1", "vf2"});
        else
            set_material_names({c.partial_density});
        setup_mesh_n_thermo_props();
        if (c.refusal.empty()) {
            // Only the flag is checked: data set 3 runs but is cold, so it leaves warning code 3
            // behind.
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            continue;
        }
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), "Exception thrown in -setup_mesh_n_thermo_props-:  " + c.refusal + " of data set " +
                                 std::to_string(c.data_set) + " in file " + settings.datafile_name);
    }
}

// Data set 3's electrons are at 0 eV and below in every zone: the step runs
// on 0.1 eV, warning of the range it found.
TEST_F(SimulationDataPhase, RaisesAColdDataSetToTheLowestTemperatureAndWarns) {
    hydro_input_settings().datafile_name = hydro_fixture("small_without_plasma");
    current_time_index = 3;
    setup_mesh_n_thermo_props();
    EXPECT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(engine_error_state.error_code, 3);
    // The upper end, 80 eV, cannot come from the electrons, which are at 0 eV or below. The range
    // in the warning spans electron and ion temperatures together.
    EXPECT_NE(message().find("range of -5.000E+00 eV to  8.000E+01 eV is outside"), std::string::npos) << message();
    for (std::int32_t z = 1; z <= 3; ++z) EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), 0.1f) << z;
}

TEST_F(SimulationDataPhase, MarksZonesHoldingAnOpaqueEmitter) {
    auto& settings = hydro_input_settings();
    settings.datafile_name = hydro_fixture("small_emitter_in_zone2");
    settings.density_lookup_mode = 0;
    // In mode 0 both names are read as densities: material 1 is vf1 and material 2 is rho.
    set_material_names({"vf1", "rho"});
    plasma_num_opaque_emitters() = 1;
    allocate_i4_1d(plasma_is_opaque_emitter(), "is_opaque_emitter", "test", 2, 0);
    // Only material 1 is an opaque emitter. A zone is marked for holding that material, so zone 2
    // alone becomes 1, and the density of material 2 marks nothing.
    plasma_is_opaque_emitter()(1) = 1;
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& opaque = hydro_zone_module().zone_is_opaque;
    ASSERT_EQ(opaque.extent(1), 3);
    EXPECT_EQ((std::vector<std::int32_t>{opaque(1), opaque(2), opaque(3)}), (std::vector<std::int32_t>{0, 1, 0}));
}

}  // namespace

namespace {

// A time-dependent step on a one-zone planar mesh that the test fills.
class InterpolatedStep : public HydroTest {
protected:
    void SetUp() override {
        HydroTest::SetUp();
        auto& settings = hydro_input_settings();
        settings.time_dependent_run = 1;
        allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "test", 1, 1.0e-9);
        // Goes to the stored settings, from which the phase takes the geometry at each call.
        settings.stored_grid.geometry_type = 111;
        current_time_index = 1;
        auto& grid = hydro_grid_module();
        grid.num_dimensions = 1;
        grid.num_nodes = 2;
        grid.num_blocks = 1;
        grid.max_nodes_per_element = 2;
        plasma_num_zones() = 1;
        allocate_r4_2d(grid.node_position, "node_position", "test", 2, 1, 0.0);
        grid.node_position(2, 1) = 1.0f;
        allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", "test", 1, 1);
        allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", 1, 2);
        // The last argument fills both slots with node 1; the next line makes the second slot node
        // 2, so the zone spans x = 0 to 1.
        allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 2, 1, 1);
        grid.node_indices_for_element(2, 1) = 2;
        allocate_r4_1d(plasma_elec_temperature(), "elec_temperature", "test", 1, 10.0);
        allocate_r4_1d(plasma_ion_temperature(), "ion_temperature", "test", 1, 10.0);
        allocate_r4_2d(plasma_material_density(), "material_density", "test", 2, 1, 1.0);
    }
};

TEST_F(InterpolatedStep, RefusesValuesThatAreNotFiniteNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Points into the arrays that SetUp allocated, so the table is valid only as long as those
        // arrays are not allocated again.
        float* value;
        float bad;
        const char* expected;
    };
    // The largest float is finite, so it passes the test for finite numbers and is caught by the
    // density range instead. 1.0001E+06 lies just above the upper limit, close enough to show
    // where the limit is.
    const Case cases[] = {
        {&plasma_elec_temperature()(1), nan, "temperature is not a finite number in zone 1"},
        {&plasma_ion_temperature()(1), inf, "temperature is not a finite number in zone 1"},
        {&plasma_material_density()(2, 1), nan, "density is not a finite number in zone 1"},
        {&hydro_grid_module().node_position(2, 1), -inf, "node position is not a finite number at node 2"},
        {&plasma_material_density()(1, 1), std::numeric_limits<float>::max(),
         "mass density of material 1 in zone 1 = 3.4028E+38 g/cm^3 is outside the allowed range 0 to 1.0E+06 g/cm^3"},
        {&plasma_material_density()(2, 1), 1.0001e6f,
         "mass density of material 2 in zone 1 = 1.0001E+06 g/cm^3 is outside the allowed range 0 to 1.0E+06 g/cm^3"},
        {&plasma_material_density()(2, 1), -1.0e-3f,
         "mass density of material 2 in zone 1 = -1.0000E-03 g/cm^3 is outside the allowed range 0 to 1.0E+06 g/cm^3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        clear_error();
        // Kept so that the value can be put back after the call. Each case then has exactly one
        // bad value, and the message cannot come from the case before.
        const float good = *c.value;
        *c.value = c.bad;
        setup_mesh_n_thermo_props();
        *c.value = good;
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), std::string("Exception thrown in -setup_mesh_n_thermo_props-:  ") + c.expected);
    }
    // The ends of the density range are densities.
    plasma_material_density()(1, 1) = 0.0f;
    // Both limits belong to the range. Material 1 may be at 0 because material 2 still gives the
    // zone a density.
    plasma_material_density()(2, 1) = 1.0e6f;
    clear_error();
    setup_mesh_n_thermo_props();
    EXPECT_FALSE(engine_error_state.error_flag) << message();
    // The time of the step comes from entry 1 of the simulation times.
    EXPECT_DOUBLE_EQ(hydro_times_module().hydro_sim_time, 1.0e-9);
}

// The ray geometry gets the nodes the zones list, numbered anew in the order
// of their numbers, and then two nodes at the lowest and the highest corner
// of every node, so that its grid spans the mesh as read; a slot naming no
// node of the mesh keeps its number, for the ray geometry to refuse.
TEST_F(InterpolatedStep, HandsTheRayGeometryTheNodesItsZonesListThenTheCornersOfEveryNode) {
    struct Case {
        std::vector<std::int32_t> slots;  // two per zone, of nodes at x = 9E36, 0, 9E36, 1, 2
        std::vector<std::int32_t> handed_slots;
        std::vector<double> handed_x;
    };
    const float fill_value = 9.96921e36f;  // what netCDF leaves in a float never written
    // Widened from the float, not written as a double literal, because the positions are compared
    // exactly and 9.96921e36 as a double is another number.
    const double highest = fill_value;
    // In the first case nodes 2, 4 and 5 become 1, 2 and 3, and two corner nodes follow, making 5.
    // The second case lists node 5 first, yet node 2 still becomes 1: the order is that of the
    // numbers, not of first mention. In the third, 9 exceeds the 5 nodes, so it stays 9 and adds
    // no position.
    const Case cases[] = {
        {{2, 4, 4, 5}, {1, 2, 2, 3}, {0.0, 1.0, 2.0, 0.0, highest}},
        {{5, 2, 2, 5}, {2, 1, 1, 2}, {0.0, 2.0, 0.0, highest}},
        {{2, 4, 4, 9}, {1, 2, 2, 9}, {0.0, 1.0, 0.0, highest}},
    };
    auto& grid = hydro_grid_module();
    grid.num_nodes = 5;
    plasma_num_zones() = 2;
    // Replaces the two-node array of SetUp. Nodes 1 and 3 get the fill value and no zone lists
    // them, so they may show up only in the highest corner.
    allocate_r4_2d(grid.node_position, "node_position", "test", 5, 1, 0.0);
    const float x[] = {fill_value, 0.0f, fill_value, 1.0f, 2.0f};
    std::copy(std::begin(x), std::end(x), grid.node_position.data());
    allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", "test", 1, 2);
    allocate_r4_1d(plasma_elec_temperature(), "elec_temperature", "test", 2, 10.0);
    allocate_r4_1d(plasma_ion_temperature(), "ion_temperature", "test", 2, 10.0);
    allocate_r4_2d(plasma_material_density(), "material_density", "test", 2, 2, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.slots));
        clear_error();
        allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", 2, 2);
        allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 2, 2, 0);
        // The slot index runs fastest, so the flat list goes in zone by zone: {2, 4, 4, 5} gives
        // zone 1 nodes 2 and 4, and zone 2 nodes 4 and 5.
        std::copy(c.slots.begin(), c.slots.end(), grid.node_indices_for_element.data());
        setup_mesh_n_thermo_props();
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        const recorded::spatial_grid_copy& handed = recorded::last_spatial_grid();
        EXPECT_EQ(handed.num_nodes, static_cast<std::int32_t>(c.handed_x.size()));
        // Zones are handed over 8 slots apart, so the two slots of zone 2 are entries 8 and 9.
        EXPECT_EQ((std::vector<std::int32_t>{handed.node_indices[0], handed.node_indices[1], handed.node_indices[8],
                                             handed.node_indices[9]}),
                  c.handed_slots);
        std::vector<double> handed_x;
        // Positions come as x, y, z for each node; the step of 3 picks out x.
        for (std::size_t n = 0; n < handed.node_positions.size(); n += 3) handed_x.push_back(handed.node_positions[n]);
        EXPECT_EQ(handed_x, c.handed_x);
    }
}

// An interpolated step whose electrons or ions are cold runs on 0.1 eV,
// warning of the range; particle-in-cell temperatures are raised to their
// floor of 1 eV first, which needs no warning. (A data set without density
// is refused as the interpolation reads it.)
TEST_F(InterpolatedStep, RaisesColdTemperaturesOfAStepAndWarns) {
    struct Case {
        std::int32_t input_data_type;
        float* value;
        float raised;  // eV
        std::int32_t code;
    };
    // For type 5 the value goes from 0 to 1 eV before the 0.1 eV limit is looked at, so nothing is
    // out of range by then and the code stays 0.
    const Case cases[] = {
        {1, &plasma_ion_temperature()(1), 0.1f, 3},
        {1, &plasma_elec_temperature()(1), 0.1f, 3},
        {5, &plasma_elec_temperature()(1), 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input_data_type);
        clear_error();
        // Set in the stored copy, since the phase would overwrite a type set in the working
        // settings.
        hydro_input_settings().stored_grid.input_data_type = c.input_data_type;
        hydro_zone_module().include_hot_electrons = false;
        *c.value = 0.0f;
        setup_mesh_n_thermo_props();
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(engine_error_state.error_code, c.code) << message();
        // The phase raises the temperature in the module array itself, so the pointer sees the new
        // value. It is set back to 10 eV afterwards, leaving the next case with only its own cold
        // value.
        EXPECT_FLOAT_EQ(*c.value, c.raised);
        *c.value = 10.0f;
    }
}

}  // namespace

namespace {

class TimeDependentCell : public HydroTest {};

// Covers a time-dependent run on the uniform cell, input type 3. The order matters: the cell is
// set up, the interpolation turns it into zone arrays, and only then can the phase run the step.
TEST_F(TimeDependentCell, EveryStepGetsTheCellAndMissingDataIsRefused) {
    auto& settings = hydro_input_settings();
    settings.grid.input_data_type = 3;
    settings.grid.geometry_type = 111;
    keep_spatial_grid_settings();
    settings.time_dependent_run = 1;
    allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "test", 1, 2.0e-9);
    current_time_index = 1;
    plasma_num_materials() = 1;
    auto& fractions = uniform_cell().material_fractions;
    // A single material with fraction 1 makes up the whole cell.
    allocate_r8_1d(fractions, "material_fractions", "test", 1, 1.0);

    // No interpolation has run: the step has no zone data and says so.
    plasma_num_zones() = 0;
    // With a zone count of 0 the phase stops with a message naming the time index, instead of
    // handing over an empty mesh.
    setup_mesh_n_thermo_props();
    EXPECT_EQ(message(), "Exception thrown in -setup_mesh_n_thermo_props-:  no zone data for time index 1");

    clear_error();
    // The cell is 20 eV, 2 g/cm^3 and 4 g/cm^2. Its thickness is 4 / 2 = 2 cm, which is where node
    // 2 is expected below.
    setup_uniform_cell_plasma_props(20, 2, 4, "eV", "g/cm^3", "g/cm^2");
    interpolate_hydro_data(1, 1, 0.0);
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(1), 20.0f);
    EXPECT_FLOAT_EQ(hydro_grid_module().node_position(2, 1), 2.0f);
    // The time is the 2.0E-09 s of the simulation times, not the 0.0 given to the interpolation.
    EXPECT_DOUBLE_EQ(hydro_times_module().hydro_sim_time, 2.0e-9);
}

}  // namespace

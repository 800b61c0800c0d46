/*
 * Checks what interpolate_hydro_data leaves in the shared plasma, zone and grid modules when it
 * blends two data sets of an LSP (type 5) or LSP-2 (type 6) file. The tests put the file and its
 * units into hydro_input_settings, call it with two data set numbers and a weight, then read the
 * shared arrays and the shared error state. A later call overwrites those arrays, so data sets
 * needed for comparison are copied into a zone_state first. One test goes on to
 * setup_mesh_n_thermo_props, which has to run after the interpolation it builds on.
 */
#include "lsp_test_support.h"

#include "engine/hydro/particle_input.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/hydro/time_interpolation.h"

#include <cmath>
#include <vector>

namespace {

// The zone state as a load or an interpolation leaves it.
struct zone_state {
    std::vector<float> electrons, ions, radiation, density, hot, positions;

    // Copies the arrays out of the shared modules so that the snapshot survives the next load. The
    // order in the braces must follow the member order: all six are float vectors, so a swap would
    // still compile.
    static zone_state current() {
        const auto copy = [](const auto& array) { return std::vector<float>(array.begin(), array.end()); };
        return {copy(plasma_elec_temperature()), copy(plasma_ion_temperature()), copy(plasma_rad_temperature()),
                copy(plasma_material_density()), copy(hydro_zone_module().hot_elec_density),
                copy(hydro_grid_module().node_position)};
    }
};

class HydroLspInterpolation : public particle_test {
protected:
    // Reads one data set through the format's own loader, without interpolation, from the file the
    // settings name at that moment. A failed load is reported but does not end the test.
    zone_state load(std::int32_t type, std::int32_t index) {
        std::int32_t status = 0;
        double time = 0.0;
        const std::string& path = hydro_input_settings().datafile_name;
        if (type == 5) get_lsp_hydro_data(path, index, status, time);
        else get_lsp2_hydro_data(path, index, status, time);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        return zone_state::current();
    }
};

// Data set 2 holds twice the values of data set 1, so half way is 1.5 times the first. In zone 1
// the electrons give (200 + 400) / 2 = 300 eV, the ions (150 + 300) / 2 = 225 eV, and hot bin 1
// gives (1e18 + 2e18) / 2 = 1.5e18.
TEST_F(HydroLspInterpolation, InterpolatesTemperaturesDensitiesAndHotElectronsHalfWay) {
    const zone_state first = load(5, 1);
    interpolate_hydro_data(1, 2, 0.5);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    for (std::int32_t z = 1; z <= 4; ++z) {
        SCOPED_TRACE(z);
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), 300.0f + 15.0f * static_cast<float>(z - 1));
        EXPECT_FLOAT_EQ(plasma_ion_temperature()(z), 225.0f + 15.0f * static_cast<float>(z - 1));
        EXPECT_EQ(plasma_rad_temperature()(z), plasma_elec_temperature()(z));
        EXPECT_EQ(plasma_elec_density()(z), 0.0f);
        // Same grid at both times: the zone's mass, 1.5 times that of data
        // set 1, over the same area.
        EXPECT_FLOAT_EQ(plasma_material_density()(1, z), 1.5f * first.density[static_cast<std::size_t>(z - 1)]);
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, z), 1.5e18f);
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(2, z), 7.5e17f);
    }
}

TEST_F(HydroLspInterpolation, EndWeightsReproduceTheDataSets) {
    for (std::int32_t type : {5, 6}) {
        SCOPED_TRACE(type);
        if (type == 6) set_particle_run(6, lsp_fixture("concat.lsp2"), {1.00728, carbon_weight});
        const zone_state data_sets[] = {load(type, 1), load(type, 2)};
        struct weight_case {
            std::int32_t i1, i2;
            double w;
            std::size_t expected;
        };
        // The last field indexes data_sets from 0, so 1 means data set 2. The weight belongs to
        // i2: {1, 2, 1.0} must give data set 2, and two equal indices must give that data set
        // itself.
        for (const weight_case& c : {weight_case{1, 2, 0.0, 0}, weight_case{1, 2, 1.0, 1}, weight_case{2, 2, 0.0, 1},
                                     weight_case{1, 1, 0.0, 0}}) {
            SCOPED_TRACE(std::to_string(c.i1) + " " + std::to_string(c.i2) + " " + std::to_string(c.w));
            interpolate_hydro_data(c.i1, c.i2, c.w);
            ASSERT_FALSE(engine_error_state.error_flag) << message();
            const zone_state state = zone_state::current();
            const zone_state& expected = data_sets[c.expected];
            EXPECT_EQ(state.electrons, expected.electrons);
            EXPECT_EQ(state.ions, expected.ions);
            EXPECT_EQ(state.radiation, expected.radiation);
            EXPECT_EQ(state.hot, expected.hot);
            EXPECT_EQ(state.positions, expected.positions);
            // The loop indexes both vectors, hence the fatal size check. Density comes from a mass
            // divided by an area, so it may differ by rounding, while the other arrays must match
            // exactly.
            ASSERT_EQ(state.density.size(), expected.density.size());
            for (std::size_t k = 0; k < state.density.size(); ++k)
                EXPECT_FLOAT_EQ(state.density[k], expected.density[k]);
        }
    }
}

TEST_F(HydroLspInterpolation, AppliesLspUnitsAfterInterpolatingAndLspTwoNone) {
    auto& settings = hydro_input_settings();
    settings.distance_units = "m";
    settings.temperature_units = "keV";
    // The file's numbers are blended first and converted after: node 9 lies at 0.2, which as
    // metres is 20 cm, and 300 as keV is 300000 eV.
    interpolate_hydro_data(1, 2, 0.5);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_FLOAT_EQ(hydro_grid_module().node_position(9, 1), 20.0f) << "0.2 m";
    EXPECT_FLOAT_EQ(plasma_rad_temperature()(1), 300000.0f);

    set_particle_run(6, lsp_fixture("concat.lsp2"), {1.00728, carbon_weight});
    settings.distance_units = "m";
    settings.temperature_units = "keV";
    interpolate_hydro_data(1, 2, 0.5);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_FLOAT_EQ(hydro_grid_module().node_position(9, 1), 0.01f) << "100 um";
    EXPECT_FLOAT_EQ(plasma_ion_temperature()(1), 150.0f);
}

TEST_F(HydroLspInterpolation, RefusedDensityUnitKeepsConvertedTemperaturesAndSkipsHotElectrons) {
    // Fills the hot-electron array with data set 1, so that the last checks can tell whether the
    // refused call wrote to it.
    load(5, 1);
    auto& settings = hydro_input_settings();
    settings.temperature_units = "K";
    settings.density_units = "lb/ft^3";
    interpolate_hydro_data(1, 2, 0.5);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), " Exception thrown in -interpolate_lsp_temp_dens-:  Bad value for density units:  lb/ft^3");
    // The temperatures were already blended and converted from kelvin when the density unit was
    // refused: 300 / 11606 is about 0.0258 eV.
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(1), 300.0f / 11606.0f);
    EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, 1), 1e18f) << "data set 1's, untouched";
    EXPECT_NE(output.find(" io_status, mass density units =    lb/ft^3"), std::string::npos) << output;
}

// Data set 2 with no carbon in any zone: refused as the interpolation
// reads it, even with the smallest weight.
TEST_F(HydroLspInterpolation, ADataSetWithoutDensityIsRefusedWhenItIsRead) {
    // A zone takes four lines, so data set 2 has its ion lines at 53, 57, 61 and 65. Their
    // densities become 0.0 and the temperatures stay as they were.
    const std::string path = variant("run.lsp", 53,
                                     {"0.0 300.0", "1.0E+22 400.0", "2.0E+18 10.0E+17", "zone 2", "0.0 320.0",
                                      "1.0E+22 420.0", "2.0E+18 10.0E+17", "zone 3", "0.0 340.0", "1.0E+22 440.0",
                                      "2.0E+18 10.0E+17", "zone 4", "0.0 360.0"});
    hydro_input_settings().datafile_name = path;
    interpolate_hydro_data(1, 2, 1.0e-9);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "Exception thrown in -interpolate_lsp_temp_dens-:  density is zero or negative in every "
                         "zone: the ion densities of data set 2 in file " + path);
    clear_error();
    // Both indices name data set 1, so the same file is accepted although its second data set has
    // no density.
    interpolate_hydro_data(1, 1, 0.0);
    EXPECT_FALSE(engine_error_state.error_flag) << message();
}

TEST_F(HydroLspInterpolation, HeaderFailureEndsTheCallAtOnce) {
    const std::string missing = (directory.path() / "gone.lsp").string();
    hydro_input_settings().datafile_name = missing;
    interpolate_hydro_data(1, 2, 0.5);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "Cannot open file " + missing);
    EXPECT_NE(output.find("\nException reported in -interpolate_lsp_temp_dens-\n"), std::string::npos) << output;
}

TEST_F(HydroLspInterpolation, TimeDependentStepTakesTheBinsOfItsLowerDataSet) {
    // Data set 2 with its own bin boundaries: LSP energies of 2000 eV at the
    // top, LSP-2 centres 0.5 and 0.7 (gamma beta 0.8 at the top).
    struct format_case {
        std::int32_t type;
        const char* fixture;
        std::size_t line;
        std::vector<std::string> bins;
        double top_energy_of_data_set1, top_energy_of_data_set2;
    };
    // The LSP-2 centres lie 0.2 apart, so the top edge is 0.7 + 0.1 = 0.8, and (sqrt(1 + 0.64) -
    // 1) x 511099 eV is about 143427 eV. By the same formula data set 1's 39371.50 eV belongs to a
    // top edge of 0.4.
    const double u2 = 0.8;
    const format_case cases[] = {
        {5, "run.lsp", 51, {"0.0 200.0 2000.0"}, 1000.0, 2000.0},
        {6, "concat.lsp2", 116, {"0.5", "0.7"}, 39371.50, (std::sqrt(1.0 + u2 * u2) - 1.0) * 511099.43201848},
    };
    auto& settings = hydro_input_settings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string path = variant(c.fixture, c.line, c.bins);
        if (c.type == 5) set_particle_run(5, path, {carbon_weight});
        else set_particle_run(6, path, {1.00728, carbon_weight});
        settings.time_dependent_run = 1;
        allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "test", 1, 2.0e-9);
        current_time_index = 1;
        for (const std::int32_t lower : {1, 2}) {
            SCOPED_TRACE(lower);
            clear_error();
            interpolate_hydro_data(lower, 2, 0.0);
            setup_mesh_n_thermo_props();
            ASSERT_FALSE(engine_error_state.error_flag) << message();
            // Two bins have three boundaries, so index 3 is the top edge. With lower = 1 the edges
            // of data set 2 must not show, though it is the upper data set of the call.
            EXPECT_NEAR(hydro_zone_module().energy_elec_bin_bd(3),
                        lower == 1 ? c.top_energy_of_data_set1 : c.top_energy_of_data_set2, 0.01);
            EXPECT_EQ(recorded::last_spatial_grid().num_zones, 4) << "the mesh reached the ray geometry";
        }
    }
}

}  // namespace

/*
 * Checks how mesh positions, temperatures and densities are blended between two hydro data sets at
 * a weight w, where 0 gives the first set and 1 the second. Some tests go through
 * interpolate_hydro_data, which reads the sets from a fixture file; others hand small arrays to
 * interpolate_zone_values after filling the grid and plasma sizes themselves. Results and errors
 * come back through the engine's shared modules rather than return values, so a test must copy
 * what it wants to keep before the next call, and loops that expect errors clear them between
 * cases.
 */
#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/hydro/time_interpolation.h"

#include <cmath>
#include <vector>

namespace {

class TimeInterpolation : public HydroTest {
protected:
    // The total density name is left blank and the one material is named rho, so densities come
    // from that variable, the name the refusal message of the last test quotes. Tests that need
    // another file, units or an ion temperature change these settings afterwards.
    void SetUp() override {
        HydroTest::SetUp();
        auto& s = hydro_input_settings();
        s.node_position_read_mode = 2;
        s.density_lookup_mode = 0;
        s.kw_total_density = "";
        s.kw_ion_temperature = "";
        set_material_names({"rho"});
    }
    // Area of zone z from the engine's current positions, by the shoelace rule.
    static double zone_area(std::int32_t z) {
        const auto& grid = hydro_grid_module();
        double twice = 0.0;
        const std::int32_t n = grid.num_nodes_for_element(z);
        for (std::int32_t k = 1; k <= n; ++k) {
            const std::int32_t a = grid.node_indices_for_element(k, z);
            // The modulo closes the polygon: with n = 4, k = 4 pairs the last node with node 4 % 4
            // + 1 = 1.
            const std::int32_t b = grid.node_indices_for_element(k % n + 1, z);
            twice += grid.node_position(a, 1) * grid.node_position(b, 2) -
                     grid.node_position(b, 1) * grid.node_position(a, 2);
        }
        // The signed sum is negative for clockwise nodes, so the absolute value makes the area
        // independent of the order in which the file lists them.
        return std::abs(twice) / 2.0;
    }
};

TEST_F(TimeInterpolation, InterpolatesPositionsTemperaturesAndConservesMass) {
    interpolate_hydro_data(2, 3, 0.5);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& grid = hydro_grid_module();
    const float r[] = {0, 1.5f, 3, 0, 1.5f, 3};
    for (std::int32_t n = 1; n <= 6; ++n) EXPECT_FLOAT_EQ(grid.node_position(n, 1), r[n - 1]);
    const float electrons[] = {115, 215, 315};
    // Each zone holds the same mass at data sets 2 and 3 (0.1 g/cm^3 on the
    // unit square, 0.05 g/cm^3 on the stretched one, likewise the triangles).
    const double mass[] = {0.1, 0.05, 0.05};
    // Halfway, the unit square is 1.5 wide and keeps its mass of 0.1, so its density is 0.1 / 1.5
    // = 0.0666667. Averaging the densities instead would give 0.075 and fail here.
    for (std::int32_t z = 1; z <= 3; ++z) {
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), electrons[z - 1]);
        EXPECT_NEAR(plasma_material_density()(1, z), 0.0666667, 0.0666667e-6);
        EXPECT_NEAR(zone_area(z) * plasma_material_density()(1, z), mass[z - 1], mass[z - 1] * 1e-6);
    }
}

TEST_F(TimeInterpolation, ConservesZoneMassAtEveryWeight) {
    hydro_input_settings().datafile_name = hydro_fixture("strip");
    // The end weights 0 and 1 are included because mass must also hold where one data set alone
    // counts.
    for (double w : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(w);
        interpolate_hydro_data(1, 2, w);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        for (std::int32_t z = 1; z <= 3; ++z)
            EXPECT_NEAR(zone_area(z) * plasma_material_density()(1, z), 1.0, 1e-6);
    }
}

TEST_F(TimeInterpolation, EqualDataSetsReproduceTheLoadBitForBit) {
    auto& s = hydro_input_settings();
    s.kw_ion_temperature = "ti";
    // Units that differ from the engine's own make both paths convert, so a difference in the
    // order of rounding would show up in the exact comparison below.
    s.distance_units = "m";
    s.temperature_units = "keV";
    double time = 0.0;
    get_exodus_hydro_data(s.datafile_name, 2, s.node_position_read_mode, s.density_lookup_mode, s.kw_coord,
                          s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature, s.kw_rad_temperature,
                          s.kw_total_density, s.kw_volume_fraction, time);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // Copies are needed because the interpolation writes to the same module arrays as the load.
    const auto copy = [](const auto& array) { return std::vector<float>(array.begin(), array.end()); };
    const auto positions = copy(hydro_grid_module().node_position);
    const auto density = copy(plasma_material_density());
    const auto electrons = copy(plasma_elec_temperature()), ions = copy(plasma_ion_temperature());
    interpolate_hydro_data(2, 2, 0.0);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(copy(hydro_grid_module().node_position), positions);
    EXPECT_EQ(copy(plasma_material_density()), density);
    EXPECT_EQ(copy(plasma_elec_temperature()), electrons);
    EXPECT_EQ(copy(plasma_ion_temperature()), ions);
}

TEST_F(TimeInterpolation, DividesInterpolatedMassByInterpolatedSize) {
    struct Case {
        const char* name;
        std::vector<double> density1, density2;  // per material, g/cm^3
        double width1, width2, w;                // cm
        std::vector<double> expected;
    };
    // The expected values follow from interpolating total mass and each material's mass fraction
    // separately, then dividing by the interpolated width. For the emptied zone, mass 2 -> 0 gives
    // 1 and fraction 1 -> 0 gives 0.5, so the density is 1 * 0.5 / 1 = 0.5, not the plain average
    // 1. A zone of zero width must yield zero density instead of a division by zero.
    const std::vector<Case> cases{
        {"compressing shell", {2.0}, {1.0}, 1.0, 2.0, 0.5, {2.0 / 1.5}},
        {"emptied zone", {2.0}, {0.0}, 1.0, 1.0, 0.5, {0.5}},
        {"collapsed zone", {2.0, 1.0}, {2.0, 1.0}, 0.0, 0.0, 0.5, {0.0, 0.0}},
        // Total mass 3 at both times, fractions 2/3 -> 1/3 and 1/3 -> 2/3.
        {"two materials", {2.0, 1.0}, {0.5, 1.0}, 1.0, 2.0, 0.5, {1.0, 1.0}},
        {"material absent throughout", {2.0, 0.0}, {1.0, 0.0}, 1.0, 2.0, 0.5, {2.0 / 1.5, 0.0}},
    };
    auto& grid = hydro_grid_module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto materials = static_cast<std::int32_t>(c.density1.size());
        // No file is read here, so the sizes and the connectivity that interpolate_zone_values
        // works from are set by hand: one zone between two nodes on a line.
        plasma_num_materials() = materials;
        plasma_num_zones() = 1;
        grid.num_dimensions = 1;
        grid.num_nodes = 2;
        grid.max_nodes_per_element = 2;
        allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", 1, 2);
        allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 2, 1, 0);
        grid.node_indices_for_element(1, 1) = 1;
        grid.node_indices_for_element(2, 1) = 2;
        allocate_r4_2d(grid.node_position, "node_position", "test", 2, 1, 0.0);
        allocate_r4_2d(plasma_material_density(), "material_density", "test", materials, 1, 0.0);
        engine_array<double, 2> d1, d2, p1, p2;
        ASSERT_TRUE(d1.allocate("d1", materials, 1) && d2.allocate("d2", materials, 1));
        ASSERT_TRUE(p1.allocate("p1", 2, 1) && p2.allocate("p2", 2, 1));
        for (std::int32_t m = 1; m <= materials; ++m) {
            d1(m, 1) = c.density1[static_cast<std::size_t>(m - 1)];
            d2(m, 1) = c.density2[static_cast<std::size_t>(m - 1)];
        }
        // Node 1 stays at 0, so the position of node 2 is the zone's width.
        p1(1, 1) = 0.0, p1(2, 1) = c.width1, p2(1, 1) = 0.0, p2(2, 1) = c.width2;
        interpolate_zone_values(c.w, d1, d2, p1, p2);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_FLOAT_EQ(grid.node_position(2, 1), static_cast<float>(c.width1 + c.w * (c.width2 - c.width1)));
        for (std::int32_t m = 1; m <= materials; ++m)
            EXPECT_NEAR(plasma_material_density()(m, 1), c.expected[static_cast<std::size_t>(m - 1)], 1e-6) << m;
    }
}

TEST_F(TimeInterpolation, ConsecutiveConvertedStepsReadTheFileConnectivity) {
    auto& s = hydro_input_settings();
    s.datafile_name = hydro_fixture("strip");
    s.grid.geometry_type = 221;
    s.grid.convert_to_1d_flag = 3;
    keep_spatial_grid_settings();
    s.time_dependent_run = 1;
    allocate_r8_1d(s.time_dependent_sim_times, "time_dependent_sim_times", "test", 2, 0.0);
    s.time_dependent_sim_times(1) = 0.5e-9;
    s.time_dependent_sim_times(2) = 0.25e-9;
    struct Step {
        std::int32_t step;
        double w;
        double expected_density;
    };
    // The first step leaves a one-dimensional grid behind, and nothing here restores the
    // two-dimensional one. The second step is right only if the interpolation takes the
    // connectivity from the file again. Expected densities are 2 / (1 + w): 1.3333 at 0.5 and 1.6
    // at 0.25.
    for (const Step& step : {Step{1, 0.5, 2.0 / 1.5}, Step{2, 0.25, 2.0 / 1.25}}) {
        SCOPED_TRACE(step.step);
        clear_error();
        interpolate_hydro_data(1, 2, step.w);
        // The index must be set before the phase runs, as the simulation time checked below is the
        // table's entry for this step.
        current_time_index = step.step;
        setup_mesh_n_thermo_props();
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(hydro_grid_module().num_dimensions, 1);
        EXPECT_DOUBLE_EQ(hydro_times_module().hydro_sim_time, s.time_dependent_sim_times(step.step));
        for (std::int32_t z = 1; z <= 3; ++z)
            EXPECT_NEAR(plasma_material_density()(1, z), step.expected_density, 1e-6);
    }
}

}  // namespace

namespace {

TEST_F(TimeInterpolation, InterpolatesThreeDimensionalDensitiesLinearly) {
    auto& grid = hydro_grid_module();
    grid.num_dimensions = 3;
    grid.num_nodes = 1;
    plasma_num_zones() = 1;
    plasma_num_materials() = 2;
    allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", 1, 1);
    allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 1, 1, 1);
    allocate_r4_2d(grid.node_position, "node_position", "test", 1, 3, 0.0);
    allocate_r4_2d(plasma_material_density(), "material_density", "test", 2, 1, 0.0);
    engine_array<double, 2> d1, d2, p1, p2;
    ASSERT_TRUE(d1.allocate("d1", 2, 1) && d2.allocate("d2", 2, 1) && p1.allocate("p1", 1, 3) &&
                p2.allocate("p2", 1, 3));
    // Each density is blended on its own: 2 + 0.25 * (1 - 2) = 1.75 and 0 + 0.25 * 4 = 1. The mass
    // and fraction rule of the lower dimensions would give about 2.75 * 0.8 = 2.2 for the first
    // material.
    d1(1, 1) = 2.0, d1(2, 1) = 0.0, d2(1, 1) = 1.0, d2(2, 1) = 4.0;
    p1.fill(1.0), p2.fill(3.0);
    interpolate_zone_values(0.25, d1, d2, p1, p2);
    EXPECT_FLOAT_EQ(plasma_material_density()(1, 1), 1.75f);
    EXPECT_FLOAT_EQ(plasma_material_density()(2, 1), 1.0f);
    EXPECT_FLOAT_EQ(grid.node_position(1, 3), 1.5f);
}

TEST_F(TimeInterpolation, RefusesBlankElectronTemperatureName) {
    hydro_input_settings().kw_elec_temperature = " ";
    interpolate_hydro_data(1, 2, 0.5);
    EXPECT_EQ(engine_error_state.error_code, 1);
    // The message is still that of the routine that found the blank name, while its caller's name
    // appears only in the printed report.
    EXPECT_EQ(message(), " Exception thrown in -interpolate_exodus_temperature-:  Temperature name is wrong.");
    EXPECT_NE(output.find("Exception reported in -interpolate_exodus_data-"), std::string::npos);
}

// Data set 2 holds no density: it is refused as the interpolation reads
// it, whatever weight it gets (a step at its own time gives the other data
// set a weight of a few 1e-9), and the steps that do not read it run.
TEST_F(TimeInterpolation, ADataSetWithoutDensityIsRefusedWheneverItIsRead) {
    auto& settings = hydro_input_settings();
    settings.datafile_name = hydro_fixture("small_without_plasma");
    const struct {
        std::int32_t j1, j2;
        double w;
        bool refused;
    } cases[] = {
        {1, 2, 1.0 - 1.3e-9, true}, {1, 2, 0.5, true}, {2, 3, 0.0, true}, {2, 2, 0.0, true},
        {1, 1, 0.0, false},         {3, 3, 0.0, false},
    };
    for (const auto& c : cases) {
        // std::to_string prints six decimals, so the weight 1 - 1.3e-9 appears as 1.000000 in the
        // trace.
        SCOPED_TRACE(std::to_string(c.j1) + " " + std::to_string(c.j2) + " " + std::to_string(c.w));
        clear_error();
        interpolate_hydro_data(c.j1, c.j2, c.w);
        if (!c.refused) {
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            continue;
        }
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), "Exception thrown in -interpolate_exodus_data-:  density is zero or negative in every "
                             "zone: variable rho of data set 2 in file " + settings.datafile_name);
    }
}

}  // namespace

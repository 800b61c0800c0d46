/*
 * Drives the set-up of a plasma made of one uniform zone and checks the state it leaves behind.
 * Temperature, density and areal density enter with their unit names through
 * setup_uniform_cell_plasma_props, which leaves them in eV, g/cm^3 and g/cm^2 in uniform_cell().
 * setup_uniform_cell_plasma_grid then turns that record into the shared grid and plasma arrays.
 * The settings and material fractions must be in place first, which the fixture sees to. Refusals
 * and warnings land in the shared engine_error_state, so tests that loop over cases clear it
 * before each one.
 */
#include "hydro_test_fixture.h"

#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/uniform_cell.h"
#include "tests/support/recording_callbacks.h"

#include <vector>

namespace {

class UniformCell : public HydroTest {
protected:
    void SetUp() override {
        HydroTest::SetUp();
        auto& s = hydro_input_settings();
        // The conversion accepts 3 and refuses 1, as the end of the refusal test shows. Writing it
        // here gives every test the accepted value, whatever an earlier test left.
        s.grid.input_data_type = 3;
        s.grid.geometry_type = 111;
        keep_spatial_grid_settings();
        set_fractions({1.0});
    }
    static void set_fractions(const std::vector<double>& fractions) {
        auto& cell = uniform_cell();
        // The count is set before the allocation because it gives the array its length. The array
        // counts from 1, so {0.25, 0.75} fills elements 1 and 2.
        plasma_num_materials() = static_cast<std::int32_t>(fractions.size());
        allocate_r8_1d(cell.material_fractions, "material_fractions", "test", plasma_num_materials(), 0.0);
        for (std::size_t m = 0; m < fractions.size(); ++m)
            cell.material_fractions(static_cast<std::int32_t>(m + 1)) = fractions[m];
    }
};

TEST_F(UniformCell, ConvertsWorkspaceUnitsAndBuildsOneZone) {
    struct Case {
        double temperature, density, areal;
        const char *temperature_unit, *density_unit, *areal_unit;
        std::vector<double> fractions;
        double expected_ev, expected_density, expected_areal;
        float expected_node2;
        std::vector<float> expected_partials;
    };
    // The odd digits come from single-precision factors: 0.001f times 1000 is 1.0000000475 and
    // 0.1f times 10 is 1.0000000149. In the last row an areal density of 0 becomes 1e-20, so the
    // zone keeps a positive width.
    const std::vector<Case> cases{
        {116.06, 1, 1, "K", "g/cm^3", "g/cm^2", {1.0}, 0.01, 1.0, 1.0, 1.0f, {1.0f}},
        {2, 1, 1, "keV", "g/cm^3", "g/cm^2", {1.0}, 2000.0, 1.0, 1.0, 1.0f, {1.0f}},
        {2, 1, 1, "KeV", "g/cm^3", "g/cm^2", {1.0}, 2000.0, 1.0, 1.0, 1.0f, {1.0f}},
        {50, 1000, 10, "eV", "kg/m^3", "kg/m^2", {1.0}, 50.0, 1.0000000475, 1.0000000149, 0.99999994f,
         {1.0000000475f}},
        {50, 2, 0, "eV", "Mg/m^3", "Mg/m^2", {0.25, 0.75}, 50.0, 2.0, static_cast<double>(1.0e-20f),
         static_cast<float>(static_cast<double>(1.0e-20f) / 2.0), {0.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.temperature_unit) + " " + c.density_unit + " " + c.areal_unit);
        clear_error();
        set_fractions(c.fractions);
        setup_uniform_cell_plasma_props(c.temperature, c.density, c.areal, c.temperature_unit,
                                        c.density_unit, c.areal_unit);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        const auto& cell = uniform_cell();
        // The tolerance is relative because the expected values run from 0.01 to 2000 eV.
        EXPECT_NEAR(cell.temperature, c.expected_ev, c.expected_ev * 1e-12);
        EXPECT_NEAR(cell.mass_density, c.expected_density, 1e-10);
        EXPECT_NEAR(cell.areal_density, c.expected_areal, 1e-10);
        setup_uniform_cell_plasma_grid();
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        const auto& grid = hydro_grid_module();
        EXPECT_EQ(grid.num_dimensions, 1);
        EXPECT_EQ(grid.num_nodes, 2);
        EXPECT_EQ(plasma_num_zones(), 1);
        EXPECT_EQ(grid.num_blocks, 1);
        EXPECT_EQ(grid.max_nodes_per_element, 2);
        EXPECT_EQ(grid.num_nodes_for_element(1), 2);
        EXPECT_EQ(grid.node_indices_for_element(2, 1), 2);
        EXPECT_EQ(grid.node_position(1, 1), 0.0f);
        // Node 2 lies at areal density over mass density, the thickness of the zone. For the kg
        // row 1.0000000149 / 1.0000000475 rounds to 0.99999994f, and the exact comparison holds
        // that last bit.
        EXPECT_EQ(grid.node_position(2, 1), c.expected_node2);
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(1), static_cast<float>(c.expected_ev));
        EXPECT_EQ(plasma_rad_temperature()(1), 0.0f);
        for (std::size_t m = 0; m < c.expected_partials.size(); ++m)
            EXPECT_FLOAT_EQ(plasma_material_density()(static_cast<std::int32_t>(m + 1), 1), c.expected_partials[m]);
        // The extent matches the two nodes, not the single zone.
        EXPECT_EQ(hydro_zone_module().mean_flux.extent(1), 2);
    }
}

TEST_F(UniformCell, RefusesUnitsThatAreNotWholeKnownWords) {
    struct Case {
        const char *temperature_unit, *density_unit, *areal_unit, *expected;
    };
    // Each row has one bad unit among valid ones, so the message must name the right quantity.
    // Near misses count as unknown: "MeV" contains "eV", and "mg/m^3" differs from the accepted
    // "Mg/m^3" only in case.
    const Case cases[] = {
        {"Kelvin", "g/cm^3", "g/cm^2", "Exception thrown in -setup_uniform_cell_plasma_props-:  Bad value for temperature units:  Kelvin"},
        {"MeV", "g/cm^3", "g/cm^2", "Exception thrown in -setup_uniform_cell_plasma_props-:  Bad value for temperature units:  MeV"},
        {"eV", "mg/m^3", "g/cm^2", "Exception thrown in -setup_uniform_cell_plasma_props-:  Bad value for density units:  mg/m^3"},
        {"eV", "g/cm^3", "km", "Exception thrown in -setup_uniform_cell_plasma_props-:  Bad value for areal density units:  km"},
        {"eV", "g/cm^3", "mm", "Exception thrown in -setup_uniform_cell_plasma_props-:  Bad value for areal density units:  mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        clear_error();
        setup_uniform_cell_plasma_props(1, 1, 1, c.temperature_unit, c.density_unit, c.areal_unit);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), c.expected);
    }
    clear_error();
    // The units are now valid ones, which leaves the data type as the reason for refusal.
    hydro_input_settings().grid.input_data_type = 1;
    setup_uniform_cell_plasma_props(1, 1, 1, "eV", "g/cm^3", "g/cm^2");
    EXPECT_EQ(message(), "Exception thrown in -setup_uniform_cell_plasma_props-:  invalid value for input_data_type");
}

TEST_F(UniformCell, PhaseRaisesColdCellToLowestTemperatureWithWarning) {
    didevod::test::RecordingCallbacks posts;
    setup_uniform_cell_plasma_props(116.06, 1, 1, "K", "g/cm^3", "g/cm^2");
    ASSERT_FALSE(engine_error_state.error_flag);
    // Builds the zone itself, so the test makes no separate grid call. 116.06 K is 0.01 eV, below
    // the 0.1 eV minimum, and both temperatures are raised to it.
    setup_mesh_n_thermo_props();
    const std::string warning =
        "WARNING: electron and ion temperature range of  1.000E-02 eV to  1.000E-02 eV is outside allowed "
        "range of  1.000E-01 eV to  1.000E+05 eV.  Zones with temperatures outside allowed range have had "
        "their temperatures set to the extremes of the allowed range.  Check workspace for correct "
        "temperature units.";
    // A warning sets a code and a message but leaves the flag down, so code that tests only the
    // flag carries on.
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 3);
    EXPECT_EQ(message(), warning);
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(1), 0.1f);
    EXPECT_FLOAT_EQ(plasma_ion_temperature()(1), 0.1f);
    EXPECT_NE(output.find(warning), std::string::npos);
    EXPECT_EQ(output.find("Successfully Read"), std::string::npos) << "the cell reads no file";
    const auto recorded = posts.posts();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].event_type, 1100);
    EXPECT_EQ(recorded[0].kind_or_code, 31);
    EXPECT_EQ(recorded[0].text, warning);
}

}  // namespace

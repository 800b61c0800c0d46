/*
 * Loads small LSP-2 text files and checks what arrives in the global grid, plasma, zone and time
 * data. A test either compares loaded values with the numbers in a fixture file, or replaces one
 * line of that file through variant() and compares the refusal word for word. Results and errors
 * both stay in global state, so a test that loads more than once clears the error record in
 * between. Line numbers count from 1, as they do in the refusal messages.
 */
#include "lsp_test_support.h"

#include "engine/hydro/lsp2_reader.h"
#include "engine/hydro/lsp_hot_electrons.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/particle_input.h"

#include <array>
#include <cmath>
#include <fstream>

namespace {

constexpr double electron_rest_energy = 511099.43201848;  // eV, as the format takes it

class HydroLsp2Reader : public particle_test {
protected:
    void SetUp() override {
        particle_test::SetUp();
        set_particle_run(6, lsp_fixture("single_v1.lsp2"), {proton_weight, carbon_weight});
    }
    // The status is dropped because the tests judge a load by the error record; the time of the
    // data set stays in the member for them to check.
    void load(std::int32_t index, const std::string& path) {
        std::int32_t status = 0;
        get_lsp2_hydro_data(path, index, status, time);
    }
    void expect_refusal(const std::string& path, const std::string& expected) { expect_refusal_of(1, path, expected); }
    // Clearing first makes sure that the error seen comes from this load and not from the case
    // before it. The comparison is exact, so rewording a message in the reader breaks these tests.
    void expect_refusal_of(std::int32_t index, const std::string& path, const std::string& expected) {
        clear_error();
        load(index, path);
        ASSERT_TRUE(engine_error_state.error_flag) << expected;
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), expected);
    }

    double time = 0.0;
};

TEST_F(HydroLsp2Reader, SingleDataSetsOfBothVersionsLoadAlike) {
    for (const char* name : {"single_v1.lsp2", "single_v2.lsp2"}) {
        SCOPED_TRACE(name);
        clear_error();
        std::array<double, 20> masses{};
        // The info query alone must already give the species, the grid size and the zone count;
        // the load that follows fills in the fields.
        get_lsp2_info(lsp_fixture(name), masses);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(module_lsp().lsp_num_species, 2);
        EXPECT_DOUBLE_EQ(masses[0], proton_weight);
        EXPECT_DOUBLE_EQ(masses[1], carbon_weight);
        EXPECT_EQ(module_lsp().lsp_grid_dims[0], 2);
        EXPECT_EQ(module_lsp().lsp_grid_dims[1], 2);
        EXPECT_EQ(plasma_num_zones(), 4);
        load(1, lsp_fixture(name));
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_DOUBLE_EQ(time, 1.0e-10);
        const auto& grid = hydro_grid_module();
        ASSERT_EQ(grid.num_nodes, 9);
        for (std::int32_t n = 1; n <= 9; ++n) {
            // Nodes run along axis 1 first, three to a row. Node 6 has (6 - 1) % 3 = 2 and (6 - 1)
            // / 3 = 1, which puts it at 0.01 and 0.005 cm.
            EXPECT_FLOAT_EQ(grid.node_position(n, 1), 0.005f * static_cast<float>((n - 1) % 3));
            EXPECT_FLOAT_EQ(grid.node_position(n, 2), 0.005f * static_cast<float>((n - 1) / 3));
        }
        // Zone 4 is the last of the 2 x 2 zones and touches nodes 5, 6, 8 and 9; its third corner
        // is the one farthest along both axes.
        EXPECT_EQ(grid.node_indices_for_element(3, 4), 9);
        for (std::int32_t z = 1; z <= 4; ++z) {
            SCOPED_TRACE(z);
            EXPECT_FLOAT_EQ(plasma_ion_temperature()(z), 90.0f + 10.0f * static_cast<float>(z));
            // Compared exactly, because the one temperature of a zone serves for both ions and
            // electrons.
            EXPECT_EQ(plasma_elec_temperature()(z), plasma_ion_temperature()(z));
            // The file gives number densities, and the loaded value is a mass density: 1e22 per
            // cm^3 times about 1.007 g/mol over Avogadro's number is about 0.0167 g/cm^3. The
            // second species grows with the zone number, so its tolerance grows too.
            EXPECT_NEAR(plasma_material_density()(1, z), 1e22 * proton_weight / avogadro, 1e-7);
            EXPECT_NEAR(plasma_material_density()(2, z), 1e21 * z * carbon_weight / avogadro, 1e-6 * z);
            EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, z), 1e17f * static_cast<float>(z));
            EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(2, z), 2e16f * static_cast<float>(z));
        }
    }
}

TEST_F(HydroLsp2Reader, BinBoundariesAreRelativisticMomentaHalfWayBetweenCentres) {
    load(1, lsp_fixture("single_v1.lsp2"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& zone = hydro_zone_module();
    // Two centres give three boundaries: 0.2 is the midpoint of 0.1 and 0.3, and 0.4 lies as far
    // above 0.3 as 0.2 lies below it.
    const double u[] = {0.0, 0.2, 0.4};  // gamma beta between and outside the centres 0.1, 0.3
    for (std::int32_t i = 1; i <= 3; ++i) {
        const double gamma = std::sqrt(1.0 + u[i - 1] * u[i - 1]);
        EXPECT_NEAR(zone.vel_elec_bin_bd(i), u[i - 1] / gamma, 1e-12);
        EXPECT_NEAR(zone.energy_elec_bin_bd(i), (gamma - 1.0) * electron_rest_energy, 1e-6);
    }
    // Plain numbers back up the formula above, so that a mistake shared by the test and the reader
    // would still show. For 0.4, gamma is sqrt(1.16) = 1.077033, which gives beta 0.4 / 1.077033 =
    // 0.371391 and an energy of 0.077033 rest energies.
    EXPECT_NEAR(zone.vel_elec_bin_bd(3), 0.371391, 1e-6);
    EXPECT_NEAR(zone.energy_elec_bin_bd(2), 10121.76, 0.01);
    EXPECT_NEAR(zone.energy_elec_bin_bd(3), 39371.50, 0.01);
}

TEST_F(HydroLsp2Reader, ConcatenatedFileGivesEachDataSetItsBlock) {
    const std::string path = lsp_fixture("concat.lsp2");
    load(2, path);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& times = hydro_times_module();
    // Both times are listed although only data set 2 is loaded. Its temperatures and hot densities
    // are twice those of data set 1, so reading the wrong block cannot pass.
    ASSERT_EQ(times.num_hydro_sim_times, 2);
    EXPECT_DOUBLE_EQ(times.hydro_sim_times(1), 1.0e-10);
    EXPECT_DOUBLE_EQ(times.hydro_sim_times(2), 2.0e-10);
    EXPECT_DOUBLE_EQ(time, 2.0e-10);
    for (std::int32_t z = 1; z <= 4; ++z) {
        EXPECT_FLOAT_EQ(plasma_ion_temperature()(z), 2.0f * (90.0f + 10.0f * static_cast<float>(z)));
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, z), 2e17f * static_cast<float>(z));
    }
}

// Each of these units would change the results if it were applied; the expected values are the
// ones a run with the fixture's default units gets.
TEST_F(HydroLsp2Reader, TakesNoUnitSettings) {
    auto& settings = hydro_input_settings();
    settings.distance_units = "m";
    settings.temperature_units = "K";
    settings.density_units = "kg/m^3";
    load(1, lsp_fixture("single_v1.lsp2"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_FLOAT_EQ(hydro_grid_module().node_position(2, 1), 0.005f);
    EXPECT_FLOAT_EQ(plasma_ion_temperature()(1), 100.0f);
    EXPECT_NEAR(plasma_material_density()(2, 1), 1e21 * carbon_weight / avogadro, 1e-6);
}

TEST_F(HydroLsp2Reader, RefusesWhatTheFormatDoesNotDescribe) {
    struct refusal {
        std::size_t line;
        std::vector<std::string> replacement;
        std::string expected;  // <path> stands for the file's path
    };
    const refusal cases[] = {
        {12, {"2"}, "Cannot handle data for cartesian or spherical geometry yet: <path>"},
        {12, {"0"}, "Cannot handle data for cartesian or spherical geometry yet: <path>"},
        {12, {"5"}, "File <path> has the wrong format"},
        {14, {"5 1 5 1"}, "Only one or fewer velocity groups in: <path>"},
        {14, {"5 2 5 2"}, "File <path> has the wrong format"},
        {14, {"3 1 5 2"}, "File <path> has the wrong format"},
        {14, {"5.5 1 5 2"}, "File <path> has the wrong format"},
        {10, {"3"}, "File <path> has the wrong format"},
        {6, {"20"}, "File <path> has the wrong format"},
        {2, {"3"}, "File <path> has the wrong format"},
        {1, {"Banana"}, "File has the wrong format <path>"},
        {41, {"100.0 oops 1.0E+21"}, "File <path> has the wrong format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " at line " + std::to_string(c.line));
        const std::string path = variant("single_v1.lsp2", c.line, c.replacement);
        std::string expected = c.expected;
        // Every expected text must contain the placeholder: find would otherwise return npos and
        // replace would throw. The 6 is the placeholder's length.
        expected.replace(expected.find("<path>"), 6, path);
        expect_refusal(path, expected);
    }
    const std::string missing = (directory.path() / "none.lsp2").string();
    expect_refusal(missing, "Cannot open file " + missing);
}

TEST_F(HydroLsp2Reader, RefusesHotElectronDensitiesOutsideTheirRangeNamingLineAndValue) {
    // The upper limit is the largest single-precision number, so 1e40 would become infinite when
    // stored as a float.
    const std::pair<std::string, std::string> cases[] = {{"1.0E+17 1.0E+40", "1e+40"}, {"-1.0E+22 0", "-1e+22"}};
    for (const auto& [replacement, value] : cases) {
        SCOPED_TRACE(replacement);
        const std::string path = variant("single_v1.lsp2", 68, {replacement});
        expect_refusal(path, "Hot-electron density outside 0 to 3.4028234663852886e+38 in LSP-2 file:  filepath:  " +
                                 path + ",  line 68:  " + value);
        // Without this the message left by the load would satisfy the check below, even if the
        // zone query reported nothing.
        clear_error();
        std::vector<double> values(2);
        get_lsp2_zone_hot_elec_dens(path, 1, 1, values);
        EXPECT_NE(message().find(",  line 68:  " + value), std::string::npos) << "the zone query: " << message();
    }
}

// A bin centre is a momentum per electron rest mass and speed of light:
// one above 1e4 (5.1 GeV) would round beta to 1 and make the bin energy
// infinite, a negative one is no magnitude. Zone values are bounded as in
// LSP files. Each is refused where it is read, naming the line.
TEST_F(HydroLsp2Reader, RefusesBinCentresAndZoneValuesOutsideTheirRangeNamingLineAndValue) {
    const std::string centre_range = "Hot-electron bin centre outside 0 to 10000";
    const std::string density_range = "Ion density outside 0 to 6.022e+29 cm^-3";
    struct value_case {
        std::size_t line;
        std::string replacement;
        std::string refusal;  // "" when the file loads
        std::string value;
    };
    const value_case cases[] = {
        {29, "2147483648", centre_range, "2147483648"},
        {28, "-0.1", centre_range, "-0.1"},
        {29, "10000", "", ""},
        {42, "110.0 1.0E+22 3.5E+38", density_range, "3.5e+38"},
        {42, "3.5E+38 1.0E+22 2.0E+21", "Temperature above 3.4028234663852886e+38", "3.5e+38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        const std::string path = variant("single_v1.lsp2", c.line, {c.replacement});
        if (c.refusal.empty()) {
            clear_error();
            load(1, path);
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            continue;
        }
        expect_refusal(path, c.refusal + " in LSP-2 file:  filepath:  " + path + ",  line " + std::to_string(c.line) +
                                 ":  " + c.value);
    }
}

// A NUL character is no separator of a text of numbers: a file that holds
// one is damaged there, and is refused naming the file and the line,
// wherever the reading would meet it.
TEST_F(HydroLsp2Reader, RefusesANulCharacterNamingTheFileAndTheLine) {
    using namespace std::string_literals;
    // The s suffix keeps the characters after the NUL, which a plain literal would lose on
    // conversion to a string. The second case is split in two literals because \0 followed
    // directly by 2 would be read as the single octal escape \02.
    const std::pair<std::size_t, std::string> cases[] = {
        {42, "110.0\0 1.0E+22 2.0E+21"s},
        {42, "110.0 1.0E+22\0" "2.0E+21"s},
        {8, "1.00728\0 12.011"s},
        {4, "100.0\0"s},
    };
    for (const auto& [line, replacement] : cases) {
        SCOPED_TRACE("line " + std::to_string(line));
        const std::string path = variant("single_v1.lsp2", line, {replacement});
        clear_error();
        std::array<double, 2> masses{};
        get_lsp2_info(path, masses);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(message(), "File " + path + " holds a NUL character at line " + std::to_string(line));
        expect_refusal(path, "File " + path + " holds a NUL character at line " + std::to_string(line));
    }
}

TEST_F(HydroLsp2Reader, RefusesABlockOfAnUnknownVersion) {
    // Block 2 of the concatenated file claims version 3.
    const std::string path = variant("concat.lsp2", 90, {"3"});
    load(1, path);
    ASSERT_FALSE(engine_error_state.error_flag) << "block 1 is read without block 2: " << message();
    expect_refusal_of(2, path, "File " + path + " has the wrong format");
}

TEST_F(HydroLsp2Reader, TruncatedFileFailsInsteadOfReadingGarbage) {
    auto lines = read_lines(lsp_fixture("concat.lsp2"));
    // Inside block 1, inside block 2's header and inside its last zone row.
    for (std::size_t keep : {std::size_t{60}, std::size_t{100}, lines.size() - 8}) {
        SCOPED_TRACE(keep);
        // Keeps the first lines only, under a name of its own for each cut. Data set 2 is
        // requested, so a cut inside block 1 also has to be noticed on the way to block 2.
        const std::string path = write_file("cut" + std::to_string(keep) + ".lsp2",
                                            std::vector<std::string>(lines.begin(), lines.begin() + keep));
        clear_error();
        load(2, path);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_NE(message().find(path), std::string::npos) << message();
    }
}

TEST_F(HydroLsp2Reader, ReadsLargeGridsWithGuardCells) {
    const auto path = directory.path() / "large.lsp2";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(path) << generated_lsp2_text(103, 53, 3, 1);
    load(1, path.string());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(module_lsp().lsp_grid_dims[0], 100);
    EXPECT_EQ(module_lsp().lsp_grid_dims[1], 50);
    EXPECT_EQ(plasma_num_zones(), 5000);
    EXPECT_EQ(hydro_grid_module().num_nodes, 101 * 51);
    EXPECT_FLOAT_EQ(hydro_grid_module().node_position(101 * 51, 2), 0.1f) << "50 cells of 20 um";
    // Three guard entries per axis leave 100 x 50 zones. With 100 zones to a row, zone 101 has
    // temperature 100 + 101 = 201, and bin 3 of zone 5000 holds 1e15 * 5000 * 3 = 1.5e19.
    EXPECT_FLOAT_EQ(plasma_ion_temperature()(101), 201.0f) << "zone 101 opens the second row";
    EXPECT_FLOAT_EQ(plasma_ion_temperature()(5000), 5100.0f);
    EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(3, 5000), 1.5e19f);
}

TEST_F(HydroLsp2Reader, RefusesMoreMaterialsThanSpecies) {
    // Replaces the two-material run of SetUp. The first two weights match the file's species, so
    // the count alone causes the refusal.
    set_particle_run(6, lsp_fixture("single_v1.lsp2"), {proton_weight, carbon_weight, 15.999});
    load(1, lsp_fixture("single_v1.lsp2"));
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(message(), "The run has 3 materials but file " + lsp_fixture("single_v1.lsp2") + " has 2 ion species");
}

TEST_F(HydroLsp2Reader, FewerMaterialsKeepTheLeadingSpecies) {
    set_particle_run(6, lsp_fixture("single_v1.lsp2"), {proton_weight});
    load(1, lsp_fixture("single_v1.lsp2"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // The density array follows the run's material count and not the file's species count; the
    // second species is left out.
    ASSERT_EQ(plasma_material_density().extent(1), 1);
    EXPECT_NEAR(plasma_material_density()(1, 4), 1e22 * proton_weight / avogadro, 1e-7);
}

// The bins of any data set, as a time-dependent step reads them for its
// lower data set.
TEST_F(HydroLsp2Reader, BinReadersServeEveryDataSet) {
    std::array<double, 20> masses{};
    // The info query goes first, as it sets the species count and grid size for the file. No full
    // load takes place, so the boundaries come from the bin reader alone.
    get_lsp2_info(lsp_fixture("concat.lsp2"), masses);
    get_lsp2_elec_bin_bd(lsp_fixture("concat.lsp2"), 2);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_NEAR(hydro_zone_module().energy_elec_bin_bd(3), 39371.50, 0.01);

    get_lsp_info(lsp_fixture("run.lsp"));
    get_lsp_elec_energy_bin_bd(lsp_fixture("run.lsp"), 2);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_DOUBLE_EQ(hydro_zone_module().energy_elec_bin_bd(3), 1000.0);
    // The error record was still clear after the previous call, so this message belongs to the
    // request for data set 3, which is past the end of the file.
    get_lsp_elec_energy_bin_bd(lsp_fixture("run.lsp"), 3);
    EXPECT_EQ(message(), "No data set 3 in file " + lsp_fixture("run.lsp"));
}

}  // namespace

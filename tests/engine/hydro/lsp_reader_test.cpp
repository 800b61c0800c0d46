#include "lsp_test_support.h"

#include "engine/hydro/hydro_text.h"
#include "engine/hydro/lsp_hot_electrons.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/particle_input.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/runtime/error_messages.h"

#include <cmath>
#include <vector>

namespace {

class HydroLspReader : public particle_test {
protected:
    // Leaves the error state for the caller to check, since many tests expect the load to fail.
    // The data set's time goes to the member below, in seconds.
    void load(std::int32_t index, const std::string& path) {
        std::int32_t status = 0;
        get_lsp_hydro_data(path, index, status, time);
    }
    void load(std::int32_t index) { load(index, hydro_input_settings().datafile_name); }

    double time = 0.0;
};

// The same values must come out with LF and with CRLF line ends, so a carriage return may not end
// up inside the last number of a line.
TEST_F(HydroLspReader, ReadsHeaderAndTimesWithEitherLineEnd) {
    for (const char* name : {"run.lsp", "run_crlf.lsp"}) {
        SCOPED_TRACE(name);
        clear_error();
        get_lsp_info(lsp_fixture(name));
        get_lsp_dataset_times(lsp_fixture(name));
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        const auto& lsp = module_lsp();
        EXPECT_EQ(lsp.lsp_num_species, 3);
        // The kinds follow the order of the species lines: 0 for the ion, 1 for the thermal
        // electron, 2 for the hot electron.
        EXPECT_EQ(std::vector<std::int32_t>(lsp.lsp_species_kind.begin(), lsp.lsp_species_kind.end()),
                  (std::vector<std::int32_t>{0, 1, 2}));
        // The middle axis has a single cell, so the 2 x 1 x 2 grid counts as two-dimensional with
        // 4 zones.
        EXPECT_EQ(lsp.lsp_grid_dims, (std::array<std::int32_t, 3>{2, 1, 2}));
        EXPECT_EQ(plasma_num_zones(), 4);
        EXPECT_EQ(lsp.lsp_num_energy_bins, 2);
        EXPECT_EQ(hydro_grid_module().num_dimensions, 2);
        const auto& times = hydro_times_module();
        ASSERT_EQ(times.num_hydro_sim_times, 2);
        // The file lists its times in nanoseconds and the module keeps seconds: 1.5 becomes
        // 1.5e-9.
        EXPECT_DOUBLE_EQ(times.hydro_sim_times(1), 1.5e-9);
        EXPECT_DOUBLE_EQ(times.hydro_sim_times(2), 3.0e-9);
    }
}

TEST_F(HydroLspReader, LoadsGridZonesAndHotElectronsOfTheFirstDataSet) {
    // The run input keeps the path blank-padded to its 320-character field.
    load(1, padded_text(lsp_fixture("run.lsp"), 320));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_DOUBLE_EQ(time, 1.5e-9);
    const auto& grid = hydro_grid_module();
    ASSERT_EQ(grid.num_nodes, 9);
    // Nodes are numbered along the first axis, then row by row, 3 to a row. Node 6 is at ((6 - 1)
    // % 3, (6 - 1) / 3) = (2, 1), which is 0.2 by 0.1 cm.
    for (std::int32_t n = 1; n <= 9; ++n) {
        EXPECT_FLOAT_EQ(grid.node_position(n, 1), 0.1f * static_cast<float>((n - 1) % 3));
        EXPECT_FLOAT_EQ(grid.node_position(n, 2), 0.1f * static_cast<float>((n - 1) / 3));
    }
    // The corners go round the cell rather than row by row. Zone 4 starts at node 5, goes on to 6,
    // up to 9 and back to 8.
    const auto nodes_of = [&](std::int32_t z) {
        return std::vector<std::int32_t>{grid.node_indices_for_element(1, z), grid.node_indices_for_element(2, z),
                                         grid.node_indices_for_element(3, z), grid.node_indices_for_element(4, z)};
    };
    EXPECT_EQ(nodes_of(1), (std::vector<std::int32_t>{1, 2, 5, 4}));
    EXPECT_EQ(nodes_of(4), (std::vector<std::int32_t>{5, 6, 9, 8}));
    for (std::int32_t z = 1; z <= 4; ++z) {
        SCOPED_TRACE(z);
        const double number_density = 1e21 * z;  // carbon ions per cm^3
        // The file gives ions per cm^3, and the reader turns them into g/cm^3 with the atomic
        // weight of the run. In zone 1, 1e21 ions give 0.0199452; the tolerance is one millionth
        // of the expected value.
        EXPECT_NEAR(plasma_material_density()(1, z), number_density * carbon_weight / avogadro, z * 0.0199452e-6);
        EXPECT_FLOAT_EQ(plasma_ion_temperature()(z), 150.0f + 10.0f * static_cast<float>(z - 1));
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), 200.0f + 10.0f * static_cast<float>(z - 1));
        // The radiation temperature is expected to equal the electron one bit for bit, and the
        // electron density to stay zero after the load.
        EXPECT_EQ(plasma_rad_temperature()(z), plasma_elec_temperature()(z));
        EXPECT_EQ(plasma_elec_density()(z), 0.0f);
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, z), 1e18f);
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(2, z), 5e17f);
    }
    // Model 3 goes with hot electrons loaded from the file; the test that switches them off
    // expects 0.
    EXPECT_EQ(plasma_hot_elec_model(), 3);
    EXPECT_EQ(hydro_zone_module().num_energy_bins, 2);
}

TEST_F(HydroLspReader, BinVelocitiesAreThoseOfElectronsOfTheBinEnergies) {
    load(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // v = sqrt(2 E / m_e), E in erg (1 eV = 1.602177e-12 erg), m_e = 9.109384e-28 g.
    const auto& zone = hydro_zone_module();
    const double energies[] = {0.0, 100.0, 1000.0};
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(zone.energy_elec_bin_bd(i), energies[i - 1]);
        const double speed = std::sqrt(2.0 * energies[i - 1] * 1.602177e-12 / 9.109384e-28);
        // The relative margin of 1e-4 leaves room for slightly different constants; the added 1e-9
        // keeps it above zero for the first boundary, whose speed is 0. At 100 eV the speed is
        // about 5.93e8 cm/s.
        EXPECT_NEAR(zone.vel_elec_bin_bd(i), speed, 1e-4 * speed + 1e-9);
    }
}

TEST_F(HydroLspReader, SecondDataSetHasItsOwnTimeAndValues) {
    load(2);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_DOUBLE_EQ(time, 3.0e-9);
    for (std::int32_t z = 1; z <= 4; ++z) {
        // Data set 2 has twice the ion density of data set 1, so zone 3 expects 2 x 3 x 0.0199452
        // = 0.119671 g/cm^3.
        EXPECT_NEAR(plasma_material_density()(1, z), 2 * z * 0.0199452, 2 * z * 0.0199452e-6);
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), 2.0f * (200.0f + 10.0f * static_cast<float>(z - 1)));
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, z), 2e18f);
    }
}

TEST_F(HydroLspReader, WithoutHotElectronsSaysSoOnceAndSwitchesThemOff) {
    // Has to be set before the load, which reads the switch and then reports that the hot
    // electrons are ignored.
    hydro_zone_module().include_hot_electrons = false;
    load(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(plasma_hot_elec_model(), 0);
    const std::string notice = " Non-thermal electrons are ignored.\n";
    const auto first = output.find(notice);
    ASSERT_NE(first, std::string::npos) << output;
    // Searches again from one character past the first hit, so a notice printed twice fails the
    // test.
    EXPECT_EQ(output.find(notice, first + 1), std::string::npos) << output;
}

TEST_F(HydroLspReader, AppliesTheRunsUnitSettings) {
    // Zone 1 written with 11606 (kelvin) or 2 (keV) as both temperatures.
    struct unit_case {
        const char* distance;
        const char* temperature;
        const char* density;
        float temperature_written, position_of_node_2, temperature_read, density_factor;
    };
    // The results are in cm, eV and g/cm^3: 0.1 m is 10 cm, 11606 K is 1 eV, 2 keV is 2000 eV and
    // 1 kg/m^3 is 0.001 g/cm^3. The density factor applies to the mass density worked out from the
    // ion count.
    const unit_case cases[] = {
        {"m", "eV", "g/cm^3", 150.0f, 10.0f, 150.0f, 1.0f},
        {"cm", "K", "g/cm^3", 11606.0f, 0.1f, 1.0f, 1.0f},
        {"cm", "keV", "kg/m^3", 2.0f, 0.1f, 2000.0f, 0.001f},
        {"cm", "KeV", "Mg/m^3", 2.0f, 0.1f, 2000.0f, 1.0f},  // kilo-electronvolts, not kelvin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.distance) + " " + c.temperature + " " + c.density);
        clear_error();
        auto& settings = hydro_input_settings();
        settings.distance_units = c.distance;
        settings.temperature_units = c.temperature;
        settings.density_units = c.density;
        const std::string t = std::to_string(c.temperature_written);
        load(1, variant("run.lsp", 23, {"1.0E+21 " + t, "1.0E+22 " + t}));
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_FLOAT_EQ(hydro_grid_module().node_position(2, 1), c.position_of_node_2);
        for (auto* array : {&plasma_elec_temperature(), &plasma_ion_temperature(), &plasma_rad_temperature()})
            EXPECT_FLOAT_EQ((*array)(1), c.temperature_read);
        EXPECT_NEAR(plasma_material_density()(1, 1), 0.0199452 * c.density_factor, 0.0199452e-6 * c.density_factor);
    }
}

TEST_F(HydroLspReader, RefusesUnknownUnitsWithTheirValue) {
    // Holds a pointer to the settings member to spoil, so that one loop can test all three kinds
    // of unit.
    struct refusal {
        std::string hydro_input_settings_type::*setting;
        const char* value;
        const char* detail;
        const char* output_line;
    };
    const refusal cases[] = {
        {&hydro_input_settings_type::distance_units, "ft", "Bad value for distance units:  ft",
         " io_status, distance units =    ft"},
        {&hydro_input_settings_type::distance_units, "mm", "Bad value for distance units:  mm",
         " io_status, distance units =    mm"},
        {&hydro_input_settings_type::temperature_units, "F", "Bad value for temperature units:  F",
         " io_status, temperature units =    F"},
        {&hydro_input_settings_type::density_units, "g/l", "Bad value for density units:  g/l",
         " io_status, mass density units =    g/l"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        clear_error();
        output.clear();
        // Sets the run up anew before the bad unit goes in; a unit left over from the case before
        // could be refused first and give the wrong message.
        set_particle_run(5, lsp_fixture("run.lsp"), {carbon_weight});
        hydro_input_settings().*c.setting = c.value;
        load(1);
        ASSERT_TRUE(engine_error_state.error_flag);
        // A refused unit carries error code 1, unlike a refused file, which carries 9999. The
        // message also has its own prefix with a leading blank.
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), std::string(" Exception thrown in -get_lsp_hydro_data-:  ") + c.detail);
        EXPECT_NE(output.find("\nException reported in -get_lsp_hydro_data-: \n" + std::string(c.output_line)),
                  std::string::npos)
            << output;
    }
}

TEST_F(HydroLspReader, RefusesMalformedFilesNamingThem) {
    struct refusal {
        std::size_t line;
        std::vector<std::string> replacement;
        std::string expected;  // <path> stands for the file's path
    };
    const refusal cases[] = {
        {1, {" 2"}, "File <path> has the wrong format"},
        {1, {"xx"}, "File <path> has the wrong format"},
        {15, {"40 30 20"}, "Bad zone number in <path>"},
        {15, {"2 0 2"}, "File <path> has the wrong format"},
        {10, {"21"}, "File <path> has the wrong format"},
        {20, {"0"}, "File <path> has the wrong format"},
        {31, {"3.0E+21 oops"}, "Bad data in file <path> at zone    3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " at line " + std::to_string(c.line));
        clear_error();
        const std::string path = variant("run.lsp", c.line, c.replacement);
        load(1, path);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        std::string expected = c.expected;
        // The 6 is the length of "<path>". Each expected text contains it once, so find cannot
        // come back empty.
        expected.replace(expected.find("<path>"), 6, path);
        EXPECT_EQ(message(), expected);
        EXPECT_NE(output.find("\nException reported in -get_lsp_hydro_data-\n"), std::string::npos);
    }
}

// A hot-electron density is a count per cm^3 kept in single precision: a
// negative one, or one beyond what single precision holds, is refused where
// it is read, by the loader and by the set-up application's zone query
// alike, naming the file's line and value.
TEST_F(HydroLspReader, RefusesHotElectronDensitiesOutsideTheirRangeNamingLineAndValue) {
    struct density_case {
        std::size_t line;
        std::string replacement;
        std::string value;  // as the message shows it; "" when the file loads
    };
    const density_case cases[] = {
        {29, "1.0E+18 1.0E+40", "1e+40"},
        {33, "-1.0E+22 5.0E+17", "-1e+22"},
        {25, "3.5E+38 0", "3.5e+38"},
        {25, "3.4E+38 0", ""},
        {25, "0 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        clear_error();
        const std::string path = variant("run.lsp", c.line, {c.replacement});
        load(1, path);
        if (c.value.empty()) {
            ASSERT_FALSE(engine_error_state.error_flag) << message();
            continue;
        }
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        const std::string expected = "Hot-electron density outside 0 to 3.4028234663852886e+38 in LSP file:  filepath:  " +
                                     path + ",  line " + std::to_string(c.line) + ":  " + c.value;
        EXPECT_EQ(message(), expected);
        // The load's error has to go first, or the zone query below would seem to give the
        // expected message even if it reported nothing.
        clear_error();
        std::vector<double> values(2);
        const std::int32_t zone = (static_cast<std::int32_t>(c.line) - 22) / 4;  // from 0
        get_lsp_zone_hot_elec_dens(path, 1, zone, values);
        EXPECT_EQ(message(), expected) << "the zone query";
    }
}

// An ion density per cm^3 beyond the largest mass density even of hydrogen,
// a negative one, or a temperature beyond single precision is refused where
// it is read, naming the file's line and value.
TEST_F(HydroLspReader, RefusesZoneDensitiesAndTemperaturesOutsideTheirRangeNamingLineAndValue) {
    // The ion limit is a million times Avogadro's number: 6.022e29 ions of weight 1 make up 1e6
    // g/cm^3.
    const std::string density_range = "Ion density outside 0 to 6.022e+29 cm^-3";
    const std::string temperature_range = "Temperature above 3.4028234663852886e+38";
    struct zone_case {
        std::size_t line;
        std::string replacement;
        std::string refusal;  // "" when the file loads
        std::string value;
    };
    const zone_case cases[] = {
        {27, "3.5E+38 160.0", density_range, "3.5e+38"},
        {27, "-1.0E+21 160.0", density_range, "-1e+21"},
        {27, "2.0E+21 1.0E+39", temperature_range, "1e+39"},
        {28, "1.0E+22 3.5E+38", temperature_range, "3.5e+38"},
        {27, "6.0E+29 160.0", "", ""},
        {28, "1.0E+22 -3.5E+38", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        clear_error();
        const std::string path = variant("run.lsp", c.line, {c.replacement});
        load(1, path);
        if (c.refusal.empty()) {
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            continue;
        }
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), c.refusal + " in LSP file:  filepath:  " + path + ",  line " + std::to_string(c.line) +
                                 ":  " + c.value);
    }
}

TEST_F(HydroLspReader, AFileWhoseTimeListCannotBeReadIsNotLoadedEither) {
    // A byte-order mark inside the value of "Time 2:": the first data set
    // would load by itself, but the file's times cannot be listed.
    const std::string path = variant("run.lsp", 5, {"Time 2:      \xEF\xBB\xBF" "3.000000"});
    get_lsp_dataset_times(path);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "File " + path + " has the wrong format");
    clear_error();
    // The loader has to fail with the same message as the time list, even though it is asked for
    // data set 1 and the damaged time belongs to data set 2.
    load(1, path);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "File " + path + " has the wrong format");
}

TEST_F(HydroLspReader, RefusesMissingAndTruncatedFiles) {
    const std::string missing = (directory.path() / "none.lsp").string();
    // The path is padded with blanks to 320 characters, yet the message must show it without them.
    load(1, padded_text(missing, 320));
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(message(), "Cannot open file " + missing);

    // Cut inside zone 3 of data set 1: after its ion line.
    auto lines = read_lines(lsp_fixture("run.lsp"));
    // Thirty lines end with the line "zone 3", as zone heads stand at 22, 26 and 30. The header is
    // complete, so get_lsp_info succeeds and the zone data run out in get_lsp_temp_dens.
    lines.resize(30);
    const std::string cut = write_file("cut.lsp", lines);
    clear_error();
    get_lsp_info(cut);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    get_lsp_temp_dens(cut, 1);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(message(), "Bad data in file " + cut + " at zone    3");
}

// With one cell along the first axis, the plane is made of axes 2 and 3: 40 by 30 cells, hence 41
// x 31 = 1271 nodes and 1200 zones. The file still has the fixture's four zones per data set, so
// the test calls just the header, connectivity and grid steps and reads no zone values.
TEST_F(HydroLspReader, ColumnGridUsesTheFilesSecondAxisFirst) {
    std::string axis2 = "0.0", axis3 = "0.0";
    for (int i = 1; i <= 40; ++i) axis2 += " " + std::to_string(0.01 * i);
    for (int j = 1; j <= 30; ++j) axis3 += " " + std::to_string(0.02 * j);
    const std::string path = variant("run.lsp", 15, {"1 40 30", "0.0 7.0", axis2, axis3});
    get_lsp_info(path);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(plasma_num_zones(), 1200);
    // Takes no path: it works from the dimensions get_lsp_info stored, and so has to come after
    // it.
    get_lsp_connectivity();
    get_lsp_grid(path, 1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& grid = hydro_grid_module();
    ASSERT_EQ(grid.num_nodes, 41 * 31);
    EXPECT_FLOAT_EQ(grid.node_position(41, 1), 0.4f) << "row of 41 points along axis 2";
    EXPECT_FLOAT_EQ(grid.node_position(42, 2), 0.02f);
    EXPECT_FLOAT_EQ(grid.node_position(41 * 31, 2), 0.6f);
    // Row 2 starts at node 42, so cell 41 has the corners 42, 43, 84 and 83, and the third of them
    // is 42 + 41 + 1 = 84.
    EXPECT_EQ(grid.node_indices_for_element(3, 41), 84) << "zone 41 is cell 1 of row 2";
}

TEST_F(HydroLspReader, CombinesSpeciesByKind) {
    // Zone 1 of data set 1 rewritten with a second ion and a second hot
    // species; the species table grows accordingly.
    const auto base = read_lines(lsp_fixture("run.lsp"));
    struct species_case {
        const char* name;
        std::string species_line;
        std::string zone_line;
        std::int32_t materials;
        float ion_temperature, hot_bin1;
    };
    // A second ion adds a material, and the ion temperature becomes 400, not the density-weighted
    // mean of 150 and 400, which would be about 233. Hot species add up bin by bin: 1e18 + 3e18 =
    // 4e18.
    const species_case cases[] = {
        {"second ion", "   36423.6000  8 0", "5.0E+20 400.0", 2, 400.0f, 1e18f},
        {"second hot", "       1.0000 -1 0", "3.0E+18 1.0E+17", 1, 150.0f, 4e18f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_error();
        // Keeps the 37 lines that run to the end of data set 1. Index 9 is the species count and
        // index 13 the place after the third species line.
        std::vector<std::string> lines(base.begin(), base.begin() + 37);
        lines[9] = " 4";
        lines.insert(lines.begin() + 13, c.species_line);
        // The added species line moves zone 1's head to index 22. Each zone then has a head and
        // four species lines, so the step is 5 and the new line goes in last, at head + 4. For
        // zone 4 that is index 41, the end of the vector.
        for (std::size_t zone_head = 22; zone_head < lines.size(); zone_head += 5)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(zone_head) + 4, c.zone_line);
        set_particle_run(5, write_file(std::string(c.name) + ".lsp", lines),
                         c.materials == 2 ? std::initializer_list<double>{carbon_weight, 15.999}
                                          : std::initializer_list<double>{carbon_weight});
        get_lsp_info(hydro_input_settings().datafile_name);
        // The header lines still list two times, but the file was cut to one data set, so the
        // count is set by hand.
        hydro_times_module().num_hydro_sim_times = 1;
        get_lsp_temp_dens(hydro_input_settings().datafile_name, 1);
        get_lsp_hot_elec_dens(hydro_input_settings().datafile_name, 1);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_FLOAT_EQ(plasma_ion_temperature()(1), c.ion_temperature);
        EXPECT_FLOAT_EQ(hydro_zone_module().hot_elec_density(1, 1), c.hot_bin1);
        EXPECT_EQ(plasma_material_density().extent(1), c.materials);
    }
}

// Two hot species whose densities of a bin add up beyond single precision:
// the sum is refused, named by the line of the second.
TEST_F(HydroLspReader, RefusesHotSpeciesWhoseSumLeavesTheRange) {
    // Builds a file with one data set and a second hot species. Each of zone 1's two densities
    // fits single precision, but 3e38 + 1e38 does not; the other zones get zeros so that nothing
    // else can be refused.
    auto lines = read_lines(lsp_fixture("run.lsp"));
    lines.resize(37);
    lines[9] = " 4";
    lines.insert(lines.begin() + 13, "       1.0000 -1 0");
    lines[25] = "3.0E+38 0";  // zone 1's first hot species
    lines.insert(lines.begin() + 26, "1.0E+38 0");
    // Zone 1 already has its extra line, so the loop starts at zone 2, whose head is now at index
    // 27.
    for (std::size_t zone_head = 27; zone_head < lines.size(); zone_head += 5)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(zone_head) + 4, "0 0");
    const std::string path = write_file("two_hot.lsp", lines);
    set_particle_run(5, path, {carbon_weight});
    get_lsp_info(path);
    hydro_times_module().num_hydro_sim_times = 1;
    get_lsp_hot_elec_dens(path, 1);
    ASSERT_TRUE(engine_error_state.error_flag);
    // The first density is kept in single precision before the second adds.
    EXPECT_EQ(message(), "Hot-electron density of the species together outside 0 to 3.4028234663852886e+38 in LSP "
                         "file:  filepath:  " + path + ",  line 27:  " + shortest_number_text(double{3.0e38f} + 1.0e38));
}

TEST_F(HydroLspReader, AllThermalSpeciesGiveNoHotElectrons) {
    const std::string path = variant("run.lsp", 13, {"       1.0000 -1 1"});
    load(1, path);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    for (float density : hydro_zone_module().hot_elec_density) EXPECT_EQ(density, 0.0f);
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(4), 5e17f) << "the last group is now a thermal electron's";
}

TEST_F(HydroLspReader, RefusesMoreMaterialsThanIonSpecies) {
    // Two atomic weights mean two materials, but the fixture has a single ion species to fill
    // them.
    set_particle_run(5, lsp_fixture("run.lsp"), {carbon_weight, 1.008});
    load(1);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(message(), "The run has 2 materials but file " + lsp_fixture("run.lsp") + " has 1 ion species");
}

TEST_F(HydroLspReader, ParticleTemperaturesBelowOneElectronVoltAreRaisedQuietly) {
    const std::string path = variant("run.lsp", 23, {"1.0E+21 0.5", "1.0E+22 0.5"});
    // No load call comes first: setup_mesh_n_thermo_props reads the data set itself from the file
    // named in the settings, for time index 1.
    hydro_input_settings().datafile_name = path;
    current_time_index = 1;
    setup_mesh_n_thermo_props();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // Zone 1 was written with 0.5 eV for ions and electrons; both must come out as exactly 1 eV,
    // with neither error code 3 nor a warning in the output.
    EXPECT_EQ(plasma_elec_temperature()(1), 1.0f);
    EXPECT_EQ(plasma_ion_temperature()(1), 1.0f);
    EXPECT_NE(engine_error_state.error_code, 3) << "no temperature warning";
    EXPECT_EQ(output.find("WARNING"), std::string::npos);
}

}  // namespace

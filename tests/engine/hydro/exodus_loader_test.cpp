/*
 * Checks that loading an EXODUS-II file fills the engine's mesh, plasma arrays and data set times,
 * and that bad input ends in an exact message. Tests edit the shared input settings, call a loader
 * or a single reader function, then inspect global state: the grid, the plasma arrays, the error
 * state and the captured output. Because that state outlives a call, loops clear the error before
 * the next case, and tests of running counters compare with a value taken beforehand. A refusal
 * sets error_flag with code 1, while a density warning leaves the flag clear and sets code 3.
 */
#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_text.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

class ExodusLoad : public HydroTest {
protected:
    // Passes the current input settings to the loader field by field, so a test changes only the
    // settings it cares about and then calls this. Errors are not checked here; each caller
    // inspects engine_error_state itself.
    double load(std::int32_t time_index) {
        auto& s = hydro_input_settings();
        // A start value that is no expected data set time, so a load that never sets the time
        // cannot pass for one that read it.
        double time = -5.0;
        get_exodus_hydro_data(s.datafile_name, time_index, s.node_position_read_mode,
                              s.density_lookup_mode, s.kw_coord, s.kw_displ, s.kw_elec_temperature,
                              s.kw_ion_temperature, s.kw_rad_temperature, s.kw_total_density,
                              s.kw_volume_fraction, time);
        return time;
    }
    // The SI slab: one material read directly from "rho", no ion or radiation names.
    void use_si_slab(const char* temperature, const char* distance, const char* density) {
        auto& s = hydro_input_settings();
        s.datafile_name = hydro_fixture("planar_si");
        s.kw_coord = {"x", "", ""};
        // A blank name makes the loader copy the electron temperature, so the slab's ion and
        // radiation arrays must follow whatever unit conversion the electrons get.
        s.kw_ion_temperature = "";
        s.kw_rad_temperature = "";
        s.kw_total_density = "";
        // With this mode and no total density name, each material name is itself the element
        // variable holding that material's partial density. Hence the single material is called
        // "rho".
        s.density_lookup_mode = 0;
        set_material_names({"rho"});
        s.temperature_units = temperature;
        s.distance_units = distance;
        s.density_units = density;
    }
};

TEST_F(ExodusLoad, LoadsTwoBlockMeshAtSecondDataSet) {
    const double time = load(2);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // A density mismatch leaves error_flag clear, so the assertion above would miss it; only the
    // code tells a warned load from a quiet one.
    EXPECT_NE(engine_error_state.error_code, 3) << "no density warning expected";
    // The expected time goes through float first: 1.0e-9f widened to double differs from the
    // double 1.0e-9 by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(time, static_cast<double>(1.0e-9f));
    const auto& grid = hydro_grid_module();
    EXPECT_EQ(plasma_num_zones(), 3);
    EXPECT_EQ(grid.num_nodes, 6);
    EXPECT_EQ(grid.num_blocks, 2);
    EXPECT_EQ(grid.max_nodes_per_element, 4);
    EXPECT_EQ(grid.num_nodes_for_element(2), 3);
    const std::vector<std::int32_t> zone2{grid.node_indices_for_element(1, 2), grid.node_indices_for_element(2, 2),
                                          grid.node_indices_for_element(3, 2), grid.node_indices_for_element(4, 2)};
    // Zone 2 is a triangle in a table four nodes wide, the width of the largest element, so its
    // unused fourth slot holds -1. Code walking a zone's nodes must stop at num_nodes_for_element.
    EXPECT_EQ(zone2, (std::vector<std::int32_t>{2, 3, 6, -1}));
    const float electrons[] = {110, 210, 310}, ions[] = {55, 65, 75};
    for (std::int32_t z = 1; z <= 3; ++z) {
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), electrons[z - 1]);
        EXPECT_FLOAT_EQ(plasma_ion_temperature()(z), ions[z - 1]);
        EXPECT_FLOAT_EQ(plasma_rad_temperature()(z), electrons[z - 1]) << "blank name copies electrons";
        // The two materials add up to 0.025 + 0.075 = 0.1 in every zone, split one to three.
        EXPECT_FLOAT_EQ(plasma_material_density()(1, z), 0.025f);
        EXPECT_FLOAT_EQ(plasma_material_density()(2, z), 0.075f);
        EXPECT_EQ(plasma_elec_density()(z), 0.0f);
    }
    EXPECT_FLOAT_EQ(grid.node_position(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(grid.node_position(6, 2), 1.0f);
}

TEST_F(ExodusLoad, ConvertsFileUnitsToEngineUnitsOnce) {
    struct Case {
        const char* temperature;
        const char* distance;
        const char* density;
        float electron_ev;
        float node2_cm;
        float density_g_cc;
    };
    // The "eV cm g/cm^3" row shows the values unconverted: 11606, 0.01 and 1000. From these, 11606
    // K becomes 1 eV, 0.01 m becomes 1 cm and 1000 kg/m^3 becomes 1 g/cm^3, while keV multiplies
    // by 1000 and Mg/m^3 equals g/cm^3. The last row shows that other capitals are accepted for
    // these units. A factor applied twice would miss these numbers.
    const Case cases[] = {
        {"K", "m", "kg/m^3", 1.0f, 1.0f, 1.0f},
        {"eV", "cm", "g/cm^3", 11606.0f, 0.01f, 1000.0f},
        {"keV", "cm", "Mg/m^3", 11606000.0f, 0.01f, 1000.0f},
        {"KeV", "M", "KG/M^3", 11606000.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.temperature) + " " + c.distance + " " + c.density);
        clear_error();
        use_si_slab(c.temperature, c.distance, c.density);
        load(1);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        // All three temperatures are compared because two are copies: a copy taken before the
        // conversion, or converted again after it, would differ from the electrons.
        for (auto* t : {&plasma_elec_temperature(), &plasma_ion_temperature(), &plasma_rad_temperature()})
            EXPECT_FLOAT_EQ((*t)(2), c.electron_ev);
        EXPECT_FLOAT_EQ(hydro_grid_module().node_position(2, 1), c.node2_cm);
        EXPECT_FLOAT_EQ(plasma_material_density()(1, 2), c.density_g_cc);
    }
}

TEST_F(ExodusLoad, RefusesUnknownUnitsByWholeWord) {
    struct Case {
        const char* temperature;
        const char* distance;
        const char* density;
        const char* expected;
    };
    // Each refused word resembles an accepted one: "mm" and "km" end in "m", "MeV" ends in "eV",
    // "Kelvin" begins with "K". Matching by prefix or suffix would let them through with a wrong
    // scale. "mg/m^3" differs from the accepted "Mg/m^3" only in its capital, so case does matter
    // for that pair.
    const Case cases[] = {
        {"eV", "mm", "g/cm^3", "Exception thrown in -get_exodus_hydro_data-:  Bad value for distance units:  mm"},
        {"eV", "km", "g/cm^3", "Exception thrown in -get_exodus_hydro_data-:  Bad value for distance units:  km"},
        {"MeV", "cm", "g/cm^3", "Exception thrown in -get_exodus_hydro_data-:  Bad value for temperature units:  MeV"},
        {"Kelvin", "cm", "g/cm^3", "Exception thrown in -get_exodus_hydro_data-:  Bad value for temperature units:  Kelvin"},
        {"eV", "cm", "mg/m^3", "Exception thrown in -get_exodus_hydro_data-:  Bad value for density units:  mg/m^3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        clear_error();
        use_si_slab(c.temperature, c.distance, c.density);
        load(1);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), std::string(" ") + c.expected);
    }
    // Looks for the unit of the last case, whose load has just run; reordering the table means
    // changing this text too.
    EXPECT_NE(output.find(" io_status, mass density units =    mg/m^3"), std::string::npos) << output;
}

TEST_F(ExodusLoad, ReportsCoordinateNameThatMatchesNothing) {
    // The mesh's own coordinate names are "r" and "z", so only the first name fails and the
    // message must say dimension(1).
    hydro_input_settings().kw_coord = {"x", "z", ""};
    load(2);
    const std::string expected =
        "Bad value for keyword used to specify original node positions for dimension(1):   Keyword =  x"
        "   [Exception thrown in -get_hydro_grid-]";
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), expected);
    EXPECT_NE(output.find(expected), std::string::npos);
    EXPECT_NE(output.find("Exception reported in -get_exodus_hydro_data-"), std::string::npos);
}

TEST_F(ExodusLoad, ReadsAbsoluteNodalPositions) {
    hydro_input_settings().node_position_read_mode = 2;
    load(3);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // Nodes 4 to 6 repeat the radii of nodes 1 to 3, since the mesh is two rows of three nodes.
    const float r[] = {0, 2, 4, 0, 2, 4};
    for (std::int32_t n = 1; n <= 6; ++n) EXPECT_FLOAT_EQ(hydro_grid_module().node_position(n, 1), r[n - 1]);
}

TEST_F(ExodusLoad, RefusesBlankElectronTemperatureName) {
    hydro_input_settings().kw_elec_temperature = "";
    load(2);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), " Exception thrown in -get_exodus_hydro_data-:  Temperature name is wrong.");
}

TEST_F(ExodusLoad, RefusesDataSetIndexOutsideTheFile) {
    // The nearest index on either side of the valid range 1..3, which catches an off-by-one at
    // both ends.
    for (std::int32_t t : {0, 4}) {
        clear_error();
        load(t);
        EXPECT_TRUE(engine_error_state.error_flag) << t;
        EXPECT_NE(message().find("data set index " + std::to_string(t) + " outside 1..3"), std::string::npos)
            << message();
    }
}

// A file without a truth table holds every element variable on every
// block: an array it lacks is refused by name and block wherever the
// variable is read, a partial density and the display's read included.
TEST_F(ExodusLoad, RefusesAnElementVariableWhoseArrayABlockLacks) {
    auto& settings = hydro_input_settings();
    settings.datafile_name = hydro_fixture("small_rho_missing_on_block2");
    const std::string refusal = "-:  element variable rho is not defined on element block 2";
    // The total density that volume fractions multiply.
    load(2);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), " Exception thrown in -get_hydro_den" + refusal);
    // A partial density.
    clear_error();
    settings.density_lookup_mode = 0;
    settings.kw_total_density = "";
    set_material_names({"rho"});
    load(2);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), " Exception thrown in -get_hydro_den" + refusal);
    clear_error();
    // The arguments are the data set and then the 1-based element variable number; variable 3 is
    // "rho" in this file.
    get_exodus_data(2, 3);
    EXPECT_EQ(message(), " Exception thrown in -get_exodus_data" + refusal);
}

TEST_F(ExodusLoad, WarnsWhenMaterialDensitiesMissTheTotal) {
    hydro_input_settings().datafile_name = hydro_fixture("small_density_mismatch");
    // The count runs on for the whole process, so earlier tests may have raised it; only the
    // difference is checked.
    const std::int32_t before = density_warning_count();
    load(2);
    EXPECT_FALSE(engine_error_state.error_flag) << "a warning does not stop the load";
    EXPECT_EQ(engine_error_state.error_code, 3);
    EXPECT_NE(message().find("WARNING:  Sum of Material Densities does not equal Total Density. "),
              std::string::npos);
    // One warning for each of the mesh's three zones.
    EXPECT_EQ(density_warning_count(), before + 3);
    // Details stop being printed once the count reaches 100, so the line for element 2 can be
    // demanded only if all three warnings of this load stay below that. In that line the materials
    // add up to 0.025 + 0.085 = 0.11 against a total of 0.1.
    if (before + 3 < 100) {
        EXPECT_NE(output.find(" block=  2   element=     2   # materials=  2   total density=  1.0000E-01"
                              "   sum of material densities=  1.1000E-01   rho(m):   2.5000E-02  8.5000E-02"),
                  std::string::npos)
            << output;
    }
}

TEST_F(ExodusLoad, StopsPrintingDensityWarningsAfterNinetyNine) {
    hydro_input_settings().datafile_name = hydro_fixture("small_density_mismatch");
    // Ends because each load adds three warnings: from zero, 34 loads bring the count to 102. The
    // count may pass 100 without ever equalling it, hence the less-than test.
    while (density_warning_count() < 100) {
        clear_error();
        load(2);
    }
    // Drops the detail lines printed while counting up, so the final search sees only what the
    // next load prints.
    output.clear();
    clear_error();
    const std::int32_t before = density_warning_count();
    load(2);
    EXPECT_EQ(density_warning_count(), before + 3);
    EXPECT_EQ(engine_error_state.error_code, 3) << "the warning itself is still left";
    EXPECT_EQ(output.find(" block="), std::string::npos) << output;
}

TEST_F(ExodusLoad, SetsMeshFlagForDidudiradTitlesForTheProcess) {
    hydro_input_settings().datafile_name = hydro_fixture("small_didudirad");
    load(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_TRUE(hydro_times_module().didudirad_mesh_flag);
    // A later load of a file with an ordinary title must not clear the flag: once set, it stays
    // set.
    hydro_input_settings().datafile_name = hydro_fixture("small");
    load(1);
    EXPECT_TRUE(hydro_times_module().didudirad_mesh_flag);
}

// Calls the reader functions one at a time rather than through the full load, so a failure can be
// tied to a single step.
class ExodusFileInfo : public HydroTest {};

TEST_F(ExodusFileInfo, RefusesFilesBeyondTheReaderLimits) {
    struct Case {
        const char* fixture;
        const char* expected_part;
    };
    // The numeric limits are exceeded by exactly one: node 7 of 6, 4 dimensions of 3, 28 nodes of
    // 27, and blocks holding 4 elements where the file declares 3.
    const Case cases[] = {
        {"small_bad_node_number", "node number 7 of block 2 outside 1..6"},
        {"small_4_dimensions", "num_dim = 4 outside 1..3 in file "},
        {"small_28_node_elements", "num_nod_per_el2 = 28 outside 1..27 in file "},
        {"small_block_sum_mismatch", "the element blocks hold 4 elements, num_elem is 3 in file "},
        {"does_not_exist", "Exception reported in -get_exodus_hydro_data- opening NetCDF file:  datafile_name =  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        clear_error();
        const std::string path = hydro_fixture(c.fixture);
        get_exodus_file_info(path);
        // Connectivity is read only after the file information succeeded, since it builds on those
        // sizes. The bad node number gets past the first call and is caught here.
        if (!engine_error_state.error_flag) get_exodus_connectivity(path);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_NE(message().find(c.expected_part), std::string::npos) << message();
    }
}

// Tables are sized from the file: eleven blocks, 51 element variables
// (the names beyond the file's five are empty) and 100001 times.
TEST_F(ExodusFileInfo, ReadsAsManyBlocksVariablesAndTimesAsTheFileHolds) {
    get_exodus_file_info(hydro_fixture("blocks11"));
    get_exodus_connectivity(hydro_fixture("blocks11"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(hydro_grid_module().num_blocks, 11);
    EXPECT_EQ(hydro_grid_module().node_indices_for_element(2, 11), 12);
    // get_exodus_data takes no path and reads the file named in the settings, so the name must be
    // set even though the calls above were given it directly.
    hydro_input_settings().datafile_name = hydro_fixture("blocks11");
    get_exodus_data(1, 1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(11), 100.0f);

    get_exodus_file_info(hydro_fixture("small_51_variables"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(exodus_reader().num_elem_var_len, 51);
    EXPECT_EQ(clean_name(exodus_reader().name_elem_var(5)), "vf2");
    EXPECT_EQ(clean_name(exodus_reader().name_elem_var(51)), "");

    get_exodus_dataset_times(hydro_fixture("too_many_times"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    ASSERT_EQ(hydro_times_module().num_hydro_sim_times, 100001);
    EXPECT_DOUBLE_EQ(hydro_times_module().hydro_sim_times(100001), static_cast<double>(1e-12f));
}

TEST_F(ExodusFileInfo, NamesTheDimensionItCannotFind) {
    struct Case {
        const char* fixture;
        const char* item;
    };
    const Case cases[] = {
        {"small_without_num_dim", "<num_dim_id>"},
        {"small_without_num_nodes", "<num_nodes_id>"},
        {"small_without_num_elem", "<num_elem_id>"},
        {"small_without_num_elem_var", "<num_elem_var_id>"},
        {"small_without_num_el_blk", "<num_el_blk_id>"},
        {"small_without_num_nod_per_el2", "<num_nod_per_el_id>"},
        {"small_without_num_el_in_blk1", "<num_el_in_blk_id>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        clear_error();
        get_exodus_file_info(hydro_fixture(c.fixture));
        EXPECT_EQ(engine_error_state.error_code, 1);
        // Only the beginning is compared, because the NetCDF library's own error text follows. The
        // item carries no block number, even when the missing dimension belongs to one block.
        EXPECT_TRUE(message().starts_with(std::string(" Exception throw in -get_hydro_info- reading NetCDF file:  ") +
                                          c.item + "  nf_strerror =  "))
            << message();
    }
}

TEST_F(ExodusFileInfo, KeepsEveryDataSetTimeIncludingNegativeOnes) {
    get_exodus_dataset_times(hydro_fixture("small_negative_time"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& times = hydro_times_module();
    ASSERT_EQ(times.num_hydro_sim_times, 3);
    EXPECT_DOUBLE_EQ(times.hydro_sim_times(1), static_cast<double>(-1.0e-9f));
    EXPECT_DOUBLE_EQ(times.hydro_sim_times(2), 0.0);
    EXPECT_DOUBLE_EQ(times.hydro_sim_times(3), static_cast<double>(1.0e-9f));
}

TEST_F(ExodusFileInfo, ReadsTitlesAndOptionalNodalNames) {
    get_exodus_file_info(hydro_fixture("small_long_title"));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(exodus_reader().title, "didevod");

    hydro_input_settings().datafile_name = hydro_fixture("small_no_nodal_vars");
    get_exodus_file_info(hydro_input_settings().datafile_name);
    get_exodus_coord_nodal_names();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& reader = exodus_reader();
    EXPECT_EQ(reader.title, "small test mesh");
    // Without nodal variables in the file, the count falls back to the number of dimensions, here
    // 2, and the name table is sized to match.
    EXPECT_EQ(reader.num_nod_var_len, reader.num_dim_len);
    EXPECT_EQ(reader.node_num_map(6), 6) << "missing maps count 1..n";
    ASSERT_EQ(reader.name_nod_var.extent(), 2);
    // The placeholder is a NUL followed by 32 blanks, 33 characters in all, so it is not an empty
    // string and a plain empty() test would not recognise it.
    EXPECT_EQ(reader.name_nod_var(1), std::string(1, '\0') + std::string(32, ' '));
    EXPECT_EQ(clean_name(reader.coor_names(2)), "z");
}

TEST_F(ExodusFileInfo, ReadsOneElementVariableZoneByZone) {
    get_exodus_file_info(hydro_input_settings().datafile_name);
    // Reads variable 2 of data set 3. Whichever variable is asked for, its values land in the
    // electron temperature array, which is why the checks look there.
    get_exodus_data(3, 2);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(1), 60.0f);
    EXPECT_FLOAT_EQ(plasma_elec_temperature()(3), 80.0f);
    get_exodus_data(1, 50);
    EXPECT_EQ(message(), " Exception throw in -get_exodus_data-:  Element variable ID out of range.");
}

}  // namespace

namespace {

// Counts this process's open descriptors through Linux's /proc. Listing the directory opens a
// descriptor of its own, which is counted on every call and so cancels out when two counts are
// compared.
std::size_t open_descriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST_F(ExodusLoad, ClosesTheFileOnEveryFailure) {
    const std::size_t before = open_descriptors();
    struct Case {
        const char* fixture;
        const char* coordinate;
        std::int32_t time_index;
    };
    // Each case fails at a different stage, so each leaves the loader by a different path on which
    // the file has to be closed.
    const Case cases[] = {
        {"small_bad_node_number", "r", 1},  // fails in the connectivity
        {"small_4_dimensions", "r", 1},     // fails in the file information
        {"small", "x", 1},                  // fails in the grid
        {"small", "r", 9},                  // fails at the data-set index
    };
    for (const Case& c : cases) {
        clear_error();
        hydro_input_settings().datafile_name = hydro_fixture(c.fixture);
        // Set anew for every case; otherwise the "x" of the third would carry over and the fourth
        // would fail in the grid before reaching its data set index.
        hydro_input_settings().kw_coord = {c.coordinate, "z", ""};
        load(c.time_index);
        EXPECT_TRUE(engine_error_state.error_flag) << c.fixture;
    }
    // Compared once after all the cases, so a descriptor left open by any of them shows up as a
    // higher count.
    EXPECT_EQ(open_descriptors(), before);
}

}  // namespace

/*
 * Exercises the queries an application makes about a hydro file: sizes and names, zone
 * connectivity, node positions, field values and hot electrons. Most tests first fill the global
 * file record through the information query, and the later queries in the same test depend on that
 * state. A query answers with status 0 or 1. A refusal is also visible in the global error state
 * and in the warning handed to a message hook, which the fixture collects in a list. The fixture
 * empties the record and the list before a test, since both outlive it.
 */
#include "lsp_test_support.h"

#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/particle_input.h"
#include "tests/support/special_files.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// Kept at namespace scope because the hook is a free function with no fixture to write to. Entries
// stay in the order shown, which the tests expecting two warnings or the last one rely on.
std::vector<std::pair<std::int32_t, std::string>> shown_messages;

// Builds a string from the text at once, so an entry does not depend on the caller's buffer after
// the hook returns.
void record_message(std::int32_t code, const char* text) { shown_messages.emplace_back(code, text); }

class HydroQuery : public particle_test {
protected:
    void SetUp() override {
        particle_test::SetUp();
        shown_messages.clear();
        set_hydro_file_message_hook(record_message);
        clear_hydro_file_info();
    }
    void TearDown() override {
        // The hook goes before the base fixture is taken down, so nothing reported later lands in
        // this list. A null hook sends warnings to standard output.
        set_hydro_file_message_hook(nullptr);
        particle_test::TearDown();
    }
    // The record as the application hands it over, then the information query.
    std::int32_t ask_information(std::int32_t format, const std::string& path) {
        auto& record = hydro_file_info();
        record.file_format = format;
        record.file_path = path;
        // Neither 0 nor 1, so a query that leaves the status untouched fails a check for either.
        std::int32_t status = -1;
        get_hydro_info(status);
        return status;
    }
    // The exact layout of a warning: one blank in front, and two after the equals sign. The
    // leading texts passed in end in a blank themselves, so "LSP file: " is followed by two blanks
    // before datafile_name.
    static std::string warning(const std::string& leading, const std::string& path) {
        return " " + leading + " datafile_name =  " + path;
    }
};

TEST_F(HydroQuery, LspInformationHasSpeciesGridAndTimes) {
    ASSERT_EQ(ask_information(5, lsp_fixture("run.lsp")), 0) << message();
    const auto& record = hydro_file_info();
    EXPECT_EQ(record.num_species, 3);
    EXPECT_EQ(std::vector<std::int32_t>(record.species_kinds.begin(), record.species_kinds.begin() + 3),
              (std::vector<std::int32_t>{0, 1, 2}));
    // 21874.66 electron masses of 9.11e-28 g in atomic mass units of 1.661e-24 g.
    EXPECT_NEAR(record.species_masses[0], 11.99748, 11.99748e-6);
    // Only the species of kind 0 has a mass here; -1.0 stands for none in the entries of kinds 1
    // and 2.
    EXPECT_EQ(record.species_masses[1], -1.0);
    EXPECT_EQ(record.species_masses[2], -1.0);
    EXPECT_EQ(record.num_dimensions, 2);
    EXPECT_EQ(record.num_zones, 4);
    EXPECT_EQ(record.num_energy_bins, 2);
    // The product 2 x 1 x 2 gives the 4 zones, and the two directions with more than one cell
    // match the 2 dimensions.
    EXPECT_EQ(record.grid_cells, (std::array<std::int32_t, 3>{2, 1, 2}));
    ASSERT_EQ(record.num_times, 2);
    EXPECT_DOUBLE_EQ(record.times[1], 3.0e-9);
    EXPECT_TRUE(shown_messages.empty());
}

TEST_F(HydroQuery, LspTwoInformationAddsTheHotElectronSpecies) {
    ASSERT_EQ(ask_information(6, lsp_fixture("single_v1.lsp2")), 0) << message();
    const auto& record = hydro_file_info();
    EXPECT_EQ(record.num_species, 3);
    EXPECT_EQ(std::vector<std::int32_t>(record.species_kinds.begin(), record.species_kinds.begin() + 3),
              (std::vector<std::int32_t>{0, 0, 2}));
    EXPECT_EQ(std::vector<double>(record.species_masses.begin(), record.species_masses.begin() + 3),
              (std::vector<double>{1.00728, 12.011, -1.0}));
    EXPECT_EQ(record.num_dimensions, 2);
    EXPECT_EQ(record.num_zones, 4);
    EXPECT_DOUBLE_EQ(record.times[0], 1.0e-10);
}

TEST_F(HydroQuery, ExodusInformationHasSizesAndNames) {
    ASSERT_EQ(ask_information(1, hydro_fixture("small")), 0) << message();
    const auto& record = hydro_file_info();
    EXPECT_EQ(record.num_times, 3);
    EXPECT_EQ(record.num_dimensions, 2);
    EXPECT_EQ(record.num_zones, 3);
    EXPECT_EQ(record.num_blocks, 2);
    EXPECT_EQ(record.num_element_variables, 5);
    // The sum over both blocks must equal num_zones; how the zones are split between them is left
    // open.
    EXPECT_EQ(record.zones_per_block[0] + record.zones_per_block[1], 3);
    // The arrays are indexed from 0, so this is the third element variable. Names go through
    // clean_name before they are compared.
    EXPECT_EQ(clean_name(record.element_variable_names[2]), "rho");
    EXPECT_EQ(clean_name(record.coordinate_names[1]), "z");
    // The input settings must agree with the file after the query, since the coordinate names are
    // passed to the loader from there.
    EXPECT_EQ(clean_name(hydro_input_settings().kw_coord[0]), "r");
}

TEST_F(HydroQuery, FailingReadersAnswerWithStatusAndOneWarning) {
    const std::string missing = (directory.path() / "none").string();
    struct failure_case {
        std::int32_t format;
        std::string path;
        std::string leading;
    };
    // The routine named in the warning tells how far the reading came: a missing LSP file is
    // reported while its times are read, the altered one only by get_hydro_info itself.
    std::vector<failure_case> cases = {
        {5, missing, "Exception reported in -get_lsp_dataset_times- LSP file: "},
        {5, variant("run.lsp", 10, {"25"}), "Exception reported in -get_hydro_info- LSP file: "},
        {6, missing, "Exception reported in -get_lsp2_file_info- LSP file: "},
        {1, missing, "Exception reported in -get_exodus_dataset_times- NetCDF file: "},
        {2, missing, "Exception reported in -get_pdb_dataset_times- pdb file: "},
    };
    // A device, a FIFO or a directory is refused as a missing file is, before any read.
    for (const std::string& path : didevod::test::PathsThatAreNoRegularFiles(directory)) {
        cases.push_back({5, path, "Exception reported in -get_lsp_dataset_times- LSP file: "});
        cases.push_back({6, path, "Exception reported in -get_lsp2_file_info- LSP file: "});
        cases.push_back({1, path, "Exception reported in -get_exodus_dataset_times- NetCDF file: "});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leading);
        shown_messages.clear();
        EXPECT_EQ(ask_information(c.format, c.path), 1);
        // One warning exactly: a reader and the query both reporting the same failure would give
        // two. The assertion also guards the indexing below.
        ASSERT_EQ(shown_messages.size(), 1u);
        EXPECT_EQ(shown_messages[0].first, 1);
        EXPECT_EQ(shown_messages[0].second, warning(c.leading, c.path));
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(message(), warning(c.leading, c.path));
    }
}

// This query has no status argument, so failure shows in error code 9999 and in the masses.
// Reading the good file first leaves its data in the engine, and the masses must still not come
// from there.
TEST_F(HydroQuery, SpeciesMassesOfAnUnreadableFileAreAnErrorNotAnEnd) {
    get_lsp_info(lsp_fixture("run.lsp"));
    const std::string missing = (directory.path() / "none.lsp").string();
    const std::string wrong = variant("run.lsp", 1, {" 2"});
    for (const auto& [path, expected] : {std::pair{missing, "Cannot open file " + missing},
                                         std::pair{wrong, "File " + wrong + " has the wrong format"}}) {
        clear_error();
        // Starts at 0.0 so that the -1.0 expected below can only have been written by the call.
        std::vector<double> masses(3, 0.0);
        get_lsp_species_masses(path, masses);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), expected);
        EXPECT_EQ(masses, (std::vector<double>{-1.0, -1.0, -1.0}));
    }
}

TEST_F(HydroQuery, ConnectivityIsPackedZoneAfterZone) {
    ASSERT_EQ(ask_information(5, lsp_fixture("run.lsp")), 0);
    // Room for 8 nodes in each of 4 zones, though the zones have 4 nodes; the slack shows where
    // the lists are placed.
    std::vector<std::int32_t> lists(8 * 4), counts(4);
    std::int32_t status = -1;
    get_hydro_connectivity(8, lists, counts, status);
    ASSERT_EQ(status, 0) << message();
    EXPECT_EQ(counts, (std::vector<std::int32_t>{4, 4, 4, 4}));
    // The nodes form a 3 x 3 grid numbered along rows, and a zone lists its corners in order
    // around it: 1, 2, 5, 4. The second zone starts at entry 4, straight after the first, not at
    // entry 8.
    EXPECT_EQ(std::vector<std::int32_t>(lists.begin(), lists.begin() + 8),
              (std::vector<std::int32_t>{1, 2, 5, 4, 2, 3, 6, 5}));
    // The fourth zone follows three lists of 4 nodes, hence the offset 12.
    EXPECT_EQ(std::vector<std::int32_t>(lists.begin() + 12, lists.begin() + 16),
              (std::vector<std::int32_t>{5, 6, 9, 8}));
    // With a fixed stride of 8 the third zone would begin here.
    EXPECT_EQ(lists[16], 0) << "nothing beyond the packed lists";
}

TEST_F(HydroQuery, ConnectivityRefusesWhatItCannotAnswer) {
    ASSERT_EQ(ask_information(5, lsp_fixture("run.lsp")), 0);
    std::vector<std::int32_t> lists(32), counts(4);
    std::int32_t status = -1;
    // A limit of 3 is one less than the 4 nodes of a zone. The refusal has a text of its own,
    // without the file name that warning() adds.
    get_hydro_connectivity(3, lists, counts, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(shown_messages.size(), 1u);
    EXPECT_EQ(shown_messages[0].second,
              "Exception reported in -get_hydro_connectivity-: num_nodes_for_element > max_nodes_per_element_in.");
    EXPECT_EQ(counts, (std::vector<std::int32_t>(4, 0))) << "nothing copied";

    // A uniform cell before any mesh exists.
    shown_messages.clear();
    // Drops any node lists the engine holds; with input data type 3 the query then has nothing to
    // copy and must refuse.
    hydro_grid_module().node_indices_for_element.release();
    hydro_input_settings().grid.input_data_type = 3;
    get_hydro_connectivity(8, lists, counts, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(shown_messages.size(), 1u);
    EXPECT_EQ(shown_messages[0].second, warning("Exception reported in -get_hydro_connectivity- NetCDF file: ",
                                                lsp_fixture("run.lsp")));
}

TEST_F(HydroQuery, HotElectronsOfOneZoneInBothFormats) {
    struct zone_case {
        std::int32_t format;
        const char* file;
        std::int32_t time_index, zone;
        std::vector<double> expected;
    };
    // Time indices count from 1 and zones from 0, so in run.lsp zone 3 is the last of four. The
    // expected values are one per energy bin.
    const zone_case cases[] = {
        {5, "run.lsp", 1, 0, {1e18, 5e17}},
        {5, "run.lsp", 2, 3, {2e18, 1e18}},
        {6, "single_v1.lsp2", 1, 0, {1e17, 2e16}},
        {6, "concat.lsp2", 2, 3, {8e17, 1.6e17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " zone " + std::to_string(c.zone));
        ASSERT_EQ(ask_information(c.format, lsp_fixture(c.file)), 0) << message();
        std::vector<double> values(2, -1.0);
        std::int32_t status = -1;
        get_lsp_hotdata_per_zone(c.time_index, c.zone, values, status);
        ASSERT_EQ(status, 0) << message();
        // Compared exactly in double precision: 1e18 is not the 999999984306749440 that a float
        // rounds it to, so a detour through single precision would fail here.
        EXPECT_EQ(values, c.expected);
    }
}

TEST_F(HydroQuery, RefusesIndicesOutsideTheFile) {
    ASSERT_EQ(ask_information(5, lsp_fixture("run.lsp")), 0);
    const std::string path = lsp_fixture("run.lsp");
    // Sized for what run.lsp holds: 2 bins, 4 zones, and 2 coordinates of 9 nodes. The request for
    // 10 nodes would need 20 entries, so it must be refused before anything is copied.
    std::vector<double> values(2), zones(4), positions(18);
    std::int32_t status = 0;
    struct index_case {
        const char* name;
        std::function<void()> ask;
        const char* leading;
    };
    const index_case cases[] = {
        {"zone -1", [&] { get_lsp_hotdata_per_zone(1, -1, values, status); },
         "Exception reported in -get_lsp_hotdata_per_zone- LSP file: "},
        {"zone 4", [&] { get_lsp_hotdata_per_zone(1, 4, values, status); },
         "Exception reported in -get_lsp_hotdata_per_zone- LSP file: "},
        {"time 3", [&] { get_lsp_hotdata_per_zone(3, 0, values, status); },
         "Exception reported in -get_lsp_hotdata_per_zone- LSP file: "},
        {"bin 3", [&] { get_hydro_data(1, 3, zones, status); }, "Exception reported in -get_hydro_data- LSP file: "},
        {"time 0", [&] { get_hydro_data(0, 1, zones, status); }, "Exception reported in -get_hydro_data- LSP file: "},
        {"10 nodes", [&] { get_hydro_grid_data(1, 0, 10, std::span<double>(positions), status); },
         "Exception reported in -get_hydro_grid_data- LSP file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown_messages.clear();
        // Reset so that a 1 left by the previous case cannot pass for this one's refusal.
        status = 0;
        c.ask();
        EXPECT_EQ(status, 1);
        ASSERT_FALSE(shown_messages.empty());
        // Only the last warning is compared, because a reader may show its own before the query
        // does.
        EXPECT_EQ(shown_messages.back().second, warning(c.leading, path));
    }
}

TEST_F(HydroQuery, DataEntriesCopyAndReleaseTheirArrays) {
    ASSERT_EQ(ask_information(5, lsp_fixture("run.lsp")), 0);
    std::int32_t status = -1;
    std::vector<double> hot(4);
    get_hydro_data(2, 2, hot, status);
    ASSERT_EQ(status, 0) << message();
    // Bin 2 of data set 2 is the same in the four zones. The expected number goes through float
    // because the engine keeps this field in single precision.
    EXPECT_EQ(hot, (std::vector<double>(4, static_cast<double>(1e18f)))) << "single precision, as kept";
    // The caller has its copy, and the engine's array must be gone once the query returns.
    EXPECT_FALSE(hydro_zone_module().hot_elec_density.allocated());

    std::vector<double> boundaries(3);
    get_lsp_elec_bin_bd(boundaries, status);
    ASSERT_EQ(status, 0) << message();
    // Two bins have three boundaries.
    EXPECT_EQ(boundaries, (std::vector<double>{0.0, 100.0, 1000.0}));
    EXPECT_FALSE(hydro_zone_module().energy_elec_bin_bd.allocated());

    std::vector<double> positions(18);
    get_hydro_grid_data(1, 0, 9, positions, status);
    ASSERT_EQ(status, 0) << message();
    // Positions are laid out axis after axis: entries 0 to 8 are x of nodes 1 to 9, entries 9 to
    // 17 are y. Entry 2 is thus x of node 3, and 9 + 8 = 17 is y of node 9.
    EXPECT_DOUBLE_EQ(positions[2], static_cast<double>(0.2f)) << "x of node 3";
    EXPECT_DOUBLE_EQ(positions[9 + 8], static_cast<double>(0.2f)) << "y of node 9";
    EXPECT_FALSE(hydro_grid_module().node_position.allocated());
}

TEST_F(HydroQuery, ExodusFieldsAreElementVariablesOfOneDataSet) {
    ASSERT_EQ(ask_information(1, hydro_fixture("small")), 0) << message();
    std::vector<double> values(3, -1.0);
    std::int32_t status = -1;
    get_hydro_data(2, 1, values, status);
    ASSERT_EQ(status, 0) << message();
    EXPECT_EQ(values, (std::vector<double>{110.0, 210.0, 310.0}));
    EXPECT_FALSE(plasma_elec_temperature().allocated());
    // Variables count from 1 and the mesh has 5, so these lie below, above and again below the
    // range.
    for (const std::int32_t variable : {0, 50, -1}) {
        SCOPED_TRACE(variable);
        shown_messages.clear();
        get_hydro_data(1, variable, values, status);
        EXPECT_EQ(status, 1);
        ASSERT_EQ(shown_messages.size(), 1u);
        EXPECT_EQ(shown_messages[0].second,
                  warning("Exception reported in -get_hydro_data- NetCDF file: ", hydro_fixture("small")));
        // The array still held the values of the successful query when the first refusal came, so
        // the zeros show that a refusal clears it.
        EXPECT_EQ(values, (std::vector<double>(3, 0.0)));
    }
}

TEST_F(HydroQuery, GridQueryOfAUniformCellReadsNoFile) {
    ASSERT_EQ(ask_information(5, lsp_fixture("run.lsp")), 0);
    get_lsp_grid(lsp_fixture("run.lsp"), 1);
    hydro_input_settings().grid.input_data_type = 3;
    // A path that cannot be opened: had the query tried to read it, the status, the error flag or
    // the list of warnings would show it.
    hydro_input_settings().datafile_name = (directory.path() / "none").string();
    std::int32_t status = -1;
    get_lsp_hydro_grid_data(1, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(hydro_grid_module().num_nodes, 9) << "the mesh in the engine is kept";
    EXPECT_TRUE(shown_messages.empty());
}

TEST_F(HydroQuery, GridOfAMissingExodusFileShowsTheReadersWarningThenItsOwn) {
    const std::string missing = (directory.path() / "none.exo").string();
    // The settings are filled by hand, without an information query, which would already fail on
    // the missing file and show a warning of its own.
    hydro_input_settings().grid.input_data_type = 1;
    hydro_input_settings().datafile_name = missing;
    std::vector<double> positions(12);
    std::int32_t status = -1;
    get_hydro_grid_data(1, 0, 6, positions, status);
    EXPECT_EQ(status, 1);
    // Two warnings from one call, innermost first: the reader reports, then the query that called
    // it.
    ASSERT_EQ(shown_messages.size(), 2u);
    EXPECT_EQ(shown_messages[0].second, warning("Exception reported in -get_exodus_grid_data- NetCDF file: ", missing));
    EXPECT_EQ(shown_messages[1].second, warning("Exception reported in -get_hydro_grid_data- NetCDF file: ", missing));
}

TEST_F(HydroQuery, WithoutAHookTheWarningGoesToStandardOutput) {
    set_hydro_file_message_hook(nullptr);
    // The explicit length 18 keeps the null character inside the string: 12 characters, the null,
    // then 5 more. The text must be cut at the null both in the stored message and in the output.
    report_hydro_file_error(1, std::string("disk on fire\0 tail", 18));
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), "disk on fire");
    EXPECT_NE(output.find("disk on fire\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("tail"), std::string::npos);
}

}  // namespace

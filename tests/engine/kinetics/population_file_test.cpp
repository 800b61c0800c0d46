// The population file: layout, file names, round trip, refusal of files of
// another atomic model, damaged files and failed writes.

#include "engine/kinetics/population_file.h"
#include "engine/kinetics/population_stores.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/fortran_io.h"
#include "engine/state/fortran_units.h"
#include "kinetics_test_support.h"
#include "population_store_setup.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
namespace kf = kinetics_fixture;

namespace {

// The local kind also stores an electron density per zone and prints it in the zone line; the
// nonlocal kind has none.
constexpr std::int32_t kind_local = 0;
constexpr std::int32_t kind_nonlocal = 1;

std::string file_text(const fs::path& path)
{
    // Binary mode keeps line ends as they are, which the byte comparisons need. A file that cannot
    // be opened gives an empty string, not an exception.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const fs::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty entry, so the line counts in the tests are the numbers of
    // newlines in a complete file. A carriage return would stay in the line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string golden(const std::string& relative)
{
    // The tests run inside a temporary directory, so a relative data directory would be looked up
    // there and not found.
    return file_text(fs::path(DIDEVOD_TEST_DATA_DIR) / "kinetics" / relative);
}

// Hydrogen 1s and the bare ion, identity map, one zone (hydro zone 5) of
// each kind; runs in a temporary working directory as the step's time
// directory would.
class PopulationFileTest : public KineticsTest {
protected:
    void SetUp() override
    {
        KineticsTest::SetUp();
        // Must be remembered before the change of directory, for TearDown to return to it.
        previous_directory_ = fs::current_path();
        fs::current_path(directory_.path());
        step_output().run_name = "shot12";
        step_output().output_prefix = "./";
        // Appears in the file name with four digits, hence shot12_0007.pop throughout the tests.
        current_time_index = 7;
        // The model comes before the zones and the zones before the values, because the stores are
        // laid out by groups and zones and must exist when they are filled.
        load_model(two_level_hydrogen());
        set_population_zones(1, 5);
        // The values have five significant digits, just what the file prints, so they survive
        // writing and reading without rounding.
        set_zone_values(1, {0.54767, 0.45233}, 4.5233e15);
    }
    void TearDown() override
    {
        // directory_ is destroyed only after TearDown, so the process steps out of it first.
        fs::current_path(previous_directory_);
        KineticsTest::TearDown();
    }

    // Returned by value, so a test can add levels or change stages in its own copy.
    static kf::atomic_model two_level_hydrogen()
    {
        kf::atomic_model h;
        h.izgas = {1};
        h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                    {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
        return h;
    }

    // Loads the model with terms "2S", "1S", ... and configurations
    // "1s(1)", "1s(0)", ... for the levels and for their groups.
    static void load_model(const kf::atomic_model& model, std::vector<std::string> configurations = {"1s(1)", "1s(0)"})
    {
        // Loading comes first: the loops below take the numbers of levels and groups from the
        // module that it fills.
        kf::load_atomic_model(model);
        module_atomic& a = atomic_module();
        a.atomnm(1) = 1.0;
        const std::vector<std::string> terms = {"2S", "1S", "2P", "3S"};
        for (std::int32_t l = 1; l <= a.num_levels_level; ++l) {
            // Both lists are used in turn when there are more levels than entries: with two
            // configurations, level 3 gets the first one again.
            a.trmsym_level.assign(l, terms[static_cast<std::size_t>(l - 1) % terms.size()]);
            a.config_level.assign(l, configurations[static_cast<std::size_t>(l - 1) % configurations.size()]);
        }
        for (std::int32_t g = 1; g <= a.num_levels_group_spec; ++g) {
            // Column 2 holds the first level of the group, whose term and configuration the group
            // takes over.
            const std::int32_t first = a.map_group_to_level_spec(g, 2);
            a.trmsym_group_spec.assign(g, a.trmsym_level(first));
            a.config_group_spec.assign(g, a.config_level(first));
        }
    }

    static void set_zone_values(std::int32_t zone, const std::vector<double>& populations, double ne)
    {
        module_population_stores& s = population_stores_module();
        for (std::size_t g = 0; g < populations.size(); ++g) {
            s.stored_local_pop_group_spec(static_cast<std::int32_t>(g + 1), zone) = populations[g];
            // Both kinds get the same populations, so a test can write either kind and compare it
            // with the same expected numbers.
            s.dca_zone_populs_group_spec(static_cast<std::int32_t>(g + 1), zone) = populations[g];
        }
        s.stored_local_e_dens(zone) = ne;
    }

    static void clear_stores()
    {
        // Puts -1, which is no valid population or density, into the stores and points both views
        // back at the groups of the population model. A read that succeeds has to change the
        // values and its view; stores_untouched checks for exactly this state.
        module_population_stores& s = population_stores_module();
        s.stored_local_pop_group_spec.fill(-1.0);
        s.dca_zone_populs_group_spec.fill(-1.0);
        s.stored_local_e_dens.fill(-1.0);
        s.stored_local_pop.associate(s.stored_local_pop_group_pop);
        s.dca_zone_populs.associate(s.dca_zone_populs_group_pop);
    }

    static bool stores_untouched()
    {
        const module_population_stores& s = population_stores_module();
        // The views count too: a refused read that had already switched one would leave later code
        // looking at stores that were never filled. Only zone 1 is compared.
        bool untouched = s.stored_local_pop.target() == &s.stored_local_pop_group_pop &&
                         s.dca_zone_populs.target() == &s.dca_zone_populs_group_pop;
        for (std::int32_t g = 1; g <= s.stored_local_pop_group_spec.extent(1); ++g)
            untouched =
                untouched && s.stored_local_pop_group_spec(g, 1) == -1.0 && s.dca_zone_populs_group_spec(g, 1) == -1.0;
        return untouched && s.stored_local_e_dens(1) == -1.0;
    }

    // Reads the local populations into cleared stores from a file that must
    // be refused with `message`: nothing found, the unit closed again and the
    // stores left as they were. The read's engine log is left in `log`.
    void expect_read_refused(const std::string& message)
    {
        clear_stores();
        // An error left by an earlier step would otherwise be taken for that of this read.
        engine_error_state = engine_error_record{};
        log.clear();
        // Starts as true, so the read has to set it to false itself.
        bool found = true;
        read_populations(kind_local, found);
        EXPECT_FALSE(found);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(), message);
        // A unit left open would carry over into the next case, which uses the same one.
        EXPECT_FALSE(didevod::fortran::unit_is_open(population_unit));
        EXPECT_TRUE(stores_untouched());
    }

    fs::path previous_directory_;
    // A new fixture object is made for each test, so every test starts in its own directory and
    // finds no files of another.
    didevod::test::TempDir directory_;
};

using KineticsPopfile = PopulationFileTest;

TEST_F(KineticsPopfile, WritesTheLayoutOfEachKindByteForByte)
{
    const struct {
        std::int32_t kind;
        const char* golden_file;
    } cases[] = {{kind_local, "shot12_0007.pop"}, {kind_nonlocal, "nonlocal/shot12_0007.pop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden_file);
        // Both kinds write under the same name, so the second replaces the first; the comparison
        // has to follow each write at once.
        write_populations(c.kind);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(file_text("shot12_0007.pop"), golden(c.golden_file));
    }
}

TEST_F(KineticsPopfile, ReadsBackWhatWasWrittenToFiveDigits)
{
    // The zones get consecutive hydro zones, 5 and 6.
    set_population_zones(2, 5);
    // 1.0e-99 is the smallest power of ten whose exponent still fits in two digits.
    const std::vector<double> p1 = {0.123456789, 0.876543211}, p2 = {1.0e-99, 1.0};
    for (const std::int32_t kind : {kind_local, kind_nonlocal}) {
        SCOPED_TRACE(kind);
        set_zone_values(1, p1, 3.14159265e21);
        set_zone_values(2, p2, 2.5e12);
        write_populations(kind);
        // Without this the values set above would still be in the stores and the comparison would
        // pass with no reading at all.
        clear_stores();
        bool found = false;
        read_populations(kind, found);
        ASSERT_TRUE(found) << engine_error_state.trimmed_message();
        const module_population_stores& s = population_stores_module();
        const engine_array<double, 2>& store =
            kind == kind_local ? s.stored_local_pop_group_spec : s.dca_zone_populs_group_spec;
        for (std::int32_t g = 1; g <= 2; ++g) {
            // Five digits leave a relative error of at most 5e-5. For example 0.123456789 is
            // written as 1.2346E-01, which is off by 3.2e-6 where 6.2e-6 is allowed.
            EXPECT_NEAR(store(g, 1), p1[g - 1], 5e-5 * p1[g - 1]);
            EXPECT_NEAR(store(g, 2), p2[g - 1], 5e-5 * p2[g - 1]);
        }
        if (kind == kind_local) {
            EXPECT_NEAR(s.stored_local_e_dens(1), 3.14159265e21, 5e-5 * 3.14159265e21);
            EXPECT_NEAR(s.stored_local_e_dens(2), 2.5e12, 5e-5 * 2.5e12);
            // A successful read also switches the view of its kind to the spectral groups, which
            // clear_stores had pointed elsewhere.
            EXPECT_EQ(s.stored_local_pop.target(), &s.stored_local_pop_group_spec);
        } else {
            EXPECT_EQ(s.dca_zone_populs.target(), &s.dca_zone_populs_group_spec);
        }
    }
    EXPECT_FALSE(didevod::fortran::unit_is_open(population_unit));
}

// Thousands of zones, a file of megabytes that reaches the unit in several
// large writes: after the tables every zone's block follows in order, its
// lines the bytes of the file's formats.
TEST_F(KineticsPopfile, ManyZonesFollowInOrderWithTheBytesOfTheirFormats)
{
    namespace fortran = didevod::fortran;
    const fortran::Format local_zone_line("(A,I6,A,I6,A,1PE12.4)");
    const fortran::Format nonlocal_zone_line("(A,I6,A,I6)");
    const fortran::Format population_line("(I6,T13,1PE12.4)");
    constexpr std::int32_t zones = 12000;
    set_population_zones(zones, 5);
    // Every zone gets its own populations and density, so a block that is lost, repeated or out of
    // order changes the text.
    for (std::int32_t z = 1; z <= zones; ++z)
        set_zone_values(z, {1.0 / (z + 1), 1.0 - 1.0 / (z + 1)}, 1.0e15 * z);
    const std::string separator = "#\n# --------------------------------------------------\n";
    const module_population_stores& s = population_stores_module();
    for (const std::int32_t kind : {kind_local, kind_nonlocal}) {
        SCOPED_TRACE(kind);
        const std::string one_zone = golden(kind == kind_local ? "shot12_0007.pop" : "nonlocal/shot12_0007.pop");
        // The preamble and tables do not depend on the number of zones, so they are taken from the
        // golden file of one zone, up to the separator in front of its zone line.
        std::string expected = one_zone.substr(0, one_zone.find("# DCA zone index") - separator.size());
        for (std::int32_t z = 1; z <= zones; ++z) {
            std::string line;
            if (kind == kind_local) {
                fortran::write_formatted(line, local_zone_line,
                                         {"# DCA zone index = ", z, "       Hydro zone index = ", z + 4,
                                          "   Electron density : ", s.stored_local_e_dens(z)});
            } else {
                fortran::write_formatted(line, nonlocal_zone_line,
                                         {"# DCA zone index = ", z, "       Hydro zone index = ", z + 4});
            }
            expected += separator + line + "\n# Group     Group\n# index     population\n";
            for (std::int32_t g = 1; g <= 2; ++g) {
                // The local store serves for the nonlocal file as well, because set_zone_values
                // puts the same numbers in both.
                fortran::write_formatted(line, population_line, {g, s.stored_local_pop_group_spec(g, z)});
                expected += line + '\n';
            }
        }
        write_populations(kind);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const std::string text = file_text("shot12_0007.pop");
        // The comparison stops at the end of the shorter text, so both iterators must have reached
        // their ends. On failure only the position is printed, not megabytes of text.
        const auto mismatch = std::mismatch(text.begin(), text.end(), expected.begin(), expected.end());
        EXPECT_TRUE(mismatch.first == text.end() && mismatch.second == expected.end())
            << "first difference at byte " << (mismatch.first - text.begin()) << " of " << text.size();
    }
}

// Level and group rows against their format, with terms and configurations
// empty, short and as long as their stores hold, and energies of either
// sign.
TEST_F(KineticsPopfile, LevelAndGroupRowsHoldTheBytesOfTheirFormat)
{
    kf::atomic_model model;
    model.izgas = {6};
    const std::vector<std::string> terms = {"", "2S", "1234567890", "4D7/2", "3P*", ""};
    const std::vector<std::string> configurations = {"1s2.2s2.2p2", "", "x", std::string(130, 'c'), "", "1s2"};
    // All levels but the last are in stage 3. The energies run from -2.5 to 928.75, and the
    // weights 1.5, 3.5 and so on are not whole numbers, so the rows show that the fraction is cut
    // off: 1, 3, 5.
    for (std::size_t l = 0; l < terms.size(); ++l)
        model.levels.push_back({.gas = 1, .stage = l + 1 < terms.size() ? 3 : 4, .statwt = 1.5 + 2.0 * l,
                                .energy = -2.5 + 37.25 * static_cast<double>(l * l)});
    load_model(model, configurations);
    module_atomic& a = atomic_module();
    a.atomnm(1) = 6.0;
    for (std::int32_t l = 1; l <= a.num_levels_level; ++l) {
        // load_model gives terms from its own short list, so the ones under test are put in
        // afterwards, for levels and groups alike.
        a.trmsym_level.assign(l, terms[static_cast<std::size_t>(l - 1)]);
        a.trmsym_group_spec.assign(l, terms[static_cast<std::size_t>(l - 1)]);
    }
    set_population_zones(1, 5);
    set_zone_values(1, std::vector<double>(terms.size(), 0.125), 1.0e20);
    write_populations(kind_local);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::string file = file_text("shot12_0007.pop");
    const std::vector<std::string> lines = lines_of(file);
    // Terms start in column 61 and configurations in column 73; an empty term must leave its
    // columns blank so that the configuration keeps its place.
    const didevod::fortran::Format row("(I6,T13,I2,T25,I2,T37,1PE10.3,T49,I4,T61,A,T73,A)");
    for (const bool groups : {false, true}) {
        std::vector<std::string> expected;
        for (std::int32_t l = 1; l <= a.num_levels_level; ++l) {
            std::string text;
            didevod::fortran::write_formatted(
                text, row,
                {l, 6, groups ? a.ionstg_group_spec(l) : a.ionstg_level(l),
                 groups ? a.energy_group_spec(l) : a.energy_level(l),
                 static_cast<std::int64_t>(groups ? a.statwt_group_spec(l) : a.statwt_level(l)),
                 without_trailing_blanks(terms[static_cast<std::size_t>(l - 1)]),
                 without_trailing_blanks(configurations[static_cast<std::size_t>(l - 1)])});
            // Rows carry no trailing blanks: with an empty configuration the row ends after the
            // term, while blanks in front of a configuration remain.
            expected.emplace_back(without_trailing_blanks(text));
        }
        // The rows must stand next to each other and in order, wherever the table begins in the
        // file.
        const auto found = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
        EXPECT_NE(found, lines.end()) << (groups ? "group" : "level") << " rows, first:\n"
                                      << expected.front() << "\nin the file:\n" << file;
    }
}

// An absent file is an ordinary outcome that leaves no error and no log entry, unlike a name that
// exists but cannot be opened.
TEST_F(KineticsPopfile, MissingFileIsNotFoundAndNoError)
{
    bool found = true;
    read_populations(kind_local, found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(log.empty());
}

TEST_F(KineticsPopfile, RefusesAFileOfAnotherAtomicModel)
{
    kf::atomic_model three = two_level_hydrogen();
    three.levels.push_back({.gas = 1, .stage = 2, .statwt = 1.0, .energy = 14.0});
    // Has the same number of levels as the written model, but both fall in one group, so only the
    // group count can give it away.
    kf::atomic_model two_groups_of_one = two_level_hydrogen();
    two_groups_of_one.levels[1].stage = 1;
    two_groups_of_one.level_to_group = {1, 1};
    const struct {
        const char* name;
        // Runs between the write and the read, so the file comes from one model and the stores
        // belong to another.
        std::function<void()> foreign_model;
    } cases[] = {
        {"one level more", [&] { load_model(three); }},
        {"one configuration changed",
         [&] {
             load_model(two_level_hydrogen(), {"1s(1)", "2p(0)"});
         }},
        {"a configuration longer",
         [&] {
             // The configuration in the file is the beginning of this one, so a comparison over
             // the shorter length alone would accept it.
             load_model(two_level_hydrogen(), {"1s(1)", "1s(0) 2p"});
         }},
        {"another group count", [&] { load_model(two_groups_of_one); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        // The case before left its foreign model loaded, so the file's own model is restored
        // before writing.
        load_model(two_level_hydrogen());
        set_population_zones(1, 5);
        set_zone_values(1, {0.5, 0.5}, 1e15);
        write_populations(kind_local);
        c.foreign_model();
        // The foreign model may have another number of groups, so the zone stores are set up again
        // to fit it.
        set_population_zones(1, 5);
        expect_read_refused(
            "Exception thrown in -read_dca_populations_header-:  Problem reading population output file.");
        // Status 0 means that the lines themselves were read without trouble and the refusal rests
        // on their content.
        EXPECT_EQ(log, "\nException reported in -read_dca_populations_header-:  io_status =    0\n");
    }
}

// In several cases the damage comes after good values: with a bad last population, the density and
// the first group have already been read. The stores can stay untouched only if nothing is put
// into them before the whole file has passed.
TEST_F(KineticsPopfile, RefusesDamagedFilesWithoutTouchingTheStores)
{
    const std::string good = golden("shot12_0007.pop");
    std::string bad_field = good;
    // The last occurrence is the population of group 2 in the zone block. All replacements here
    // are as long as the text they replace, so the other columns stay where they were.
    bad_field.replace(bad_field.rfind("4.5233E-01"), 10, "abc       ");
    std::string negative = good;
    negative.replace(negative.rfind("4.5233E-01"), 10, "-4.523E-01");
    std::string bad_density = good;
    // NaN can be read as a number, so it is caught only by a check of the value, not by the
    // conversion.
    bad_density.replace(bad_density.find("4.5233E+15"), 10, "     NaN  ");
    std::string bad_type = good;
    // These three characters are the end of the first line, where the type number stands.
    bad_type.replace(21, 3, "  0");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut inside the population lines", good.substr(0, good.rfind("     2        4.5233E-01"))},
        {"population field abc", bad_field},
        {"negative population", negative},
        {"electron density not finite", bad_density},
        {"format type 0", bad_type},
        {"cut inside the preamble", good.substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text("shot12_0007.pop", c.text);
        expect_read_refused("Exception thrown in -read_populations-:  Problem reading population output file.");
        // A search from position 0 that gives 0 means the log starts with this text. The status
        // after it is left open, as it depends on the damage.
        EXPECT_EQ(log.rfind("\nException reported in -read_populations-:  io_status =", 0), 0U) << log;
    }
}

TEST_F(KineticsPopfile, ReadsOlderLayoutsLineEndsAndExtraBlocks)
{
    const std::string good = golden("shot12_0007.pop");
    std::string type2 = good;
    type2.replace(21, 3, "  2");
    // Older zone line: the zone index in columns 20-22, ne in columns 74-85.
    std::string old_zone_line(85, ' ');
    old_zone_line.replace(0, 21, "# DCA zone index =  1");
    // Differs from the density of the golden file, so the expected 7.7e18 can come only from this
    // position in the old line.
    old_zone_line.replace(73, 12, "  7.7000E+18");
    // Replaces the zone line up to its newline, which stays, whatever the length of the new line.
    type2.replace(type2.find("# DCA zone index ="),
                  type2.find('\n', type2.find("# DCA zone index =")) - type2.find("# DCA zone index ="), old_zone_line);
    std::string crlf;
    for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Repeats everything from the last separator on, which gives two zone blocks where the stores
    // have one zone. The read must still succeed with the first.
    const std::string extra_block = good + good.substr(good.rfind("#\n# ------"));
    const struct {
        const char* name;
        std::string text;
        double ne;
    } cases[] = {{"format type 2", type2, 7.7e18}, {"CR LF", crlf, 4.5233e15}, {"extra block", extra_block, 4.5233e15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text("shot12_0007.pop", c.text);
        // Keeps the values read in the case before from satisfying the checks of this one.
        clear_stores();
        bool found = false;
        read_populations(kind_local, found);
        ASSERT_TRUE(found) << engine_error_state.trimmed_message();
        EXPECT_DOUBLE_EQ(population_stores_module().stored_local_e_dens(1), c.ne);
        EXPECT_DOUBLE_EQ(population_stores_module().stored_local_pop_group_spec(2, 1), 0.45233);
    }
}

TEST_F(KineticsPopfile, NamesTheFileByRunNameAndTimeIndex)
{
    const fs::path output = directory_.path() / "out";
    fs::create_directory(output);
    // The index is filled up to four digits but not cut, so 12345 keeps all five. A negative index
    // leaves out the underscore and number altogether, and an empty run name leaves a name that
    // begins with the underscore.
    const struct {
        std::string run;
        std::int32_t time_index;
        std::string prefix;
        std::string expected_name;
    } cases[] = {{"shot12", 7, "./", "./shot12_0007.pop"},
                 {"shot12", -1, output.string() + "/", output.string() + "/shot12.pop"},
                 {"", 7, "./", "./_0007.pop"},
                 {"shot12", 12345, "./", "./shot12_12345.pop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected_name);
        step_output().run_name = c.run;
        current_time_index = c.time_index;
        step_output().output_prefix = c.prefix;
        EXPECT_EQ(population_file_name(), c.expected_name);
        write_populations(kind_local);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const std::vector<std::string> lines = lines_of(file_text(c.expected_name));
        ASSERT_EQ(lines.size(), 36U);
        // The header holds the run name alone, without prefix or time index, and its line is
        // written even when the name is empty.
        EXPECT_EQ(lines[3], "#  RUN NAME:  " + c.run);
    }
}

TEST_F(KineticsPopfile, ModelWithoutLevelsWritesThePreambleAloneAndIsFoundOnRead)
{
    module_atomic& a = atomic_module();
    a.num_levels_level = 0;
    // Kind 5 does not exist, yet it raises no error here: with no levels, writing ends after the
    // preamble before the kind matters. UnknownKindWritesNoFileAndReadsNothing shows the refusal
    // once there are levels.
    for (const std::int32_t kind : {kind_local, 5}) {
        write_populations(kind);
        EXPECT_FALSE(engine_error_state.error_flag);
        const std::vector<std::string> lines = lines_of(file_text("shot12_0007.pop"));
        ASSERT_EQ(lines.size(), 7U);
        EXPECT_EQ(lines[0], "#  File format type:   3");
        EXPECT_EQ(lines[6], "#");
        bool found = false;
        read_populations(kind, found);
        EXPECT_TRUE(found);
    }
}

TEST_F(KineticsPopfile, RefusesValuesTooWideForTheirColumnsBeforeOpening)
{
    const struct {
        const char* name;
        // Each change goes one past the widest value that fits: two columns for atomic number and
        // stage hold up to 99, six for zone and group up to 999999.
        std::function<void()> widen;
    } cases[] = {
        {"atomic number 100", [] { atomic_module().atomnm(1) = 100.0; }},
        {"ion stage 100", [] { atomic_module().ionstg_level(2) = 100; }},
        {"group ion stage 100", [] { atomic_module().ionstg_group_spec(2) = 100; }},
        {"hydro zone 1000000", [] { run_state().intersected_zone_index(1) = 1000000; }},
        {"level mapped to group 1000000", [] { atomic_module().map_level_to_group_spec(1) = 1000000; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        // Undoes the change of the case before; without it that value would still be too wide and
        // hide a missing check in this case.
        load_model(two_level_hydrogen());
        set_population_zones(1, 5);
        c.widen();
        write_populations(kind_local);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  "Exception thrown in -write_populations-:  value too wide for the file format.");
        // The values are checked before the file is opened, so a refusal leaves not even an empty
        // file behind.
        EXPECT_FALSE(fs::exists("shot12_0007.pop"));
    }
}

TEST_F(KineticsPopfile, WideStatisticalWeightIsStarredWithOneWarningAndStillReads)
{
    // Above 9999, the most that the four columns hold. Unlike the widths refused in the test
    // above, this one is tolerated: the field is starred and the file is still written.
    atomic_module().statwt_level(1) = 12000.0;
    atomic_module().statwt_group_spec(1) = 12000.0;
    write_populations(kind_local);
    ASSERT_FALSE(engine_error_state.error_flag);
    const std::vector<std::string> lines = lines_of(file_text("shot12_0007.pop"));
    // The first level row and the first group row; the weight takes columns 49 to 52.
    EXPECT_EQ(lines[11].substr(48, 4), "****");
    EXPECT_EQ(lines[19].substr(48, 4), "****");
    // The stars fill just their own field, so the term and configuration after it keep their
    // columns.
    EXPECT_EQ(lines[11].substr(60), "2S          1s(1)");
    // Two weights are too wide, one in each table, but the log has a single warning.
    EXPECT_EQ(log, " Warning from -write_populations-:  statistical weight above 9999 written as ****\n");
    bool found = false;
    // The read succeeds only if it does not insist on a number in the weight columns.
    read_populations(kind_local, found);
    EXPECT_TRUE(found);
}

TEST_F(KineticsPopfile, FailedWriteIsAnErrorAndLeavesNoFile)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
    // This device can be opened but fails each write for lack of space, so the error arises in
    // writing and not in opening the file.
    fs::create_symlink("/dev/full", "shot12_0007.pop");
    write_populations(kind_local);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -write_populations-:  Problem writing population output file.");
    EXPECT_EQ(log.rfind("\nException reported in -write_populations-:  io_status =", 0), 0U) << log;
    // symlink_status looks at the link itself. A plain exists on the name would follow it to the
    // device, so this shows that the name is really gone from the directory.
    EXPECT_FALSE(fs::exists(fs::symlink_status("shot12_0007.pop")));
    bool found = true;
    engine_error_state = engine_error_record{};
    read_populations(kind_local, found);
    // After a failed write there is no partial file that a later read could take for a good one.
    EXPECT_FALSE(found);
}

TEST_F(KineticsPopfile, UnknownKindWritesNoFileAndReadsNothing)
{
    write_populations(2);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -write_populations-:  nothing to write");
    EXPECT_FALSE(fs::exists("shot12_0007.pop"));
    // A valid file is put in place so that the refusal can only come from the kind, not from a
    // missing file.
    write_text("shot12_0007.pop", golden("shot12_0007.pop"));
    engine_error_state = engine_error_record{};
    bool found = true;
    read_populations(2, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -read_populations-:  nothing to read");
}

}  // namespace

namespace {

TEST_F(KineticsPopfile, NameTakenByADirectoryIsAnOpenErrorOnWriteAndOnRead)
{
    fs::create_directory("shot12_0007.pop");
    write_populations(kind_local);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -write_populations-:  Problem opening population output file.");
    EXPECT_EQ(log.rfind("\nException reported in -write_populations-:  io_status =", 0), 0U) << log;
    // Clean-up after a failed open must not remove what already had that name, in contrast to a
    // failed write, where the name is removed.
    EXPECT_TRUE(fs::is_directory("shot12_0007.pop"));

    // The write has just set an error, so it is cleared to let the read report its own.
    engine_error_state = engine_error_record{};
    bool found = true;
    read_populations(kind_local, found);
    EXPECT_FALSE(found);
    // The name exists, so this counts as a failed open with an error, not as the silent result for
    // a missing file.
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -read_populations-:  Problem opening population output file.");
    EXPECT_FALSE(didevod::fortran::unit_is_open(population_unit));
}

}  // namespace

// The atomic-model file reader on the carbon fixtures (C V, C VI and the
// bare nucleus) in its layouts, and its refusals of bad files.

#include "atomic_test_model.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using atomic_test::trimmed;

// One expected row of the level section. `pop` and `spec` are 1-based indices into
// carbon_pop_groups and carbon_spec_groups: levels 2 and 3 share population group 2 but have
// spectral groups 2 and 3 to themselves.
struct Level {
    int stage, selected, pop, spec;
    double energy;
    std::string term, config;
};

// The carbon model as the generator writes it.
const std::vector<Level> carbon = {
    {5, 1, 1, 1, -882.08, "1S", "1s(2)"},   {5, 1, 2, 2, -583.12, "3S", "1s(1)2s(1)"},
    {5, 1, 2, 3, -574.18, "1P", "1s(1)2p(1)"}, {6, 1, 3, 4, -489.99, "2S", "1s(1)"},
    {6, 1, 4, 5, -122.50, "2P", "2p(1)"},   {7, 1, 5, 6, 0.0, "1S", ""},
};
// Five groups for six levels, because the 1s(1)2s(1) and 1s(1)2p(1) levels are joined under the
// latter's name. The last group reads "ionized" although the level it belongs to has an empty
// configuration.
const std::vector<std::string> carbon_pop_groups = {"1s(2)", "1s(1)2p(1)", "1s(1)", "2p(1)", "ionized"};
const std::vector<std::string> carbon_spec_groups = {"1s(2)", "1s(1)2s(1)", "1s(1)2p(1)",
                                                     "1s(1)",  "2p(1)",      "ionized"};
// One split index per group, in group order, as the format 5 fixture gives them. The older layouts
// are expected to hold -9 instead.
const std::vector<int> carbon_pop_splits = {0, 2, 0, 1, 3};
const std::vector<int> carbon_spec_splits = {0, 0, 1, 0, 2, 3};

// The group names expected where a layout brings no groups of its own: one group per level, in
// level order. The last name is then empty, not "ionized".
std::vector<std::string> level_configs()
{
    std::vector<std::string> configs;
    for (const Level& level : carbon) configs.push_back(level.config);
    return configs;
}

// Writes `value` right-aligned into columns first..last of line `number`.
void put(std::vector<std::string>& lines, int number, int first, int last, const std::string& value)
{
    // Line and column numbers count from 1, as in the reader's messages, so the cases can name the
    // same line they expect to see reported.
    std::string& line = lines[static_cast<std::size_t>(number - 1)];
    const std::size_t width = static_cast<std::size_t>(last - first + 1);
    if (line.size() < static_cast<std::size_t>(last)) line.resize(static_cast<std::size_t>(last), ' ');
    // `value` must not be longer than the field, since the padding is an unsigned difference.
    // Columns 31 to 33 with "6" give a width of 3 and two blanks before the digit; the rest of the
    // line keeps its columns.
    line.replace(static_cast<std::size_t>(first - 1), width, std::string(width - value.size(), ' ') + value);
}

// The reader takes only a gas number and works on global tables, flags and an error record, so
// each test has to set up that state first. The usual order is prepare_gases, install a model for
// the gas, read it, then look at the error record before the tables.
class AtomicAtmReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        nonlocal_calc_flag = 0;
        atomic_test::prepare_gases(2);
    }
    void TearDown() override
    {
        // Both globals outlive the test, so a refused file or a non-local case must not leave its
        // mark on the next one.
        nonlocal_calc_flag = 0;
        engine_error_state = engine_error_record{};
    }

    // The returned path is what the reader's messages are expected to quote, so the refusal cases
    // build their expected text from it.
    std::filesystem::path install(const std::vector<std::string>& lines, int gas = 1,
                                  std::string_view name = "c5.atm")
    {
        return atomic_test::install_model(tmp_.path(), lines, gas, name);
    }
    std::filesystem::path install_fixture(std::string_view name, int gas = 1)
    {
        return install(atomic_test::read_lines(atomic_test::fixture(name)), gas, name);
    }
    // Leading blanks survive the trimming: several expected texts begin with a space.
    static std::string message() { return std::string(engine_error_state.trimmed_message()); }

    // GoogleTest makes a new fixture object for each test, so no test sees the files of another.
    didevod::test::TempDir tmp_;
};

TEST_F(AtomicAtmReader, ReadsTheCarbonModelInFormatFive)
{
    install_fixture("c5.atm");
    read_atomic_model_file(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();

    const atm_file_tables& t = atm_tables();
    const auto& atomic = atomic_module();
    EXPECT_EQ(t.atm_file_format(1), 5);
    EXPECT_EQ(t.atm_file_atomic_number(1), 6);
    EXPECT_EQ(t.atm_file_num_levels_level(1), 6);
    EXPECT_EQ(t.atm_file_num_trans_level(1), 9);
    EXPECT_EQ(t.atm_num_trans_rad_in_gas(1), 8);
    EXPECT_EQ(t.atm_num_trans_impl_in_gas(1), 0);
    // The expected path contains no "..": a data file name relative to the model's own folder,
    // such as ../../Z06_C/data/z06_x.dat in the refusal cases, is resolved from lib/Z06_C/atm up
    // to lib and down again.
    EXPECT_EQ(trimmed(atomic.zozevu_filename(1)), (tmp_.path() / "lib/Z06_C/data/z06_c.dat").string());
    EXPECT_EQ(trimmed(atomic.atomic_data_dir(1)), (tmp_.path() / "lib").string());

    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const Level& level = carbon[static_cast<std::size_t>(i - 1)];
        EXPECT_DOUBLE_EQ(t.atm_file_energy_level(i, 1), level.energy);
        // Compared untrimmed, so the blank fill to 10 characters is checked too. The two-letter
        // terms plus eight blanks make exactly 10.
        EXPECT_EQ(t.atm_file_term_sym_level(i, 1), (level.term + "        ").substr(0, 10));
        EXPECT_EQ(trimmed(t.atm_file_config_level(i, 1)), level.config);
        EXPECT_EQ(atomic.ion_index_level(i, 1), level.stage);
        EXPECT_EQ(atomic.level_selection_level(i, 1), level.selected);
        EXPECT_EQ(t.atm_file_sc_index_pop(i, 1), level.pop);
        EXPECT_EQ(t.atm_file_sc_index_spec(i, 1), level.spec);
    }
    // The bare nucleus has no configuration, and its field must be all 130 blanks; the word
    // "ionized" appears only in the group tables.
    EXPECT_EQ(t.atm_file_config_level(6, 1), std::string(130, ' '));

    ASSERT_EQ(t.atm_file_num_levels_group_pop(1), 5);
    ASSERT_EQ(t.atm_file_num_levels_group_spec(1), 6);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(trimmed(t.atm_file_config_group_pop(j, 1)), carbon_pop_groups[std::size_t(j - 1)]);
        EXPECT_EQ(trimmed(t.atm_file_config_etdp(j, 1)), carbon_pop_groups[std::size_t(j - 1)]);
        EXPECT_EQ(t.atm_file_split_index_pop(j, 1), carbon_pop_splits[std::size_t(j - 1)]);
    }
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(trimmed(t.atm_file_config_group_spec(j, 1)), carbon_spec_groups[std::size_t(j - 1)]);
        EXPECT_EQ(t.atm_file_split_index_spec(j, 1), carbon_spec_splits[std::size_t(j - 1)]);
    }
    EXPECT_EQ(t.atm_file_config_group_pop(5, 1), "ionized" + std::string(123, ' '));
    // Nothing of gas 2 was touched.
    EXPECT_EQ(t.atm_file_format(2), -1);
    EXPECT_EQ(atomic.ion_index_level(1, 2), 0);
}

// Format 0 has neither kind of group, format 1 only population groups, format 2 both. Where a kind
// is missing, each level becomes its own group with its own configuration as the name, so the
// level indices run 1 to 6.
TEST_F(AtomicAtmReader, OlderLayoutsTakeTheirGroupsFromTheLevelsWhereTheyHaveNone)
{
    struct Case {
        std::string file;
        int format, transitions;
        std::vector<std::string> pop_configs, spec_configs;
        std::vector<int> level_pop, level_spec;
        // Whether the population groups' text is also expected in atm_file_config_etdp; for
        // formats 0 and 1 that table stays blank.
        bool etd_written;
    };
    const std::vector<Case> cases = {
        {"c0.atm", 0, 0, level_configs(), level_configs(), {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, false},
        {"c1.atm", 1, 0, carbon_pop_groups, level_configs(), {1, 2, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, false},
        {"c2.atm", 2, 9, carbon_pop_groups, carbon_spec_groups, {1, 2, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        atomic_test::prepare_gases(1);
        install_fixture(c.file);
        read_atomic_model_file(1);
        ASSERT_FALSE(engine_error_state.error_flag) << message();

        const atm_file_tables& t = atm_tables();
        EXPECT_EQ(t.atm_file_format(1), c.format);
        EXPECT_EQ(t.atm_file_num_trans_level(1), c.transitions);
        // Zero even for format 2, whose transition total is 9; the format 5 fixture has 8 here.
        EXPECT_EQ(t.atm_num_trans_rad_in_gas(1), 0);
        ASSERT_EQ(t.atm_file_num_levels_group_pop(1), static_cast<int>(c.pop_configs.size()));
        ASSERT_EQ(t.atm_file_num_levels_group_spec(1), static_cast<int>(c.spec_configs.size()));
        for (std::size_t j = 0; j < c.pop_configs.size(); ++j) {
            const int row = static_cast<int>(j) + 1;
            EXPECT_EQ(trimmed(t.atm_file_config_group_pop(row, 1)), c.pop_configs[j]);
            EXPECT_EQ(trimmed(t.atm_file_config_etdp(row, 1)), c.etd_written ? c.pop_configs[j] : "");
            EXPECT_EQ(t.atm_file_split_index_pop(row, 1), -9);
        }
        for (std::size_t j = 0; j < c.spec_configs.size(); ++j) {
            const int row = static_cast<int>(j) + 1;
            EXPECT_EQ(trimmed(t.atm_file_config_group_spec(row, 1)), c.spec_configs[j]);
            EXPECT_EQ(t.atm_file_split_index_spec(row, 1), -9);
        }
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(t.atm_file_sc_index_pop(i, 1), c.level_pop[std::size_t(i - 1)]) << i;
            EXPECT_EQ(t.atm_file_sc_index_spec(i, 1), c.level_spec[std::size_t(i - 1)]) << i;
            EXPECT_DOUBLE_EQ(t.atm_file_energy_level(i, 1), carbon[std::size_t(i - 1)].energy) << i;
        }
    }
}

// Both files are read into different gases and then compared row by row. The strings are compared
// untrimmed, so a carriage return left at the end of a text would show up as a difference.
TEST_F(AtomicAtmReader, CrLfFileReadsLikeTheLfFileIntoItsOwnGas)
{
    install_fixture("c5.atm", 1);
    read_atomic_model_file(1);
    install_fixture("c5_crlf.atm", 2);
    read_atomic_model_file(2);
    ASSERT_FALSE(engine_error_state.error_flag) << message();

    const atm_file_tables& t = atm_tables();
    const auto& atomic = atomic_module();
    EXPECT_EQ(t.atm_file_format(2), t.atm_file_format(1));
    EXPECT_EQ(t.atm_file_num_levels_group_spec(2), t.atm_file_num_levels_group_spec(1));
    EXPECT_EQ(atomic.zozevu_filename(2), atomic.zozevu_filename(1));
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.atm_file_energy_level(row, 2), t.atm_file_energy_level(row, 1));
        EXPECT_EQ(t.atm_file_term_sym_level(row, 2), t.atm_file_term_sym_level(row, 1));
        EXPECT_EQ(t.atm_file_config_level(row, 2), t.atm_file_config_level(row, 1));
        EXPECT_EQ(t.atm_file_config_group_spec(row, 2), t.atm_file_config_group_spec(row, 1));
        EXPECT_EQ(t.atm_file_config_etds(row, 2), t.atm_file_config_etds(row, 1));
        EXPECT_EQ(t.atm_file_split_index_spec(row, 2), t.atm_file_split_index_spec(row, 1));
    }
}

TEST_F(AtomicAtmReader, ShiftedTermsAndBraceGroupsAreNormalised)
{
    install_fixture("c5_term_shifted.atm");
    read_atomic_model_file(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // The term must start in the first character of its field, wherever it stood in the file.
    EXPECT_EQ(atm_tables().atm_file_term_sym_level(2, 1), "3P        ");

    atomic_test::prepare_gases(1);
    install_fixture("c5_braces.atm");
    read_atomic_model_file(1);
    // The unclosed group of level 3 is reported, and the reading goes on.
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), "Unable to parse configuration string: 1s(1)2p(1){x");
    const atm_file_tables& t = atm_tables();
    // Level configurations lose their brace group. Level 3 keeps the part before its unclosed
    // brace, even though that brace is reported as an error.
    EXPECT_EQ(trimmed(t.atm_file_config_level(2, 1)), "1s(1)2s(1)");
    EXPECT_EQ(trimmed(t.atm_file_config_level(3, 1)), "1s(1)2p(1)");
    // Level 6 comes after the faulty level 3, so its ion index shows that the level section was
    // read to its end.
    EXPECT_EQ(atomic_module().ion_index_level(6, 1), 7);
    EXPECT_EQ(t.atm_file_num_levels_group_spec(1), 6);
    EXPECT_EQ(trimmed(t.atm_file_config_group_spec(3, 1)), "1s(1)2p(1)");
    // The same group text is kept twice: with its braces here, without them in
    // atm_file_config_group_spec.
    EXPECT_EQ(trimmed(t.atm_file_config_etds(3, 1)), "1s(1)2p(1){J=1}");
    EXPECT_EQ(trimmed(t.atm_file_config_group_spec(6, 1)), "ionized");

    // A group text without any blank ends with its 120-character field.
    atomic_test::prepare_gases(1);
    auto lines = atomic_test::read_lines(atomic_test::fixture("c5.atm"));
    lines[42] = lines[42].substr(0, 22) + std::string(120, 'x') + "overflow";
    install(lines);
    read_atomic_model_file(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(atm_tables().atm_file_config_group_spec(1, 1), std::string(120, 'x') + std::string(10, ' '));
    EXPECT_EQ(atm_tables().atm_file_config_etds(1, 1), std::string(120, 'x') + std::string(10, ' '));
}

// Follows the Fortran rule for a scale factor of one on input: a number without an exponent is
// divided by 10, so -122.50 becomes -12.25, while one with an exponent is taken as written, so
// -4.8999D+02 is -489.99.
TEST_F(AtomicAtmReader, EnergyWithoutExponentIsReadWithScaleFactorOne)
{
    auto lines = atomic_test::read_lines(atomic_test::fixture("c5.atm"));
    put(lines, 22, 38, 59, "-122.50");
    put(lines, 21, 38, 59, "-4.8999D+02");
    install(lines);
    read_atomic_model_file(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_DOUBLE_EQ(atm_tables().atm_file_energy_level(5, 1), -12.25);
    EXPECT_DOUBLE_EQ(atm_tables().atm_file_energy_level(4, 1), -489.99);
}

// Each case spoils one thing in a readable fixture, or picks a fixture or run mode that must be
// refused, and compares the whole message. The expected texts differ in leading blanks and
// wording, so they are spelled out instead of being built from one pattern.
TEST_F(AtomicAtmReader, RefusesBadFilesWithCodeOneAndAMessage)
{
    const std::string tag = "Exception thrown in -read_atomic_model_file-:  ";
    using Edit = std::function<void(std::vector<std::string>&)>;
    struct Case {
        const char* name;
        std::string fixture;
        Edit edit;
        int nonlocal;
        std::function<std::string(const std::string& path)> expected;
    };
    // For messages that do not quote the file: the text is captured by value and the path is
    // ignored.
    const auto fixed = [](std::string text) { return [text](const std::string&) { return text; }; };
    // The format 0 case leaves its file unedited: c0.atm is accepted when nonlocal_calc_flag is 0,
    // so the flag alone causes the refusal.
    const std::vector<Case> cases = {
        {"format 6", "c5.atm", [](auto& l) { put(l, 2, 31, 33, "6"); }, 0,
         fixed(tag + "Bad value for <atm_file_format>")},
        {"format -1", "c5.atm", [](auto& l) { put(l, 2, 31, 33, "-1"); }, 0,
         fixed(tag + "Bad value for <atm_file_format>")},
        {"format 0 in a non-local run", "c0.atm", [](auto&) {}, 1,
         fixed(tag + "Non-local calculations require new ATM files")},
        {"missing data file", "c5.atm", [](auto& l) { l[3] = "Data file:      ../../Z06_C/data/z06_x.dat"; }, 0,
         [](const std::string& p) {
             return " For atomic model file: <" + p +
                    ">,## the atomic database file <../../Z06_C/data/z06_x.dat> does not exist.";
         }},
        {"no levels", "c5.atm", [](auto& l) { put(l, 10, 49, 56, "0"); }, 0,
         fixed(tag + "Total # E Levels in file = 0")},
        {"group index out of sequence", "c5_group_out_of_sequence.atm", [](auto&) {}, 0,
         [tag](const std::string& p) {
             // The message holds a backslash followed by the letter n, two characters, not a line
             // break.
             return " " + tag + "\\n  Level index matching problem for file:  " + p;
         }},
        {"level index out of sequence", "c5.atm", [](auto& l) { put(l, 20, 1, 5, "4"); }, 0,
         [tag](const std::string& p) {
             return " " + tag + "\\n  Level index matching problem for file:  " + p;
         }},
        {"file ends early", "c5.atm", [](auto& l) { l.resize(40); }, 0,
         [tag](const std::string& p) {
             // With 40 lines left, the line reported is 41, the first one that could not be read.
             return tag + "Unexpected end of file at line 41 of Atomic Model file:  " + p;
         }},
        {"malformed count", "c5.atm", [](auto& l) { put(l, 11, 49, 56, "9x"); }, 0,
         [tag](const std::string& p) { return tag + "Bad integer field at line 11 of Atomic Model file:  " + p; }},
        {"ion index 0", "c5.atm", [](auto& l) { put(l, 19, 6, 10, "0"); }, 0,
         [tag](const std::string& p) {
             return tag + "Ion index outside 1 to 103 at line 19 of Atomic Model file:  " + p;
         }},
        {"ion index 104", "c5.atm", [](auto& l) { put(l, 19, 6, 10, "104"); }, 0,
         [tag](const std::string& p) {
             return tag + "Ion index outside 1 to 103 at line 19 of Atomic Model file:  " + p;
         }},
        {"selection flag beyond 16 bits", "c5.atm", [](auto& l) { put(l, 18, 11, 16, "40000"); }, 0,
         [tag](const std::string& p) {
             // A signed 16-bit value ends at 32767, so 40000 does not fit.
             return tag + "Selection flag outside the 16-bit range at line 18 of Atomic Model file:  " + p;
         }},
        {"too many population groups", "c5.atm", [](auto& l) { put(l, 26, 66, 73, "75001"); }, 0,
         fixed("Exception  in -read_atomic_model_file-: number of population groups for element Z =  6 "
               "is too big (  75001 )")},
        {"selected level beyond the spectral groups", "c5.atm", [](auto& l) { put(l, 23, 32, 37, "7"); }, 0,
         [tag](const std::string& p) {
             return tag + "Group index of level 6 outside its group section in Atomic Model file:  " + p;
         }},
        {"data file name beyond 320 characters", "c5.atm",
         [](auto& l) { l[3] = "Data file:      ../../" + std::string(310, 'x') + "/z06_c.dat"; }, 0,
         [tag](const std::string& p) {
             // The name has 6 + 310 + 10 = 326 characters, so it is refused as written, before its
             // resolved length matters.
             return tag + "Atomic data file name longer than 320 characters at line 4 of Atomic Model file:  " + p;
         }},
        {"resolved data file path beyond 320 characters", "c5.atm",
         [](auto& l) { l[3] = "Data file:      ../../" + std::string(300, 'x') + "/z06_c.dat"; }, 0,
         [tag](const std::string& p) {
             // Here the name has 6 + 300 + 10 = 316 characters and fits. Resolving it drops the
             // leading ../../ but puts the temporary folder and /lib/ in front, giving 315
             // characters plus the length of that folder's path, which passes 320.
             return tag +
                    "Resolved atomic data file path longer than 320 characters for the name at line 4 of Atomic "
                    "Model file:  " +
                    p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atomic_test::prepare_gases(1);
        // Set for every case, so the one non-local case does not carry over into those after it.
        nonlocal_calc_flag = c.nonlocal;
        std::vector<std::string> lines = atomic_test::read_lines(atomic_test::fixture(c.fixture));
        c.edit(lines);
        const std::string path = install(lines).string();
        read_atomic_model_file(1);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), c.expected(path));
    }
}

TEST_F(AtomicAtmReader, MissingModelFileIsNamedInTheMessage)
{
    // Neither a missing file nor one that is no regular file is read.
    std::vector<std::string> paths = didevod::test::PathsThatAreNoRegularFiles(tmp_);
    paths.push_back((tmp_.path() / "lib/Z06_C/atm/none.atm").string());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // No prepare_gases call comes between the paths, so the record is cleared by hand;
        // otherwise the code and flag of the previous path would still stand.
        engine_error_state = engine_error_record{};
        // The name is entered directly, because install would write a readable model.
        atomic_module().atomic_model_filename.assign(1, path);
        read_atomic_model_file(1);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), " Cannot open Atomic Model file:  " + path + "   [Exception thrown in -read_atomic_model_file-]");
    }
}

// A format-0 model of n levels of one ion stage.
std::vector<std::string> generated_model(int n)
{
    std::vector<std::string> lines = atomic_test::read_lines(atomic_test::fixture("c0.atm"));
    lines.resize(14);
    put(lines, 10, 49, 56, std::to_string(n));
    char line[96];
    for (int i = 1; i <= n; ++i) {
        // The widths are the file's columns: index 1 to 5, ion index 6 to 10, selection flag 11 to
        // 16, energy 17 to 38, then term and configuration after two blanks each. A five-digit
        // index still fits its field, and the line of 57 characters fits the buffer.
        std::snprintf(line, sizeof line, "%5d%5d%6d%22.12E  %-10s  %s", i, 5, 1, -0.01 * i, "1S", "1s(2)");
        lines.emplace_back(line);
    }
    return lines;
}

// Checks both sides of the limit: 75000 levels are read completely, and one more is refused.
TEST_F(AtomicAtmReader, LevelCapacityIs75000)
{
    atomic_test::prepare_gases(1);
    install(generated_model(75000));
    read_atomic_model_file(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(atm_tables().atm_file_num_levels_level(1), 75000);
    // Level 75000 was written as -0.01 * 75000, so the last row is shown to hold its own value.
    EXPECT_DOUBLE_EQ(atm_tables().atm_file_energy_level(75000, 1), -750.0);
    // Format 0 makes one group per level even though all the configurations are the same text, so
    // the group table must hold 75000 rows as well.
    EXPECT_EQ(atm_tables().atm_file_num_levels_group_spec(1), 75000);

    atomic_test::prepare_gases(1);
    install(generated_model(75001));
    read_atomic_model_file(1);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(),
              "Exception  in -read_atomic_model_file-: number of levels for element Z =  6 is too big (  75001 )");
}

}  // namespace

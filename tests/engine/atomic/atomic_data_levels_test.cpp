// The levels section: refusals of levels the engine cannot hold, and the
// map of the selected levels onto the gas's range.

#include "atomic_data_test_support.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace atomic_data_test;

namespace {

// Must equal the line in c14.dat character for character: write_variant replaces whole equal lines
// only, and without a match the copy stays unchanged and the expected refusal does not come. The
// cases below also cut it at fixed positions.
const std::string level_3_line =
    "     3     5          1P              -5.7418000E+02  3.000E+00     1.0  0.00E+00  0.00E+00  0.00E+00";

class AtomicDataLevels : public ::testing::Test {
protected:
    // Indexed by the file's level number; holds the level's index within the gas, or 0 for a level
    // that is not selected.
    engine_array<std::int32_t, 1> map;
    didevod::test::TempDir temp;

    // Sets up the gas before both passes run, as the selection has to be numbered before the
    // reader can map levels. When the counting pass fails, the stored counts stay at 0.
    two_passes read(const std::filesystem::path& path, const std::vector<std::int16_t>& selection)
    {
        prepare_gas(path, carbon_stages, selection);
        return read_gas(map);
    }
    two_passes read(const std::filesystem::path& path) { return read(path, {1, 1, 1, 1, 1, 1}); }
};

TEST_F(AtomicDataLevels, MoreLevelsThanTheFileMayHoldAreRefused)
{
    std::vector<std::string> lines = atomic_test::read_lines(fixture("c14.dat"));
    // Finds the line by its full text; the ASSERT keeps the end iterator from being written
    // through. The new count, 75001, is one above the limit of 75000 and ends in the same column
    // as the old one.
    const auto count = std::find(lines.begin(), lines.end(), "Number of energy levels:                         6");
    ASSERT_NE(count, lines.end());
    *count = "Number of energy levels:                     75001";
    const std::filesystem::path path = temp.path() / "too_many.dat";
    atomic_test::write_lines(path, lines);
    const two_passes passes = read(path);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_message(), " Number of energy levels in file [   75001] exceeds max allow [   75000]:     "
                               "[Exception thrown in -read_zozevu_energy_lev_data-]");
    // The refusal comes before any level is mapped or transition counted.
    EXPECT_EQ(map(1), 0);
    EXPECT_EQ(passes.counted.total, 0);
}

TEST_F(AtomicDataLevels, SelectedLevelsMustFillTheGasRange)
{
    // The sixth level is left out while the levels are numbered and switched on only afterwards.
    // Selecting it from the start would give a gas range of six, and the mismatch under test would
    // not arise.
    prepare_gas(fixture("c14.dat"), carbon_stages, {1, 1, 1, 1, 1, 0});
    // The model numbered five levels; the file now has six selected.
    atomic_module().level_selection_level(6, 1) = 1;
    read_gas(map);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(error_message(), "check lkmax in -read_atomic_data_file_main-");
}

TEST_F(AtomicDataLevels, MissingIonStageStopsTheReader)
{
    // Leaves stages 5 and 7 selected with no level of stage 6 between them, which breaks the rule
    // that the stages of a model are adjacent.
    const two_passes passes = read(fixture("c14.dat"), {1, 1, 1, 0, 0, 1});
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_message(), " Ground state level index < 1 for gas with Atomic Number =  6 :   Atomic Models must "
                               "include adjacent ionization stages.   [Exception thrown in -read_atomic_data_file_main-]");
    EXPECT_EQ(passes.counted.total, 0);
}

TEST_F(AtomicDataLevels, NegativeSelectionFlagIsNotSelected)
{
    const two_passes passes = read(fixture("c14.dat"), {1, 1, 1, 1, -1, 1});
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // (5,4) and (6,5) need level 5.
    EXPECT_EQ(passes.counted.total, 7);
    EXPECT_EQ(map(5), 0);
    // Selected levels are numbered without gaps, so file level 6 takes gas index 5 when level 5
    // drops out. Index 5 then holds the energy of file level 6, which is 0.
    EXPECT_EQ(map(6), 5);
    EXPECT_EQ(atomic_module().energy_level(5), 0.0);
}

struct refusal_case {
    const char* name;
    std::vector<line_replacement> change;
    const char* message_part;
};

TEST_F(AtomicDataLevels, MalformedLevelsAreReadErrorsNamingTheFile)
{
    // Each case spoils one thing in the levels section. The numeric ones sit just outside the
    // accepted range: ion stage 0 where 1 to 103 is allowed, or 26 per-orbital values where 25 is
    // the most.
    const refusal_case cases[] = {
        {"index out of sequence",
         {{level_3_line, {"     4" + level_3_line.substr(6)}}},
         "level index       4 read where the file's level       3 was due"},
        {"statistical weight 0",
         {{level_3_line, {level_3_line.substr(0, 53) + "0.000E+00" + level_3_line.substr(63)}}},
         "statistical weight <= 0 of selected file level       3"},
        {"ion stage 0", {{level_3_line, {level_3_line.substr(0, 7) + "    0" + level_3_line.substr(12)}}},
         "ion stage           0 outside           1 ..         103"},
        {"too many per-orbital values", {{"2 4.9010E+02 8.4190E+01", {"26 4.9010E+02 8.4190E+01"}}},
         "per-orbital value count          26 outside           0 ..          25"},
        {"malformed energy", {{level_3_line, {level_3_line.substr(0, 40) + "x" + level_3_line.substr(41)}}},
         "in section <levels>"},
        {"file ends inside a level", {{level_3_line, {level_3_line, " 1s(1)2p(1)"}}}, "in section <levels>"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<line_replacement> change = c.change;
        const std::filesystem::path path = write_variant(temp.path(), "c14.dat", change);
        // Replacing lines cannot shorten the file, so this case also drops everything after the
        // level line and the one inserted below it. It is picked out by its name, so renaming the
        // case would turn the cut off.
        if (std::string(c.name) == "file ends inside a level") {
            std::vector<std::string> lines = atomic_test::read_lines(path);
            const auto at = std::find(lines.begin(), lines.end(), level_3_line);
            lines.erase(at + 2, lines.end());
            atomic_test::write_lines(path, lines);
        }
        read(path);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_NE(error_message().find(c.message_part), std::string::npos) << error_message();
        // The path has to appear in the message, so that a user can tell which data file was at
        // fault.
        EXPECT_NE(error_message().find(path.string()), std::string::npos) << error_message();
    }
}

}  // namespace

// The level and transition block of tabulated atomic data in the
// energy-and-transition-data file: a hydrogen atom with its 1s and 2p levels
// and Lyman alpha.

#include "engine/los/level_transition_tables.h"
#include "engine/los/spectra_and_images.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/engine/los/failed_write_check.h"
#include "tests/engine/los/grid_fixtures.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fortran = didevod::fortran;

// One atom whose indices all count from 1: the transition names level 2 as upper and level 1 as
// lower, and transition_map holds 1 for the first transition. The printed block and each refused
// case start from this table.
aed_level_tables_type hydrogen()
{
    aed_level_tables_type t;
    t.gas_index = 1;
    t.atomic_number = 1;
    t.first_level = 1;
    t.last_level = 2;
    t.levels = {{1, 0.0, 2.0, 0.5, "1s", "1s 2S"}, {1, 10.2, 8.0, 1.5, "2p", "2p 2P"}};
    t.transitions = {{2, 1, 1, 10.2f, 0.4162f}};
    t.transition_map = {1};
    return t;
}

class LosTransitionTables : public ::testing::Test {
protected:
    // The tables, the step's flag and the error record are shared by the whole process, so each
    // test sets them itself instead of relying on what ran before.
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        step_output().etd_written = false;
        aed_level_tables() = hydrogen();
    }

    // Units are closed before the error record is reset, so an error raised by a late close cannot
    // leak into the next test.
    void TearDown() override
    {
        close_output_units();
        aed_level_tables() = aed_level_tables_type{};
        step_output().etd_written = false;
        engine_error_state = engine_error_record{};
    }

    // Runs the writer on a fresh file and returns its lines. The file is always opened on
    // level_transition_data_unit, whatever unit_index is passed, so a call for another unit shows
    // up as an empty result. The units are closed before reading so that the text is complete.
    std::vector<std::string> write(std::int32_t unit_index)
    {
        const std::filesystem::path file = directory.path() / "r.etd";
        EXPECT_EQ(fortran::open_unit(level_transition_data_unit, file.string()), 0);
        write_level_and_trans_tables(unit_index);
        close_output_units();
        return SplitLines(ReadFileText(file));
    }

    // As a member it outlives TearDown, which closes the units while the directory object still
    // exists.
    grid_test::InTempDirectory directory;
};

// Pads the symbol to 10 characters and the label to 130. Neither may be longer, because the
// subtraction is unsigned and would wrap to a huge count.
std::string level_line(const std::string& head, const std::string& symbol, const std::string& label)
{
    return head + symbol + std::string(10 - symbol.size(), ' ') + label + std::string(130 - label.size(), ' ');
}

TEST_F(LosTransitionTables, WritesTheLevelsAndTheMappedTransitions)
{
    const std::string rule = "# ----------------------------------------------------------------";
    const std::vector<std::string> expected = {
        rule,
        "#",
        "#  For gas index    =     1    Atomic number =     1",
        "#  Number of levels =     2    Min. index    =     1    Max. index =     2",
        "#",
        "# index     stage      energy          weight      J        symbol",
        "#",
        level_line("     1        1      0.000000E+00       2.0000000E+00       0.5         ", "1s", "1s 2S"),
        level_line("     2        1      1.020000E+01       8.0000000E+00       1.5         ", "2p", "2p 2P"),
        "#",
        "# Transition data:",
        "#",
        "# Number of transitions =       1",
        "#",
        "# upper  lower    trans   trans.  energy         osc. str./",
        "# level  level    index   type    (eV)           edge xsec (MB)",
        "#",
        "      2     1        1     1      1.02000E+01      4.162E-01",
        rule,
    };
    EXPECT_EQ(write(level_transition_data_unit), expected);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(step_output().etd_written);
    // 72 characters of numbers and gaps, 10 of symbol and 130 of label make 212. Trailing blanks
    // count, so a short label does not shorten the line.
    EXPECT_EQ(expected[7].size(), 212u);
}

TEST_F(LosTransitionTables, WritesNothingForAnotherUnitOrTablesAlreadyWritten)
{
    EXPECT_TRUE(write(84).empty());
    EXPECT_FALSE(step_output().etd_written);
    step_output().etd_written = true;
    EXPECT_TRUE(write(level_transition_data_unit).empty());
    // Cleared again so that the empty tables, not the flag, are what stops the next write.
    step_output().etd_written = false;
    aed_level_tables() = aed_level_tables_type{};
    EXPECT_TRUE(write(level_transition_data_unit).empty());
    EXPECT_FALSE(step_output().etd_written);
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(LosTransitionTables, TablesThatDoNotFitTheirFieldsOrArraysAreRefused)
{
    // Each case spoils one field of otherwise good tables, so the detail text can only come from
    // that field.
    struct refusal {
        const char* what;
        void (*spoil)(aed_level_tables_type&);
        const char* detail;
    };
    // The bad values sit just past their limits: level 3 of 2, map entry 2 of 1, 11 characters for
    // 10 and 131 for 130.
    const refusal cases[] = {
        {"first level 0", [](aed_level_tables_type& t) { t.first_level = 0; }, "Bad value for <first_level>"},
        {"last level beyond the levels", [](aed_level_tables_type& t) { t.last_level = 3; },
         "Bad value for <last_level>"},
        {"map entry beyond the transitions", [](aed_level_tables_type& t) { t.transition_map = {1, 2}; },
         "Bad value for <transition_map>"},
        {"upper level beyond the levels", [](aed_level_tables_type& t) { t.transitions[0].upper = 3; },
         "Bad value for <upper_level>"},
        {"lower level negative", [](aed_level_tables_type& t) { t.transitions[0].lower = -1; },
         "Bad value for <lower_level>"},
        {"symbol of 11 characters", [](aed_level_tables_type& t) { t.levels[1].symbol = "2p-extended"; },
         "Level symbol longer than 10 characters"},
        {"label of 131 characters", [](aed_level_tables_type& t) { t.levels[0].label = std::string(131, 'x'); },
         "Level label longer than 130 characters"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture functions run by hand here, because the cases share one test and the last
        // error and spoiled tables would otherwise carry over. SetUp has to come before spoil, as
        // it reloads the tables.
        TearDown();
        SetUp();
        c.spoil(aed_level_tables());
        // Even a fault in the second level leaves the file empty, so a refusal never leaves half a
        // block behind.
        EXPECT_TRUE(write(level_transition_data_unit).empty());
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -write_level_and_trans_tables-:  ") + c.detail);
        EXPECT_FALSE(step_output().etd_written);
    }
}

TEST_F(LosTransitionTables, ABlockThatCannotBeWrittenFailsTheStepAtItsClose)
{
    // On Linux this device opens normally but fails writes with "no space left". The write itself
    // reports no error here; the failure surfaces only when the unit is closed.
    ASSERT_EQ(fortran::open_unit(level_transition_data_unit, "/dev/full"), 0);
    write_level_and_trans_tables(level_transition_data_unit);
    ASSERT_FALSE(engine_error_state.error_flag);
    expect_close_fails_naming("Energy and Transition Data");
}

}  // namespace
}  // namespace didevod::test

/*
 * Writes the hydrogen model through write_atdata_to_etd_file and checks the text of run.etd, then
 * feeds the writer indices it must refuse. The writer and the tests share the
 * step_output().etd_written flag: a successful write sets it, a second call in the same step then
 * writes nothing, and a refused write leaves it false. A test writes first and calls written_file
 * last, since that closes the units before reading.
 */
#include "engine/driver/etd_file.h"

#include "engine/runtime/output_files.h"
#include "engine/state/fortran_units.h"
#include "tests/engine/driver/driver_test_support.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace didevod::test {
namespace {

// The date line of the header, which depends on when the file is written.
std::string without_date_lines(const std::string& text)
{
    std::istringstream in(text);
    std::string kept;
    // Lines are joined again with a newline each, so a missing newline at the end of the file goes
    // unnoticed.
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#  Date and Time of Calculation:"))
            kept += line + "\n";
    return kept;
}

class EtdFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_driver_state();
        load_hydrogen_model();
        set_active_atomic_model(1);
        set_banner_clock(&fixed_banner_time);
        step_output().spectrum_step = false;
        open_output_files(3);
        ASSERT_FALSE(engine_error_state.error_flag);
    }
    void TearDown() override
    {
        // The clock set in SetUp is not tied to the lifetime of the fixture, so it has to be put
        // back by hand.
        set_banner_clock(nullptr);
        fortran::close_all_units();
    }

    std::string written_file()
    {
        close_output_units();
        return ReadFileText(directory.run_path() / "run.etd");
    }

    step_directory directory;
    RecordingCallbacks receiver;
};

TEST_F(EtdFile, MatchesTheHydrogenModelFixture)
{
    write_atdata_to_etd_file(level_transition_data_unit);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(step_output().etd_written);
    const std::string text = written_file();
    EXPECT_EQ(without_date_lines(text),
              without_date_lines(ReadFileText(std::filesystem::path(DIDEVOD_TEST_DATA_DIR) / "engine" / "driver" /
                                           "hydrogen_model.etd")));
}

TEST_F(EtdFile, ListsLevelsAboveTheirGroundAndTransitionsByEnergy)
{
    write_atdata_to_etd_file(level_transition_data_unit);
    const std::string text = written_file();
    EXPECT_NE(text.find("#  Number of levels =     5    Min. index    =     1    Max. index =     5\n"),
              std::string::npos);
    // Level 4 is the ground level of stage 2; level 5 lies 20 eV above level 1.
    EXPECT_NE(text.find("\n     4        2      0.000000E+00"), std::string::npos) << text;
    EXPECT_NE(text.find("\n     5        1      2.000000E+01"), std::string::npos) << text;
    EXPECT_NE(text.find("# Number of transitions =       4\n"), std::string::npos);
    // The third column is the transition's number in the model, so 1, 2, 4 and 5 are expected,
    // while 3, of type 9, is left out of the list and of the count of 4.
    const std::size_t t1 = text.find("\n      2     1        1     1");
    const std::size_t t2 = text.find("\n      3     1        2     1");
    const std::size_t t4 = text.find("\n      4     1        4     6");
    // t5 ends above the ground of the next stage: written as type 2.
    const std::size_t t5 = text.find("\n      5     1        5     2");
    // npos is the largest value of its type, so without this check a missing t5 would pass the
    // last comparison below. A missing t2 or t4 fails the comparisons by itself.
    ASSERT_NE(t1, std::string::npos) << text;
    ASSERT_NE(t5, std::string::npos) << text;
    EXPECT_LT(t1, t2);
    EXPECT_LT(t2, t4);
    EXPECT_LT(t4, t5);
    EXPECT_EQ(text.find("        3     9"), std::string::npos) << "type 9 is not listed";
}

TEST_F(EtdFile, IsWrittenOncePerStep)
{
    write_atdata_to_etd_file(level_transition_data_unit);
    write_atdata_to_etd_file(level_transition_data_unit);
    const std::string text = written_file();
    std::size_t count = 0;
    for (std::size_t at = text.find("# Transition data:"); at != std::string::npos;
         at = text.find("# Transition data:", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}

TEST_F(EtdFile, BadIndicesOfTheModelAreRefused)
{
    struct bad_index {
        const char* name;
        std::function<void()> spoil;
    };
    // Each case breaks one index of a model whose levels run from 1 to 5: 6 and 9 lie above that
    // range and 0 below it.
    const bad_index cases[] = {
        {"ionstg", [] { atomic_module().ionstg(2) = 104; }},
        {"igroun", [] { atomic_module().igroun(1, 1) = 6; }},
        {"llower", [] { atrans_module().llower(2) = 0; }},
        {"lupper", [] { atrans_module().lupper(5) = 9; }},
        {"kgas", [] { atomic_module().kgas(1) = 2; }},
    };
    for (const bad_index& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading undoes the damage of the previous case. The two flags are cleared as well,
        // because the error flag is still up from that case and a set etd_written would keep the
        // writer from running.
        load_hydrogen_model();
        set_active_atomic_model(1);
        engine_error_state.error_flag = false;
        step_output().etd_written = false;
        c.spoil();
        write_atdata_to_etd_file(level_transition_data_unit);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -write_atdata_to_etd_file-:  Bad value for <") + c.name + ">");
        EXPECT_FALSE(step_output().etd_written);
    }
}

}  // namespace
}  // namespace didevod::test

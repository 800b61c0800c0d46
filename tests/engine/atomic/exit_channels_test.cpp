// Radiative exit channels: implicit transitions into "im" levels, with the
// runs of channels that share a level pair.

#include "atomic_data_test_support.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace atomic_data_test;

namespace {

// Reads a four-level model, three levels in stage 5 and one in stage 6, and checks the implicit
// transitions that its radiative exit channels become. read() prepares the gas with a choice of
// levels and returns the counts of read_gas; the tests then look at the transition arrays.
// Channels with the same level pair lie next to each other as a run, described by its length and
// its lowest energy. Other cases edit the file through write_variant, within a directory that
// lives as long as the test.
const std::vector<std::int16_t> exit_stages = {5, 5, 5, 6};

class AtomicDataExitChannels : public ::testing::Test {
protected:
    engine_array<std::int32_t, 1> map;
    didevod::test::TempDir temp;

    // The selection has one flag for each file level, 0 leaving the level out; by default all four
    // are kept.
    two_passes read(const std::filesystem::path& path, const std::vector<std::int16_t>& selection = {1, 1, 1, 1})
    {
        prepare_gas(path, exit_stages, selection);
        return read_gas(map);
    }
};

TEST_F(AtomicDataExitChannels, ChannelsIntoImLevelsFormOneRun)
{
    const two_passes passes = read(fixture("x8.dat"));
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.implicit, 3);
    // Implicit transitions are counted apart: the three channels do not enter the total.
    EXPECT_EQ(passes.counted.total, 1);
    EXPECT_EQ(passes.counted.radiative, 1);
    const auto& atrans = atrans_module();
    // The file gives hartree and the arrays hold eV: 0.18375 becomes 5.0 and 0.11025 becomes 3.0.
    // The channel into level 3, at 0.147, is not among them.
    const double energies[] = {5.0, 3.0, 3.0};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(atrans.llower_impl(n), 1);
        EXPECT_EQ(atrans.lupper_impl(n), 2);
        EXPECT_NEAR(atrans.etrans_impl(n), energies[n - 1], 1e-3);
        EXPECT_EQ(atrans.oscstr_impl(n), 0.1f);
        EXPECT_EQ(atrans.glower_impl(n), 1.0f);
        EXPECT_EQ(atrans.gupper_impl(n), 3.0f);
    }
    // The length of a run stands at its first index only; the later members hold 0, as index 2
    // shows below.
    EXPECT_EQ(atrans.num_same_l_u_impl(1), 3);
    // The first of the two equal lowest energies.
    EXPECT_EQ(atrans.index_min_de_impl(1), 2);
    EXPECT_EQ(atrans.num_same_l_u_impl(2), 0);
    // The radiative record found the transition of the rate table.
    EXPECT_EQ(atrans.oscstr_level(1), 0.69);
}

TEST_F(AtomicDataExitChannels, SecondBlockOfTheSamePairStartsANewRun)
{
    const auto path = write_variant(temp.path(), "x8.dat",
                                    {{"0 0", {"1 1", "2 7.3498E-02 1.0E-01 0.0 0.0 1.0 3.0", "0 0"}}});
    const two_passes passes = read(path);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.implicit, 4);
    const auto& atrans = atrans_module();
    EXPECT_EQ(atrans.num_same_l_u_impl(1), 3);
    EXPECT_EQ(atrans.num_same_l_u_impl(4), 1);
    // The index counts through the whole implicit list, not from the start of the run. At about 2
    // eV this channel lies below the first run, whose minimum would move here if the two were
    // joined.
    EXPECT_EQ(atrans.index_min_de_impl(4), 4);
    EXPECT_NEAR(atrans.etrans_impl(4), 7.3498e-2 * hartree, 1e-4);
}

TEST_F(AtomicDataExitChannels, ChannelsIntoUnselectedLevelsAreNotKept)
{
    // Level 2 is the upper level of all three implicit transitions, so leaving it out leaves none.
    const two_passes passes = read(fixture("x8.dat"), {1, 0, 1, 1});
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.implicit, 0);
    EXPECT_EQ(atomic_module().num_trans_impl_in_gas(1), 0);
}

TEST_F(AtomicDataExitChannels, Version7NeverReadsTheSection)
{
    // The exit-channel title stays; its block goes, and the rate tables
    // follow the title directly.
    const std::string tail = " 1.0000E-01 0.0000E+00 0.0000E+00 1.0000E+00 3.0000E+00";
    const auto path = write_variant(temp.path(), "x8.dat",
                                    {{"Format version:   8", {"Format version:   7"}},
                                     {"1 4", {}},
                                     {"2 1.8375E-01" + tail, {}},
                                     {"2 1.1025E-01" + tail, {}},
                                     {"3 1.4700E-01" + tail, {}},
                                     {"0 0", {}},
                                     {"Collisional and recombination rate coefficients", {}}});
    const two_passes passes = read(path);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.implicit, 0);
    // The one transition of the rate tables is still found, so the reader did not lose its place
    // in the file.
    EXPECT_EQ(passes.counted.total, 1);
}

TEST_F(AtomicDataExitChannels, BlocksBeyondTheFileOrTheWorkArraysAreRefused)
{
    struct refusal_case {
        std::vector<std::string> block;
        const char* message;
    };
    // The first case has a bad upper level on a channel line, the second a bad lower level in the
    // block header. The third fails on the announced count alone, one above the limit of 20000,
    // with no channel lines behind it.
    const refusal_case cases[] = {
        {{"1 1", "9 7.3498E-02 1.0E-01 0.0 0.0 1.0 3.0"}, "file level           9 outside           1 ..           4"},
        {{"7 1", "2 7.3498E-02 1.0E-01 0.0 0.0 1.0 3.0"}, "file level           7 outside           1 ..           4"},
        {{"1 20001"}, "exit channels of a block       20001 outside           0 ..       20000"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> block = c.block;
        block.push_back("0 0");
        read(write_variant(temp.path(), "x8.dat", {{"0 0", block}}));
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_NE(error_message().find(c.message), std::string::npos) << error_message();
        EXPECT_NE(error_message().find("in section <radiative exit channels>"), std::string::npos) << error_message();
    }
}

}  // namespace

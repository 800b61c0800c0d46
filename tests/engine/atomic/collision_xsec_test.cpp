// The electron-impact cross-section section, read for hot electrons.

#include "atomic_data_test_support.h"

#include "engine/atomic/atomic_data_body.h"
#include "engine/state/fortran_io.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace atomic_data_test;

namespace {

// Reads small carbon model files and checks what the collision cross-section section leaves in the
// atomic data arrays, and how packed level codes are taken apart. The fixture's read() prepares
// carbon, then sets the hot-electron model, then runs read_gas with standard output captured in
// log, so each test looks at module arrays, the grid and the warnings afterwards. The relativistic
// test writes an edited model file first and recomputes the expected collision strengths itself.
class AtomicDataCollisions : public ::testing::Test {
protected:
    engine_array<std::int32_t, 1> map;
    std::string log;

    void read(std::string_view name, std::int32_t hot_electrons)
    {
        prepare_carbon(fixture(name));
        rate_coefs_module().hot_elec_model = hot_electrons;
        // The capture writes into the fixture's own string, so it is switched off right after the
        // read, before that string goes away.
        didevod::fortran::capture_standard_output(&log);
        read_gas(map);
        didevod::fortran::capture_standard_output(nullptr);
    }
};

TEST_F(AtomicDataCollisions, HotElectronsStoreThresholdsAndTables)
{
    // c10.dat warns with another number because version 10 packs a level pair into one integer: 6
    // * 100000 + 1 = 600001.
    for (const char* name : {"c14.dat", "c14.bin", "c10.dat", "c9.dat"}) {
        SCOPED_TRACE(name);
        // One fixture object serves all four files and the warning is compared whole, so text left
        // from the file before would fail the test.
        log.clear();
        read(name, 3);
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        const auto& atdata = atdata_module();
        // (3,1) is transition 2.
        EXPECT_DOUBLE_EQ(atdata.col_xsec_thresh_level(2), 0.33 * hartree);
        // Without relativistic points the values of the file record are stored as they stand; only
        // the threshold is scaled, from hartree.
        const double table[] = {1.0, 0.5, 0.25};
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(atdata.col_xsec_tab_value_level(j, 2), table[j - 1]);
        EXPECT_EQ(atdata.col_xsec_thresh_level(1), 0.0);
        // (6,1) has no transition: one warning.
        EXPECT_EQ(log, " Warning: Transition " + std::string(name == std::string("c10.dat") ? "      600001" : "           6") +
                           " in gas            1 was ignored\n");
        // The grid counts in units of the threshold: 1, 2 and 4 for j = 1, 2 and 3.
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(collision_grids().col_xsec_normalized_grid(j, 1), static_cast<double>(1 << (j - 1)));
    }
}

TEST_F(AtomicDataCollisions, WithoutHotElectronsOnlyTheGridIsRead)
{
    // Tables are allocated only for hot electrons; a reader touching them
    // would stop at the bounds check.
    atdata_module().col_xsec_thresh_level.release();
    atdata_module().col_xsec_tab_value_level.release();
    read("c14.dat", 0);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_FALSE(atdata_module().col_xsec_thresh_level.allocated());
    // The (6,1) record that draws a warning with hot electrons passes silently here.
    EXPECT_EQ(log, "");
    EXPECT_EQ(collision_grids().col_xsec_normalized_grid(3, 1), 4.0);
}

// Relativistic data are cross sections (cm^2) and become collision
// strengths, (E / Ry) g_lower sigma / (pi a0^2), on the grid and on a
// logarithmic extension above it.
TEST_F(AtomicDataCollisions, RelativisticCrossSectionsBecomeCollisionStrengths)
{
    didevod::test::TempDir temp;
    // Each edit swaps one line for the lines given. With 3 relativistic points announced, a
    // transition record takes a second line: the logarithmic step 0.1, then three more cross
    // sections.
    const auto path = write_variant(
        temp.path(), "c14.dat",
        {{"Number of relativistic grid points:                   0", {"Number of relativistic grid points:                   3"}},
         {"3 1 3.3000E-01 1.0000E+00 5.0000E-01 2.5000E-01",
          {"3 1 3.3000E-01 1.0E-17 5.0E-18 2.5E-18", "1.0E-01 4.0E-18 2.0E-18 1.0E-18"}},
         {"6 1 5.0000E-01 1.0000E+00 5.0000E-01 2.5000E-01",
          {"6 1 5.0000E-01 1.0E-17 5.0E-18 2.5E-18", "1.0E-01 4.0E-18 2.0E-18 1.0E-18"}},
         {"Electron impact cross sections, second block", {"Electron impact cross sections, second block", "0 0 0 0 1.0 2.0 4.0"}},
         {"-2 -2 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00", {"-2 -2 0 0.0 0.0 0.0 0.0"}}});
    prepare_carbon(path);
    rate_coefs_module().hot_elec_model = 3;
    didevod::fortran::capture_standard_output(&log);
    read_gas(map);
    didevod::fortran::capture_standard_output(nullptr);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // Three points of the normalized grid and three of the extension above it.
    EXPECT_EQ(atomic_module().num_points_for_col_xsec_grid(1), 6);
    const auto& atdata = atdata_module();
    constexpr double rydberg = 13.605804, pi_a0_squared = 8.79735e-17, g_lower = 1.0;
    const double threshold = 0.33 * hartree;
    const double sigma[] = {1.0e-17, 5.0e-18, 2.5e-18, 4.0e-18, 2.0e-18, 1.0e-18};
    double energy[] = {threshold, 2 * threshold, 4 * threshold, 0, 0, 0};
    // The extension goes on from the last grid point, each energy exp(0.1) times the one before:
    // 4, about 4.42, 4.89 and 5.40 thresholds.
    for (int k = 3; k < 6; ++k) energy[k] = energy[k - 1] * std::exp(0.1);
    for (int j = 1; j <= 6; ++j) {
        SCOPED_TRACE(j);
        const double strength = energy[j - 1] / rydberg * g_lower * sigma[j - 1] / pi_a0_squared;
        // The tolerance is relative, so the constants above have to agree with the reader's to
        // about twelve digits.
        EXPECT_NEAR(atdata.col_xsec_tab_value_level(j, 2), strength, 1e-12 * strength);
    }
    EXPECT_EQ(atdata.col_xsec_log_step_level(2), 0.1);
}

struct code_case {
    std::int32_t version, code, first, second;
};

// The divisor follows the format version: 10000 for versions 3, 5 and 6, 100000 for 7 and 10. Thus
// 120034 in version 6 gives 12 and 34, and 3400012 in version 10 gives 34 and 12.
TEST(AtomicDataLevelCodes, CodesSplitByVersion)
{
    const code_case cases[] = {
        {5, 12 * 10000 + 3, 12, 3},
        {6, 12 * 10000 + 34, 12, 34},
        {7, 12 * 100000 + 3, 12, 3},
        {10, 34 * 100000 + 12, 34, 12},
        {3, 60005, 6, 5},
    };
    for (const code_case& c : cases) {
        std::int32_t first = 0, second = 0;
        split_level_code(c.version, c.code, first, second);
        EXPECT_EQ(first, c.first) << c.version;
        EXPECT_EQ(second, c.second) << c.version;
    }
    // Version 9 has separate integers but version 10 is packed again, so a plain "from version 9
    // on" comparison would be wrong.
    for (const std::int32_t version : {9, 11, 12, 13, 14}) EXPECT_TRUE(has_pair_integers(version));
    for (const std::int32_t version : {3, 5, 7, 8, 10}) EXPECT_FALSE(has_pair_integers(version));
}

}  // namespace

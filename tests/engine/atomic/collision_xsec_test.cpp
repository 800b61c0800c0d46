// The electron-impact cross-section section, read for hot electrons.

#include "atomic_data_test_support.h"

#include "engine/atomic/atomic_data_body.h"
#include "engine/state/fortran_io.h"

#include <gtest/gtest.h>

using namespace atomic_data_test;

namespace {

constexpr double hartree = 27.211608;  // eV

class atomic_data_collisions : public ::testing::Test {
protected:
    engine_array<std::int32_t, 1> map;
    std::string log;

    void read(std::string_view name, std::int32_t hot_electrons)
    {
        prepare_carbon(fixture(name));
        rate_coefs_module().hot_elec_model = hot_electrons;
        didevod::fortran::capture_standard_output(&log);
        read_gas(map);
        didevod::fortran::capture_standard_output(nullptr);
    }
};

TEST_F(atomic_data_collisions, HotElectronsStoreThresholdsAndTables)
{
    for (const char* name : {"c14.dat", "c14.bin", "c10.dat", "c9.dat"}) {
        SCOPED_TRACE(name);
        log.clear();
        read(name, 3);
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        const auto& atdata = atdata_module();
        // (3,1) is transition 2.
        EXPECT_DOUBLE_EQ(atdata.col_xsec_thresh_level(2), 0.33 * hartree);
        const double table[] = {1.0, 0.5, 0.25};
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(atdata.col_xsec_tab_value_level(j, 2), table[j - 1]);
        EXPECT_EQ(atdata.col_xsec_thresh_level(1), 0.0);
        // (6,1) has no transition: one warning.
        EXPECT_EQ(log, " Warning: Transition " + std::string(name == std::string("c10.dat") ? "      600001" : "           6") +
                           " in gas            1 was ignored\n");
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(collision_grids().col_xsec_normalized_grid(j, 1), static_cast<double>(1 << (j - 1)));
    }
}

TEST_F(atomic_data_collisions, WithoutHotElectronsOnlyTheGridIsRead)
{
    // Tables are allocated only for hot electrons; a reader touching them
    // would stop at the bounds check.
    atdata_module().col_xsec_thresh_level.release();
    atdata_module().col_xsec_tab_value_level.release();
    read("c14.dat", 0);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_FALSE(atdata_module().col_xsec_thresh_level.allocated());
    EXPECT_EQ(log, "");
    EXPECT_EQ(collision_grids().col_xsec_normalized_grid(3, 1), 4.0);
}

struct code_case {
    std::int32_t version, code, first, second;
};

TEST(atomic_data_level_codes, CodesSplitByVersion)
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
    for (const std::int32_t version : {9, 11, 12, 13, 14}) EXPECT_TRUE(has_pair_integers(version));
    for (const std::int32_t version : {3, 5, 7, 8, 10}) EXPECT_FALSE(has_pair_integers(version));
}

}  // namespace

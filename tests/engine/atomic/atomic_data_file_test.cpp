// The reading of one gas's atomic data file: what the counting and storing
// passes number and store, checked against the physics of the fixtures.

#include "atomic_data_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace atomic_data_test;

namespace {

struct transition_pair {
    int upper, lower, type;
};

const std::vector<transition_pair> carbon_transitions = {
    {2, 1, 1}, {3, 1, 1}, {3, 2, 1}, {5, 4, 1}, {4, 1, 6}, {4, 2, 6}, {4, 3, 6}, {6, 4, 6}, {6, 5, 6},
};

class atomic_data_carbon : public ::testing::Test {
protected:
    engine_array<std::int32_t, 1> map;

    two_passes read(std::string_view name)
    {
        prepare_carbon(fixture(name));
        return read_gas(map);
    }
};

TEST_F(atomic_data_carbon, CountingPassNumbersWhatTheModelFileCounts)
{
    const two_passes passes = read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.total, 9);
    EXPECT_EQ(passes.counted.radiative, 8);
    EXPECT_EQ(passes.stored.total, passes.counted.total);
    EXPECT_EQ(passes.stored.radiative, passes.counted.radiative);
    EXPECT_EQ(passes.counted.photoionisation_records, 5);
}

TEST_F(atomic_data_carbon, StoringPassFilesTransitionsInFileOrder)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& atrans = atrans_module();
    const auto& atomic = atomic_module();
    for (std::size_t k = 0; k < carbon_transitions.size(); ++k) {
        const auto t = static_cast<std::int32_t>(k + 1);
        const transition_pair& p = carbon_transitions[k];
        SCOPED_TRACE(t);
        EXPECT_EQ(atrans.lupper_level(t), p.upper);
        EXPECT_EQ(atrans.llower_level(t), p.lower);
        EXPECT_EQ(atrans.ittype_level(t), p.type);
        EXPECT_EQ(get_transition_index_level(p.upper, p.lower), t);
        EXPECT_DOUBLE_EQ(atrans.etrans_level(t), atomic.energy_level(p.upper) - atomic.energy_level(p.lower));
    }
    EXPECT_NEAR(atrans.etrans_level(1), 298.96, 1e-9);
    EXPECT_NEAR(atrans.etrans_level(5), 392.09, 1e-9);
}
}  // namespace

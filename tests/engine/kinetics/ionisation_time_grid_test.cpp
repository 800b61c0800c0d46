// The ionisation time grid of populations that follow time.

#include "engine/kinetics/ionisation_time_grid.h"

#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Calls setup_tdep_ioniz_time_grid and reads the grid back from the global run state. Entry 1 of
// the time array is zero and entries 2 to 152 are the logarithmic part, so the tests take entry 2
// as the first time. SetUp selects population method 2, which the grid needs, and clears the error
// left by an earlier test; the last test overrides the method to provoke the error.
class IonisationTimeGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state.error_flag = false;
        engine_error_state.error_code = 0;
        run_switches().popul_soln_method = 2;
    }
};

TEST_F(IonisationTimeGrid, IsZeroThenEvenlySpacedInTheLogarithm)
{
    setup_tdep_ioniz_time_grid(true, 2.0);
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(run_state().num_tdep_pop_times, 151);
    // One more than the count of 151, because the leading zero is stored as well.
    ASSERT_EQ(run_state().tdep_pop_simulation_time.extent(1), 152);
    EXPECT_EQ(run_state().tdep_pop_simulation_time(1), 0.0);
    // Entry 1 is zero, so the first usable ratio is that of entries 3 and 2.
    const double ratio = run_state().tdep_pop_simulation_time(3) / run_state().tdep_pop_simulation_time(2);
    for (std::int32_t i = 3; i <= 152; ++i)
        EXPECT_NEAR(run_state().tdep_pop_simulation_time(i) / run_state().tdep_pop_simulation_time(i - 1), ratio,
                    1e-12 * ratio)
            << i;
    // 150 equal factors span the grid from its first to its last time.
    EXPECT_NEAR(std::pow(ratio, 150),
                run_state().tdep_pop_simulation_time(152) / run_state().tdep_pop_simulation_time(2), 1e-9 * 5e11);
}

struct grid_limits_case {
    bool scaled;
    double density;
    double first;
    double last;
};

TEST_F(IonisationTimeGrid, LimitsScaleWithTheDensity)
{
    // Scaling divides by the density: the last time 0.1 becomes 0.05 at density 2 and 10 at 0.01.
    // The first time 1e-14 becomes 1e-12 at 0.01, but at density 2 it is 1e-13, not 5e-15. A zero
    // density gives the unscaled limits, which are 1e-14 and 0.1 in single precision.
    const grid_limits_case cases[] = {
        {true, 2.0, 1.0e-13, 0.05},
        {true, 0.01, 1.0e-12, 10.0},
        {true, 0.0, 9.9999998245167e-15, 0.10000000149011612},
        {false, 2.0, 9.9999998245167e-15, 0.10000000149011612},
    };
    for (const grid_limits_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaled) + " " + std::to_string(c.density));
        setup_tdep_ioniz_time_grid(c.scaled, c.density);
        EXPECT_NEAR(run_state().tdep_pop_simulation_time(2), c.first, 1e-6 * c.first);
        EXPECT_NEAR(run_state().tdep_pop_simulation_time(152), c.last, 1e-6 * c.last);
    }
}

TEST_F(IonisationTimeGrid, OnlyTimeDependentPopulationsHaveOne)
{
    run_switches().popul_soln_method = 1;
    setup_tdep_ioniz_time_grid(false, 0.0);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Bad value for <popul_soln_method>:         1   [Exception thrown in -setup_tdep_ioniz_time_grid-]");
    // The count is expected to read 151 even though the call ended in an error.
    EXPECT_EQ(run_state().num_tdep_pop_times, 151);
}

}  // namespace

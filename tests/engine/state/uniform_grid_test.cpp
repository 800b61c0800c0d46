// The line-offset grid: uniform core, stretched tail.

#include "engine/state/uniform_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(UniformGrid, UniformCoreThenStretchedTailToTheOuterEnd)
{
    double x[5] = {};
    fill_uniform_grid(5, 100.0, 3, 2.0, x);
    // The fourth point lies a quarter of the way from 2 to 100 in the logarithm, not half, which
    // would give about 14.1.
    const double expected[5] = {0.0, 1.0, 2.0, 2.0 * std::pow(50.0, 0.25), 100.0};
    EXPECT_EQ(x[0], 0.0);
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(x[i] / expected[i], 1.0, 1e-6) << i;
    EXPECT_NEAR(x[3], 5.318296, 1e-6 * 5.318296);

    double uniform[4] = {};
    // With all four points in the core, the outer end 100 is not reached.
    fill_uniform_grid(4, 100.0, 4, 2.0, uniform);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(uniform[i], 2.0 * i / 3.0, 1e-15) << i;
}

}  // namespace

// The absorption coefficient and source function of a tabular material at
// a photon energy, from its Planck group opacities.

#include "engine/opacity/opacity_tables.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Common groups (1, 10, 100) eV: mid-points 5.5 and 55.
class MultigroupOpacity : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        module_opacity_tables& v = opacity_tables_module();
        // The array gets room for max_opacity_groups mid-points and the count makes two of them
        // active, so a test can change the count alone.
        allocate_r8_1d(v.hnu_table_avg, "hnu_table_avg", "test", max_opacity_groups, 0.0);
        v.num_hnu_table_groups = 2;
        v.hnu_table_avg(1) = 5.5;
        v.hnu_table_avg(2) = 55.0;
    }
    // Results land in the members, which keep their values between calls; a call that returns
    // early therefore shows as unchanged numbers.
    void opacity(double e, double te, const double (&a)[2], const double (&em)[2])
    {
        opacmg(1, e, te, rho, a, em, absorption, source);
    }

    double rho = 0.25;
    double absorption = -1.0;
    double source = -1.0;
};

TEST_F(MultigroupOpacity, EqualEmissionAndAbsorptionGiveThePlanckFunction)
{
    // At e = Te the factor q / (1 - q) is 1 / (e - 1) = 0.58198, and equal arrays make the
    // emission ratio 1 at any energy.
    opacity(10.0, 10.0, {4.0, 2.0}, {4.0, 2.0});
    const double q = std::exp(-1.0);
    EXPECT_NEAR(source / 7.57026847e10, 1.0, 1e-8);
    EXPECT_NEAR(source / (1.3007854740001047e8 * 1000.0 * q / (1.0 - q)), 1.0, 1e-12);
}

TEST_F(MultigroupOpacity, InterpolatesBetweenMidPointsAndHoldsTheEnds)
{
    struct Case {
        double e, opacity, ratio;
    };
    const double a[2] = {4.0, 2.0};
    const double em[2] = {2.0, 2.0};  // emission over absorption 0.5, then 1
    // Halfway, the ratio 0.75 is the mean of 0.5 and 1. Dividing the interpolated emission 2 by
    // the interpolated absorption 3 would give 0.667, so the case pins down that the ratio itself
    // is interpolated.
    const Case cases[] = {
        {30.25, 3.0, 0.75},  // halfway
        {5.5, 4.0, 0.5},     // on a mid-point
        {55.0, 2.0, 1.0},
        {1.0, 4.0, 0.5},     // below the first mid-point
        {500.0, 2.0, 1.0},   // above the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        opacity(c.e, 20.0, a, em);
        EXPECT_NEAR(absorption, rho * c.opacity, 1e-12);
        const double q = std::exp(-c.e / 20.0);
        EXPECT_NEAR(source / (1.3007854740001047e8 * std::pow(c.e, 3) * q / (1.0 - q) * c.ratio), 1.0, 1e-12);
    }
}

TEST_F(MultigroupOpacity, FarAboveTheTemperatureTheSourceVanishes)
{
    // e / Te is 231, and e^-231 is about 1e-100, still representable in double precision. An exact
    // 0 thus needs a cut-off, not underflow.
    opacity(231.0 * 0.5, 0.5, {4.0, 2.0}, {4.0, 2.0});
    EXPECT_EQ(source, 0.0);
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(MultigroupOpacity, ANonPositiveOpacityIsRefusedAndLeavesTheResults)
{
    for (const double bad : {0.0, -1.0}) {
        // Without this reset the second round could pass on the error left by the first.
        engine_error_state = engine_error_record{};
        absorption = source = -1.0;
        opacity(5.5, 10.0, {bad, 2.0}, {1.0, 1.0});
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), " Exception thrown in -opacmg-:  <opac0> .le. 0");
        EXPECT_EQ(absorption, -1.0);
        EXPECT_EQ(source, -1.0);
    }
}

TEST_F(MultigroupOpacity, ASingleGroupIsItsOwnValueEverywhere)
{
    // The 99.0 entries lie beyond the count and must not enter: each energy gives 3 x 0.25 = 0.75.
    opacity_tables_module().num_hnu_table_groups = 1;
    for (const double e : {0.5, 5.5, 500.0}) {
        opacity(e, 10.0, {3.0, 99.0}, {1.5, 99.0});
        EXPECT_DOUBLE_EQ(absorption, 3.0 * rho);
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

}  // namespace

// Regrouping of a table's group opacities onto the common groups.

#include "engine/opacity/planck_rosseland_tables.h"
#include "engine/opacity/regroup_opacities.h"
#include "engine/state/engine_error.h"
#include "weight_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Values run over the groups first and then over the temperatures, so group g at temperature t,
// both from 0, is at t * groups + g.
struct regrouped {
    std::vector<double> ross, pabs, pems;
};

// Regroups one density column: values per table group (the same for the
// three opacities unless given), at the temperatures given in eV.
regrouped regroup(const std::vector<double>& tb, const std::vector<double>& e, const std::vector<double>& temps,
                  const std::vector<double>& ross, const std::vector<double>& planck)
{
    // Both grids are given as boundaries, one more than there are groups.
    const int ng = static_cast<int>(tb.size()) - 1;
    const int groups = static_cast<int>(e.size()) - 1;
    const int nt = static_cast<int>(temps.size());
    const int nd = 1;
    std::vector<double> log_t;
    std::vector<double> r, p;
    // The same group values are repeated for each temperature, so differences between temperatures
    // in the result come from the weights alone. Temperatures are passed on as log10.
    for (double t : temps) {
        log_t.push_back(std::log10(t));
        r.insert(r.end(), ross.begin(), ross.end());
        p.insert(p.end(), planck.begin(), planck.end());
    }
    regrouped out{std::vector<double>(static_cast<std::size_t>(groups * nt)),
                  std::vector<double>(static_cast<std::size_t>(groups * nt)),
                  std::vector<double>(static_cast<std::size_t>(groups * nt))};
    // The Planck values serve as both absorption and emission, so pabs and pems should agree.
    regroup_opacs(nt, nd, nt, nd, log_t.data(), ng, tb.data(), groups, e.data(), r.data(), p.data(), p.data(),
                  out.ross.data(), out.pabs.data(), out.pems.data());
    return out;
}

using weight_test::planck_weight;
using weight_test::rosseland_weight;
using weight_test::simpson;

// The weight tables are set up before each test, ahead of the first regrouping that depends on
// them.
class RegroupOpacities : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        init_planck_rosseland_tables();
    }
};

TEST_F(RegroupOpacities, WeightedMeansOverTwoTableGroups)
{
    struct Case {
        double t, planck, rosseland;
    };
    const regrouped out = regroup({1.0, 2.0, 4.0}, {1.0, 4.0}, {1.0, 2.0}, {10.0, 1.0}, {10.0, 1.0});
    ASSERT_FALSE(engine_error_state.error_flag);
    // The Planck mean is arithmetic and the Rosseland mean harmonic. At 1 eV the group (1, 2)
    // holds about 0.26 of the Planck weight, giving 1 + 9 * 0.26 = 3.35, while the harmonic mean
    // stays near the smaller value at 1.19.
    const Case cases[] = {{1.0, 3.3451790, 1.1944802}, {2.0, 2.5008663, 1.1299958}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(out.pabs[i] / c.planck, 1.0, 1e-5);
        EXPECT_NEAR(out.pems[i] / c.planck, 1.0, 1e-5);
        EXPECT_NEAR(out.ross[i] / c.rosseland, 1.0, 1e-5);
        // The physics: the same means with exact integrals of the weights.
        const double p12 = simpson(planck_weight, 1.0 / c.t, 2.0 / c.t);
        const double p24 = simpson(planck_weight, 2.0 / c.t, 4.0 / c.t);
        const double r12 = simpson(rosseland_weight, 1.0 / c.t, 2.0 / c.t);
        const double r24 = simpson(rosseland_weight, 2.0 / c.t, 4.0 / c.t);
        EXPECT_NEAR(out.pabs[i] / ((10.0 * p12 + p24) / (p12 + p24)), 1.0, 2e-4);
        EXPECT_NEAR(out.ross[i] / ((r12 + r24) / (r12 / 10.0 + r24)), 1.0, 2e-4);
    }
}

// With one table group in each common group the weights cancel, so both means must return the
// value itself at every temperature.
TEST_F(RegroupOpacities, TheTablesOwnGridReturnsItsValues)
{
    const std::vector<double> bounds{1.0, 3.0, 9.0, 27.0};
    const std::vector<double> ross{4.0, 0.5, 0.02};
    const std::vector<double> planck{8.0, 1.5, 0.07};
    const regrouped out = regroup(bounds, bounds, {0.5, 5.0, 50.0}, ross, planck);
    for (std::size_t i = 0; i < out.ross.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out.ross[i] / ross[i % 3], 1.0, 1e-6);
        EXPECT_NEAR(out.pabs[i] / planck[i % 3], 1.0, 1e-6);
    }
}

TEST_F(RegroupOpacities, GroupsOutsideTheTableTakeTheNearestGroup)
{
    // (1, 5) lies below the table, (40, 80) above it.
    const regrouped out = regroup({10.0, 20.0, 40.0}, {1.0, 5.0, 10.0, 40.0, 80.0}, {5.0}, {7.0, 3.0}, {6.0, 2.0});
    EXPECT_DOUBLE_EQ(out.ross[0], 7.0);
    EXPECT_DOUBLE_EQ(out.pabs[0], 6.0);
    EXPECT_DOUBLE_EQ(out.pems[0], 6.0);
    EXPECT_DOUBLE_EQ(out.ross[3], 3.0);
    EXPECT_DOUBLE_EQ(out.pabs[3], 2.0);
    // (5, 10) lies below too; (10, 40) is the whole table.
    EXPECT_DOUBLE_EQ(out.ross[1], 7.0);
    // A weighted mean over both table groups has to lie strictly between their values, 2 and 6.
    EXPECT_GT(out.pabs[2], 2.0);
    EXPECT_LT(out.pabs[2], 6.0);
}

TEST_F(RegroupOpacities, AZeroRosselandValueIsSkippedNotDividedBy)
{
    const regrouped out = regroup({1.0, 2.0, 4.0}, {1.0, 4.0}, {1.0}, {0.0, 1.0}, {10.0, 1.0});
    EXPECT_TRUE(std::isfinite(out.ross[0]));
    // A bound above 1 means that the first group's weight still counts in the numerator: (r12 +
    // r24) / r24 exceeds 1, whereas dropping the group from both sums would give exactly 1.
    EXPECT_GT(out.ross[0], 1.0) << "only the second group weighs in";
}

}  // namespace

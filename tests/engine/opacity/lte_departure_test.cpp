// The largest overpopulation of an excited level relative to Boltzmann.

#include "engine/opacity/lte_departure.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>
#include <vector>

using namespace opacity_test;

namespace {

class OpacityProfilesLteDeparture : public OpacityTest {
protected:
    // Hydrogen (levels 1-3) and the toy helium (levels 4-7) in Boltzmann
    // ratio within each ion at te.
    void SetUp() override
    {
        OpacityTest::SetUp();
        kinetics_fixture::load_atomic_model(
            kinetics_fixture::combined(kinetics_fixture::hydrogen_three_levels(), kinetics_fixture::toy_helium()));
        populations = {0.3, 0.3 * 4.0 * std::exp(-10.2 / te), 0.2,
                       0.1, 0.1 * 4.0 * std::exp(-20.0 / te), 0.05, 0.01};
    }
    double ratio() const
    {
        double r = -1.0;
        calc_max_lte_departure(populations.data(), te, r);
        return r;
    }

    const double te = 5.0;
    std::vector<double> populations;
};

TEST_F(OpacityProfilesLteDeparture, BoltzmannPopulationsGiveOne)
{
    EXPECT_NEAR(ratio(), 1.0, 1e-12);
}

TEST_F(OpacityProfilesLteDeparture, LargestOverpopulationIsFound)
{
    populations[4] *= 3.0;  // helium 1s2s
    EXPECT_NEAR(ratio(), 3.0, 1e-12);
    populations[1] *= 1.5;  // hydrogen n = 2, smaller than the helium one
    EXPECT_NEAR(ratio(), 3.0, 1e-12);
    populations[4] /= 6.0;  // an underpopulated level does not count
    EXPECT_NEAR(ratio(), 1.5, 1e-12);
}

TEST_F(OpacityProfilesLteDeparture, EmptyGroundLevelsGiveZero)
{
    for (std::size_t ground : {0u, 3u, 5u}) populations[ground] = static_cast<double>(1.0e-15F);
    populations[1] = populations[4] = 1.0;
    EXPECT_EQ(ratio(), 0.0);
}

}  // namespace

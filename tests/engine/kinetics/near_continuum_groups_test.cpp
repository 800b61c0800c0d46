// The final pass of the non-local march: groups the continuum lowering has
// nearly dissolved follow Saha balance with the next stage's ground.

#include "engine/kinetics/near_continuum_groups.h"

#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atomic.h"
#include "tests/engine/kinetics/kinetics_test_support.h"
#include "tests/support/kinetics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Toy helium: He I 1s2 (g 1), 1s2s (g 4, 20 eV); He II 1s (g 2, 24.6 eV);
// He III (g 1, 79 eV). Group 2 is the one the lowering nearly dissolves.
class KineticsNonlocalFinalPass : public KineticsTest {
protected:
    void SetUp() override
    {
        KineticsTest::SetUp();
        kinetics_fixture::load_atomic_model(kinetics_fixture::toy_helium());
        atomic_module().ocprob(2) = 0.005;
    }
    std::vector<double> corrected(double te, double ne, std::vector<double> p = {0.3, 0.2, 0.4, 0.1}) const
    {
        saha_correct_dissolved_groups(te, ne, p.data());
        return p;
    }
    static double sum(const std::vector<double>& p) { return std::accumulate(p.begin(), p.end(), 0.0); }
};

TEST_F(KineticsNonlocalFinalPass, DissolvedGroupFollowsSahaWithTheNextGround)
{
    const double te = 10.0, ne = 1.0e21;
    for (const bool lowering : {false, true}) {
        SCOPED_TRACE(lowering);
        kinetics_settings().cont_lowering_model = lowering ? 0 : -1;
        atomic_module().declow(3) = 1.5;
        const double gap = 24.6 - 20.0 - (lowering ? 1.5 : 0.0);
        const std::vector<double> p = corrected(te, ne);
        // The Saha constant 6.0e21 in single precision: 5.99999997949e21.
        const double saha_constant = static_cast<double>(6.0e21F);
        const double saha = ne * 4.0 * 0.005 * std::exp(gap / te) / (saha_constant * std::pow(te, 1.5) * 2.0 * 1.0);
        EXPECT_NEAR(p[1] / p[2], saha, 1e-12 * saha);
        EXPECT_NEAR(p[0] / p[2], 0.3 / 0.4, 1e-15);  // the other groups keep their ratios
        EXPECT_NEAR(sum(p), 1.0, 1e-15);
    }
}

TEST_F(KineticsNonlocalFinalPass, LargeGapOverTemperatureStaysFinite)
{
    atomic_module().energy(3) = 2520.0;  // 2500 eV above group 2
    atomic_module().energy(4) = 2600.0;
    const std::vector<double> p = corrected(10.0, 1.0e21);
    for (double v : p) EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_NEAR(sum(p), 1.0, 1e-12);
    EXPECT_NEAR(p[1], 1.0, 1e-12);  // the capped Saha value outweighs the rest
}

TEST_F(KineticsNonlocalFinalPass, GroupsWithoutAUsableNextGroundAreEmptied)
{
    struct Case {
        const char* name;
        void (*arrange)();
        std::vector<double> expected;  // before normalisation
    };
    const Case cases[] = {
        {"no next ground", [] { atomic_module().igroun(1, 2) = 0; }, {0.3, 1e-99, 0.4, 0.1}},
        {"next ground below", [] { atomic_module().energy(3) = 19.0; }, {0.3, 1e-99, 0.4, 0.1}},
        {"next ground dissolved too", [] { atomic_module().ocprob(3) = 0.1; }, {0.3, 1e-99, 0.4, 0.1}},
        {"top stage untouched", [] { atomic_module().ocprob(2) = 1.0; atomic_module().ocprob(4) = 0.001; },
         {0.3, 0.2, 0.4, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        const std::vector<double> p = corrected(10.0, 1.0e21);
        const double total = sum(c.expected);
        for (std::size_t g = 0; g < p.size(); ++g) EXPECT_DOUBLE_EQ(p[g], c.expected[g] / total) << "group " << g + 1;
    }
}

TEST_F(KineticsNonlocalFinalPass, ZoneWithoutTemperatureIsLeftAlone)
{
    EXPECT_EQ(corrected(0.0, 1.0e21), (std::vector<double>{0.3, 0.2, 0.4, 0.1}));
}

}  // namespace

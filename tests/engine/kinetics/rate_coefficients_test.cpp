// Rate coefficients against detailed balance, the tables and the
// extrapolation laws.

#include "engine/kinetics/rate_coefficients.h"
#include "tests/engine/kinetics/cr_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cr_test;

// He-like toy with an autoionising level of He I above the He II ground.
kinetics_fixture::atomic_model autoionising_helium(std::int32_t nuclear_charge)
{
    // Level 2 sits at 60.0, above the next ion stage at 24.6, so it can decay into that ion by
    // giving up an electron. The nuclear charge is left to the caller because the tests expect
    // different dielectronic behaviour for charge 2 and charge 6.
    kinetics_fixture::atomic_model m;
    m.izgas = {nuclear_charge};
    m.levels = {{.gas = 1, .stage = 1, .statwt = 1.0, .energy = 0.0},
                {.gas = 1, .stage = 1, .statwt = 4.0, .energy = 60.0},
                {.gas = 1, .stage = 2, .statwt = 2.0, .energy = 24.6},
                {.gas = 1, .stage = 3, .statwt = 1.0, .energy = 79.0}};
    // The transition energy is ion minus level, 24.6 - 60.0 = -35.4. The negative sign marks a
    // lower level above its own ionisation edge.
    m.transitions = {{.type = 6, .upper = 3, .lower = 2, .etrans = 24.6 - 60.0}};
    return m;
}

class KineticsRates : public CrTest {};

TEST_F(KineticsRates, UpwardRatesFollowDetailedBalance)
{
    struct Case {
        double te;
        bool lowering;
    };
    // The lowering is written to declow in every case, even when the model is -1, so the cases
    // without lowering also prove that the stored value is then ignored.
    const double lowering = 0.7;
    for (const Case c : {Case{0.1, false}, Case{1.0, false}, Case{3.7, true}, Case{10.0, true}, Case{55.0, false}}) {
        SCOPED_TRACE(c.te);
        load(kinetics_fixture::hydrogen_three_levels(),
             {{.ln_deexcitation = ln(2e-8)}, {.ln_three_body = ln(3e-31)}, {.ln_three_body = ln(5e-30)}});
        kinetics_settings().cont_lowering_model = c.lowering ? 0 : -1;
        atomic_module().declow(3) = lowering;
        set_rate_coefs(1, c.te, 1e18);
        const module_rate_coefs& r = rate_coefs_module();
        // The factor 4.0 is the ratio of statistical weights, 8 over 2, and 10.2 is the gap
        // between the two edges used below, 13.6 - 3.4. Dividing the upward by the downward rate
        // cancels the tabulated value, so the check depends on detailed balance alone.
        const double boltzmann = 4.0 * std::exp(-10.2 / c.te);
        EXPECT_NEAR(r.collup(1) / r.colldn(1) / boltzmann, 1.0, 1e-14);
        // Lowering the continuum makes ionisation easier, so it multiplies the Saha ratio but not
        // the Boltzmann ratio, where both levels belong to the same ion. At te = 3.7 the factor is
        // exp(0.7 / 3.7), about 1.21.
        const double lowered = c.lowering ? std::exp(lowering / c.te) : 1.0;
        for (const auto& [it, g_lower, de] : {std::tuple{2, 2.0, 13.6}, std::tuple{3, 8.0, 3.4}}) {
            const double saha = (1.0 / g_lower) * std::pow(c.te, 1.5) / saha_constant * std::exp(-de / c.te);
            EXPECT_NEAR(r.collup(it) / r.colldn(it) / (saha * lowered), 1.0, 1e-14) << it;
        }
    }
}

TEST_F(KineticsRates, CaptureIntoAutoionisingLevelFollowsSaha)
{
    for (const bool lowering : {false, true}) {
        load(autoionising_helium(2), {{.ln_dielectronic = ln(1e-12), .autoionisation = 3e13F}});
        kinetics_settings().cont_lowering_model = lowering ? 0 : -1;
        atomic_module().declow(3) = 2.0;
        const double te = 10.0;
        set_rate_coefs(1, te, 1e20);
        const module_rate_coefs& r = rate_coefs_module();
        const double de = 24.6 - 60.0;
        // Capture is the inverse of autoionisation, so the ratio uses the weight of the level over
        // that of the ion, 4 over 2, and exp(-35.4 / 10), about 0.029. Lowering the continuum puts
        // the level further above the edge, so here it reduces the ratio, by exp(-0.2) or about
        // 0.82.
        const double expected = (4.0 / 2.0) * saha_constant * std::pow(te, -1.5) * std::exp(de / te) *
                                (lowering ? std::exp(-2.0 / te) : 1.0);
        EXPECT_NEAR(r.elcapt(1) / r.autoiz(1) / expected, 1.0, 1e-14);
        // The expected value goes through float because 3e13 has no exact single-precision form;
        // comparing with the double literal would fail.
        EXPECT_EQ(r.autoiz(1), static_cast<double>(3e13F));
        EXPECT_EQ(r.collup(1), 0.0);
        EXPECT_EQ(r.radrec(1), 0.0);
        // Two electrons in the recombining ion: no dielectronic recombination.
        EXPECT_EQ(r.dielrc(1), 0.0);
    }
}

TEST_F(KineticsRates, ClosedKShellLevelOfComplexIonLosesExplicitAutoionisation)
{
    for (const bool closed_shell : {false, true}) {
        load(autoionising_helium(6), {{.ln_dielectronic = ln(1e-12), .autoionisation = 3e13F}});
        atomic_module().config_group_pop.assign(2, closed_shell ? "1s(2)2s(1)2p(1)" : "1s(1)2s(1)2p(1)");
        set_rate_coefs(1, 10.0, 1e20);
        const module_rate_coefs& r = rate_coefs_module();
        // Checked for both configurations: the closed 1s shell must remove only the explicit
        // autoionisation and capture, and leave dielectronic recombination at its tabulated value.
        EXPECT_EQ(r.dielrc(1), tabled(1e-12));
        // Comparing the two booleans checks both directions at once: zero with 1s(2), nonzero with
        // 1s(1).
        EXPECT_EQ(r.autoiz(1) == 0.0, closed_shell);
        EXPECT_EQ(r.elcapt(1) == 0.0, closed_shell);
    }
}

TEST_F(KineticsRates, GridValuesAreTheTableTimesTheMultiplier)
{
    load(kinetics_fixture::hydrogen_three_levels(), {});
    // These values and their shifts by -50 and +3 are exact in binary, which lets the checks on
    // the first three grid points demand equality.
    const float table[4] = {-20.5F, -18.25F, -17.0F, -16.5F};
    for (std::int32_t k = 1; k <= 4; ++k) {
        atdata_module().cldexa(k, 1) = table[k - 1];
        atdata_module().clreca(k, 2) = table[k - 1] - 50.0F;
        atdata_module().rdreca(k, 2) = table[k - 1] + 3.0F;
    }
    // The three multipliers differ, so a rate scaled by the wrong one fails.
    kinetics_settings().coll_exc_multiplier = 2.5;
    kinetics_settings().coll_iz_multiplier = 0.5;
    kinetics_settings().rad_rec_multiplier = 3.0;
    const double grid[4] = {0.1, 1.0, 10.0, 100.0};
    for (std::int32_t k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        set_rate_coefs(1, grid[k - 1], 1e18);
        const module_rate_coefs& r = rate_coefs_module();
        // At the last point the weight of the one before is 1e-4 of the
        // interval, held in single precision.
        const double w = k == 4 ? static_cast<double>(1e-4F) : 0.0;
        // Only the last grid point uses this. There the result is a blend of the last two entries:
        // with no offset, 0.9999 x -16.5 + 0.0001 x -17.0 = -16.50005.
        auto value = [&](float offset) {
            const std::int32_t hi = k == 4 ? 4 : k, lo = k == 4 ? 3 : k;
            return (1.0 - w) * (table[hi - 1] + offset) + w * (table[lo - 1] + offset);
        };
        if (k < 4) {
            EXPECT_EQ(r.colldn(1), std::exp(static_cast<double>(table[k - 1])) * 2.5);
            EXPECT_EQ(r.colldn(2), std::exp(static_cast<double>(table[k - 1] - 50.0F)) * 0.5);
            EXPECT_EQ(r.radrec(2), std::exp(static_cast<double>(table[k - 1] + 3.0F)) * 3.0);
        } else {
            EXPECT_NEAR(r.colldn(1) / (std::exp(value(0.0F)) * 2.5), 1.0, 1e-14);
        }
    }
    // Between grid points: linear in ln T of the table.
    set_rate_coefs(1, std::sqrt(10.0), 1e18);
    // The square root of 10 lies midway between 1 and 10 in ln T, so the logarithm of the rate is
    // the mean of -18.25 and -17.0, which is -17.625.
    EXPECT_NEAR(rate_coefs_module().colldn(1) / (std::exp(0.5 * (table[1] + table[2])) * 2.5), 1.0, 1e-12);
}

TEST_F(KineticsRates, ExtrapolationLawsOutsideTheGrid)
{
    kinetics_fixture::atomic_model carbon;
    carbon.izgas = {6};
    carbon.levels = {{.gas = 1, .stage = 3, .statwt = 1.0, .energy = 0.0},
                     {.gas = 1, .stage = 3, .statwt = 3.0, .energy = 6.5},
                     {.gas = 1, .stage = 4, .statwt = 2.0, .energy = 47.9}};
    carbon.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 6.5},
                          {.type = 6, .upper = 3, .lower = 1, .etrans = 47.9}};
    const rates bb{.ln_deexcitation = ln(1e-9)};
    const rates bf{.ln_three_body = ln(1e-29), .ln_radiative = ln(1e-12), .ln_dielectronic = ln(1e-11)};
    load(carbon, {bb, bf});
    const double tmin = 0.1, tmax = 100.0, de = 47.9;
    struct Case {
        double te;
        double deexcitation, dielectronic, three_body;
    };
    // Ratio of the rate at t to the rate at the nearest grid end; it is 1 at t = edge, so the
    // extrapolation joins the table without a jump. For t = 0.02 it is practically 0.1 / 0.02 = 5,
    // and for t = 400 about 0.074.
    auto threshold_form = [&](double edge, double t) {
        return (edge / t) * (1.0 - std::exp(-de / t)) / (1.0 - std::exp(-de / edge));
    };
    const Case cases[] = {
        {0.02, std::sqrt(tmin / 0.02), 0.0, threshold_form(tmin, 0.02)},
        {400.0, std::sqrt(tmax / 400.0), std::pow(tmax / 400.0, 1.5) * std::exp(-de / 400.0) / std::exp(-de / tmax),
         threshold_form(tmax, 400.0)},
        // Far above the ionisation energy three-body recombination falls as T^-2.
        {1e5, std::sqrt(tmax / 1e5), std::pow(tmax / 1e5, 1.5) * std::exp(-de / 1e5) / std::exp(-de / tmax), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.te);
        set_rate_coefs(1, c.te, 1e18);
        const module_rate_coefs& r = rate_coefs_module();
        EXPECT_NEAR(r.colldn(1) / (tabled(1e-9) * c.deexcitation), 1.0, 1e-12);
        // An absolute tolerance scaled by the table value, since the expected dielectronic rate
        // below the grid is zero and a ratio to it would be undefined.
        EXPECT_NEAR(r.dielrc(2), tabled(1e-11) * c.dielectronic, 1e-12 * tabled(1e-11));
        if (c.three_body > 0.0) {
            EXPECT_NEAR(r.colldn(2) / (tabled(1e-29) * c.three_body), 1.0, 1e-12);
        }
    }
    // Three-body recombination far above the grid, where dE < Tmax/100
    // does not hold for this edge: the threshold form.
    kinetics_fixture::atomic_model low_edge = carbon;
    low_edge.transitions[1].etrans = 0.5;
    load(low_edge, {bb, bf});
    set_rate_coefs(1, 1e3, 1e18);
    EXPECT_NEAR(rate_coefs_module().colldn(2) / (tabled(1e-29) * (tmax / 1e3) * (tmax / 1e3)), 1.0, 1e-12);
}

// Radiative recombination above the grid falls with temperature as the
// hydrogenic (Kramers) coefficient alpha ~ T^-1/2 x e^x E1(x), x = dE/T.
TEST_F(KineticsRates, RadiativeRecombinationAboveTheGridFallsLikeKramers)
{
    load(kinetics_fixture::hydrogen_three_levels(), {{}, {.ln_radiative = ln(2e-13)}, {.ln_radiative = ln(1e-13)}});
    // Only ratios of this are used, with the grid end as reference, so its missing constant factor
    // cancels. At te = 100 the ratio is 1 and the table value itself is expected.
    auto kramers = [](double t, double de) { return std::pow(t, -0.5) * x_exp_e1(de / t); };
    double previous = 0.0;
    for (const double te : {100.0, 200.0, 400.0, 5000.0}) {
        SCOPED_TRACE(te);
        set_rate_coefs(1, te, 1e18);
        const double alpha = rate_coefs_module().radrec(2);
        EXPECT_NEAR(alpha / (tabled(2e-13) * kramers(te, 13.6) / kramers(100.0, 13.6)), 1.0, 1e-12);
        // The starting zero skips the first temperature, which has nothing to be compared with.
        if (previous > 0.0) {
            EXPECT_LT(alpha, previous);
        }
        previous = alpha;
    }
    // Below the grid it grows towards low temperature in the same way.
    set_rate_coefs(1, 0.05, 1e18);
    // The reference is now the lower grid end, 0.1. Halving the temperature raises the rate by
    // about 1.43, slightly more than the square root of 2, because x e^x E1(x) also grows between
    // x = 34 and x = 68.
    EXPECT_NEAR(rate_coefs_module().radrec(3) / (tabled(1e-13) * kramers(0.05, 3.4) / kramers(0.1, 3.4)), 1.0, 1e-12);
}

TEST_F(KineticsRates, TransitionsWithoutRateCoefficientsKeepTheirValues)
{
    kinetics_fixture::atomic_model h = kinetics_fixture::hydrogen_three_levels();
    h.transitions[0].type = 10;
    load(h, {{.ln_deexcitation = ln(1e-8)}});
    // Marker values written after loading. They must survive the call, so a transition of type 10
    // has to be skipped, not set to zero.
    rate_coefs_module().colldn(1) = 7.0;
    rate_coefs_module().collup(1) = 3.0;
    set_rate_coefs(1, 1.0, 1e18);
    EXPECT_EQ(rate_coefs_module().colldn(1), 7.0);
    EXPECT_EQ(rate_coefs_module().collup(1), 3.0);
}

TEST(KineticsRatesE1, ExponentialIntegralProduct)
{
    struct Case {
        double x, expected, tolerance;
    };
    // The last two cases have zero tolerance and pin the cut-offs: the product is exactly 0 at
    // 9.9e-9 and exactly 1 at 100.5, although the true values there are only close to these
    // limits.
    for (const Case c : {Case{1.0, 0.596347, 5e-5}, Case{2.0, 0.722657, 5e-5}, Case{5.0, 0.852111, 5e-5},
                         Case{10.0, 0.915633, 5e-5}, Case{0.5, 0.5 * std::exp(0.5) * 0.5597736, 1e-6},
                         Case{9.9e-9, 0.0, 0.0}, Case{100.5, 1.0, 0.0}}) {
        EXPECT_NEAR(x_exp_e1(c.x), c.expected, c.tolerance) << c.x;
    }
    EXPECT_EQ(x_exp_e1(1e3), 1.0);
    // Continuous where the two evaluations meet.
    EXPECT_NEAR(x_exp_e1(1.0 - 1e-12), x_exp_e1(1.0 + 1e-12), 1e-6);
    // The expected number is -ln(1e-30) minus Euler's constant, 69.078 - 0.577, and not the value
    // for 1e-31, which would be about 70.80. The test thus fixes a lower bound of 1e-30 on the
    // argument, which keeps the logarithm finite as x goes to zero.
    EXPECT_NEAR(expint_e1(1e-31), 68.50033713541016, 0.0);
}

}  // namespace

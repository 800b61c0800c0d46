// LTE populations against the closed-form Saha-Boltzmann balance.

#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/lte_populations.h"
#include "kinetics_test_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace kf = kinetics_fixture;

namespace {

constexpr double saha_constant = 1.6600000028565751e-22;  // cm^3 eV^1.5

// N(s+1) ne / N(s) for ground-only upper stages.
double saha_ratio(double te, double u_lower, double u_upper, double ionisation)
{
    return u_upper / u_lower * std::pow(te, 1.5) / saha_constant * std::exp(-ionisation / te);
}

struct hydrogen_state {
    double x;  // ionised fraction = ne / n_dca
    double p_1s;
    double p_n2;
};

// Hydrogen with electrons from hydrogen alone: x^2/(1-x) = S/n.
hydrogen_state hydrogen_closed_form(double te, double n_dca, double ionisation = 13.6)
{
    const double u_neutral = 2.0 + 8.0 * std::exp(-10.2 / te);
    const double r = saha_ratio(te, u_neutral, 1.0, ionisation) / n_dca;
    const double x = 0.5 * (-r + std::sqrt(r * r + 4.0 * r));
    return {x, (1.0 - x) * 2.0 / u_neutral, (1.0 - x) * 8.0 * std::exp(-10.2 / te) / u_neutral};
}

void expect_relative(double actual, double expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual / expected, 1.0, tolerance) << what << ": " << actual << " vs " << expected;
}

class LtePopulations : public KineticsTest {
protected:
    double solve(double te, double n_dca, const std::vector<double>& fractions, double ne_other,
                 std::vector<double>& p)
    {
        p = group_populations();
        double ne = -1.0;
        ltepop(te, n_dca, fractions.data(), ne_other, p.data(), ne);
        return ne;
    }

    // ne rebuilt from the stage fractions: n_dca * sum f_g (s-1) F_gs + ne_other.
    static double electrons_of(const std::vector<double>& p, double n_dca, const std::vector<double>& f,
                               double ne_other)
    {
        engine_array<double, 2> stages;
        double ne = 0.0;
        sum_ion_stage_populs(p.data(), 1.0, n_dca, ne_other, f.data(), stages, ne);
        return ne;
    }
};

TEST_F(LtePopulations, HydrogenMatchesSahaBoltzmann)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    struct Case {
        double te;
        double n_dca;
    };
    for (const Case c : {Case{1.0, 1e16}, Case{2.0, 1e18}, Case{10.0, 1e20}, Case{1.0, 1e20}, Case{1.0, 1e12}}) {
        std::vector<double> p;
        const double ne = solve(c.te, c.n_dca, {1.0}, 0.0, p);
        const hydrogen_state expected = hydrogen_closed_form(c.te, c.n_dca);
        std::printf("Te %g n_dca %g: x %.6g P(1s) %.6g P(n=2) %.6g P(H II) %.6g ne %.6g\n", c.te, c.n_dca,
                    ne / c.n_dca, p[0], p[1], p[2], ne);
        SCOPED_TRACE(c.te);
        SCOPED_TRACE(c.n_dca);
        expect_relative(ne / c.n_dca, expected.x, 2e-4, "x");
        expect_relative(p[0], expected.p_1s, 2e-4, "P(1s)");
        expect_relative(p[1], expected.p_n2, 2e-4, "P(n=2)");
        expect_relative(p[2], expected.x, 2e-4, "P(H II)");
        EXPECT_NEAR(gas_sum(p, 1), 1.0, 1e-12);
        expect_relative(ne, electrons_of(p, c.n_dca, {1.0}, 0.0), 1e-4, "ne from the stages");
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(LtePopulations, LoweringReducesTheIonisationEnergyByTheUpperGroundsShift)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    kinetics_settings().cont_lowering_model = 0;
    atomic_module().declow(3) = 2.5;
    std::vector<double> p;
    const double ne = solve(1.0, 1e18, {1.0}, 0.0, p);
    const hydrogen_state expected = hydrogen_closed_form(1.0, 1e18, 13.6 - 2.5);
    expect_relative(ne / 1e18, expected.x, 2e-4, "x");
    expect_relative(p[0], expected.p_1s, 2e-4, "P(1s)");

    // A shift beyond the ionisation energy leaves a zero energy, never a negative one.
    atomic_module().declow(3) = 20.0;
    solve(1.0, 1e18, {1.0}, 0.0, p);
    const hydrogen_state at_zero = hydrogen_closed_form(1.0, 1e18, 0.0);
    expect_relative(p[2], at_zero.x, 2e-4, "P(H II) at zero energy");
}

TEST_F(LtePopulations, TwoGasesFollowSahaAtTheSharedDensity)
{
    kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
    struct Case {
        double te;
        double n_dca;
        double ne_other;
    };
    const std::vector<double> f = {0.7, 0.3};
    for (const Case c : {Case{3.0, 1e18, 0.0}, Case{8.0, 1e20, 0.0}, Case{5.0, 1e19, 1e22}}) {
        SCOPED_TRACE(c.te);
        std::vector<double> p;
        const double ne = solve(c.te, c.n_dca, f, c.ne_other, p);
        EXPECT_NEAR(gas_sum(p, 1), 1.0, 1e-12);
        EXPECT_NEAR(gas_sum(p, 2), 1.0, 1e-12);
        expect_relative(ne, electrons_of(p, c.n_dca, f, c.ne_other), 1e-4, "ne from the stages");
        // Groups 1..3 hydrogen, 4..7 helium (He I 1s2, 1s2s; He II; He III).
        const double u_h = 2.0 + 8.0 * std::exp(-10.2 / c.te);
        const double u_he1 = 1.0 + 4.0 * std::exp(-20.0 / c.te);
        expect_relative(p[2] * ne / (p[0] + p[1]), saha_ratio(c.te, u_h, 1.0, 13.6), 3e-4, "H II / H I");
        expect_relative(p[5] * ne / (p[3] + p[4]), saha_ratio(c.te, u_he1, 2.0, 24.6), 3e-4, "He II / He I");
        expect_relative(p[6] * ne / p[5], saha_ratio(c.te, 2.0, 1.0, 54.4), 3e-4, "He III / He II");
        expect_relative(p[4] / p[3], 4.0 * std::exp(-20.0 / c.te), 1e-12, "Boltzmann in He I");
    }
}

TEST_F(LtePopulations, SingleStageGasHoldsItsChargeAndBoltzmannLevels)
{
    kf::atomic_model lone;
    lone.izgas = {6};
    lone.levels = {{.gas = 1, .stage = 3, .statwt = 2.0, .energy = 0.0},
                   {.gas = 1, .stage = 3, .statwt = 6.0, .energy = 5.0}};
    kf::load_atomic_model(lone);
    std::vector<double> p;
    const double ne = solve(2.0, 1e19, {1.0}, 0.0, p);
    expect_relative(ne, 2.0e19, 1e-6, "two electrons per ion");
    expect_relative(p[1] / p[0], 3.0 * std::exp(-2.5), 1e-12, "Boltzmann ratio");
    EXPECT_NEAR(p[0] + p[1], 1.0, 1e-12);
}

TEST_F(LtePopulations, ForeignElectronsDominateTheBalance)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    const double n_dca = 1e17;
    std::vector<double> p;
    const double ne = solve(1.5, n_dca, {1.0}, 1e3 * n_dca, p);
    EXPECT_NEAR(ne / n_dca / 1e3, 1.0, 1e-3);
    EXPECT_NEAR(gas_sum(p, 1), 1.0, 1e-12);
    expect_relative(ne, electrons_of(p, n_dca, {1.0}, 1e3 * n_dca), 1e-4, "ne from the stages");
    // Saha at that density: mostly neutral, far below the ion-only balance.
    const double u_h = 2.0 + 8.0 * std::exp(-10.2 / 1.5);
    expect_relative(p[2] / (p[0] + p[1]), saha_ratio(1.5, u_h, 1.0, 13.6) / ne, 2e-4, "H II / H I");
    EXPECT_LT(p[2], hydrogen_closed_form(1.5, n_dca).x);
}

// A gas none of whose grounds is usable goes to its top stage; it must not
// borrow the stage range of another gas, nor disturb the other gases.
TEST_F(LtePopulations, GasWithoutUsableStageSitsInItsTopStage)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    const double n_dca = 1e18;
    const double te = 1.2;
    std::vector<double> alone;
    const double ne_alone = solve(te, 0.5 * n_dca, {1.0}, n_dca, alone);  // helium's two electrons outside

    kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
    for (std::int32_t l : {4, 5, 6, 7}) atomic_module().ocprob(l) = 1e-12;
    std::vector<double> p;
    const double ne = solve(te, n_dca, {0.5, 0.5}, 0.0, p);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_NE(log.find("Warning reported in -ltepop-:  no usable ion stage, igas =    2"), std::string::npos) << log;
    EXPECT_NEAR(p[6], 1.0, 1e-12);
    EXPECT_NEAR(p[3] + p[4] + p[5], 0.0, 1e-12);
    expect_relative(ne, ne_alone, 1e-4, "ne");
    for (std::size_t l = 0; l < 3; ++l) expect_relative(p[l], alone[l], 2e-4, "hydrogen group");
}

// An unusable stage whose weight would dominate by far more than a double
// holds must not push every usable weight to zero.
TEST_F(LtePopulations, UnusableDominantStageLeavesFiniteNormalisedPopulations)
{
    kf::atomic_model gas = kf::hydrogen_three_levels();
    gas.levels[2].statwt = 1e140;
    kf::load_atomic_model(gas);
    atomic_module().ocprob(3) = 1e-11;
    std::vector<double> p;
    const double ne = solve(10.0, 1e16, {1.0}, 1e10, p);
    ASSERT_FALSE(engine_error_state.error_flag);
    for (double v : p) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(gas_sum(p, 1), 1.0, 1e-12);
    EXPECT_LE(p[2], 1e-98);
    expect_relative(p[1] / p[0], 4.0 * std::exp(-1.02), 1e-12, "Boltzmann in H I");
    expect_relative(ne, 1e10, 1e-3, "only the foreign electrons");
}

TEST_F(LtePopulations, ReportsNonConvergenceWithItsDiagnosticBlock)
{
    write_ltepop_nonconvergence(151, 1.234e-3, 0.5, 1.0, 1e16, 3);
    std::istringstream lines(log);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 7U);
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(got[1], "Exception reported in -ltepop-:  iterative solution did not converge.");
    EXPECT_EQ(got[2], "   iter          eldnew        eldold");
    EXPECT_EQ(got[3], "    151               1.234E-03     5.000E-01");
    EXPECT_EQ(got[4], " debug output from -ltepop-:");
    EXPECT_EQ(got[5], "   telec         densnt        num_atomic_levels");
    EXPECT_EQ(got[6], "       1.0000E+00    1.0000E+16   3");
}

TEST_F(LtePopulations, FailsWithZeroPopulationsWhenTheIterationCannotConverge)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    std::vector<double> p(3, 0.7);
    double ne = -5.0;
    const std::vector<double> f = {1.0};
    const double nan = std::nan("");
    ltepop(2.0, 1e18, f.data(), nan, p.data(), ne);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -ltepop-:  Convergence not achieved in computing LTE populations.");
    EXPECT_EQ(ne, -5.0);
    for (double v : p) EXPECT_EQ(v, 0.0);
    EXPECT_NE(log.find("Exception reported in -ltepop-:  iterative solution did not converge."), std::string::npos);
}

}  // namespace

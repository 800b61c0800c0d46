// Steady-state collisional-radiative populations against LTE, coronal
// balance and closed forms, and the control paths of the iteration.

#include "engine/kinetics/escape_factors.h"
#include "engine/kinetics/lte_populations.h"
#include "engine/kinetics/ng_acceleration.h"
#include "engine/kinetics/population_solvers.h"
#include "engine/kinetics/rate_coefficients.h"
#include "engine/kinetics/rate_matrix.h"
#include "engine/kinetics/zone_populations.h"
#include "tests/engine/kinetics/cr_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace cr_test;

class KineticsCrSteady : public CrTest {
protected:
    // Steady state of zone 1 of a single-material plasma of n ions/cm^3.
    void solve(double n_ions, double te, const std::vector<double>& shares)
    {
        p.assign(static_cast<std::size_t>(groups()), 0.0);
        solve_stat_eq_eqns(1, te, te, n_ions, shares.data(), 0.0, p.data(), ne);
    }
    std::vector<double> p;
    double ne = 0.0;
};

// Ion fraction of two-level hydrogen in steady state: ionisation C,
// radiative recombination R, three-body recombination n x K3.
double two_level_ion_fraction(double n, double c, double r, double k3)
{
    const double b = r + c;
    return (-b + std::sqrt(b * b + 4.0 * n * k3 * c)) / (2.0 * n * k3);
}

kinetics_fixture::atomic_model two_level_hydrogen()
{
    kinetics_fixture::atomic_model h;
    h.izgas = {1};
    h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
    h.transitions = {{.type = 6, .upper = 2, .lower = 1, .etrans = 13.6}};
    return h;
}

TEST_F(KineticsCrSteady, CollisionalHydrogenReachesLte)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    solve(1e16, 1.0, {1.0});
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    std::printf("pure-collisional H-3: x = %.6f\n", p[2]);
    EXPECT_NEAR(p[2], 0.452330, 1e-3);
    std::vector<double> lte(3);
    double ne_lte = 0.0;
    const double f = 1.0;
    ltepop(1.0, 1e16, &f, 0.0, lte.data(), ne_lte);
    for (std::size_t l = 0; l < 3; ++l) EXPECT_NEAR(p[l], lte[l], 1e-3) << l;
    EXPECT_NEAR(gas_sum(p, 1), 1.0, 1e-9);
    EXPECT_NEAR(ne, 1e16 * p[2], 1e-9 * ne);
}

// One matrix at a fixed ne, one solve: Boltzmann and Saha at that ne.
TEST_F(KineticsCrSteady, FixedElectronDensitySolveIsSahaBoltzmann)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    const double te = 1.0, ne_fixed = 4.5233021e15;
    allocate_rate_eqn_arrays();
    set_zone_level_ranges(1);
    set_rate_coefs(1, te, 1e16);
    engine_array<double, 2> sums{"sums"};
    std::int32_t flag = 0;
    set_rate_eqn_matrix_coefs(1, 1, nullptr, ne_fixed, te, 1e16, nullptr, sums, flag);
    std::vector<double> pops(3, 0.0);
    solve_matrix_eq_for_pops(1, 1, pops.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    const double excited = 4.0 * std::exp(-10.2 / te);
    const double ion = 0.5 * std::exp(-13.6 / te) * std::pow(te, 1.5) / (saha_constant * ne_fixed);
    const double ground = 1.0 / (1.0 + excited + ion);
    const double expected[3] = {ground, ground * excited, ground * ion};
    for (std::size_t l = 0; l < 3; ++l) EXPECT_NEAR(pops[l] / expected[l], 1.0, 1e-9) << l;
    EXPECT_NEAR(pops[0], 0.5475883783, 1e-9);
    EXPECT_NEAR(pops[2], 0.4523302055, 1e-9);
}

// From coronal balance C/(C+R) at low density to Saha at high density.
TEST_F(KineticsCrSteady, TwoLevelIonisationFollowsItsClosedForm)
{
    const double k3 = tabled(1e-30), r = tabled(1e-13), te = 1.0;
    const double c = 0.5 * k3 * std::pow(te, 1.5) * std::exp(-13.6 / te) / saha_constant;
    for (const double n : {1e8, 1e12, 1e16, 1e18, 1e19, 1e20, 1e21, 1e22}) {
        load(two_level_hydrogen(), {{.ln_three_body = ln(1e-30), .ln_radiative = ln(1e-13)}});
        one_zone(n, 1.0F, {1.0});
        solve(n, te, {1.0});
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const double expected = two_level_ion_fraction(n, c, r, k3);
        std::printf("two-level H, n = %.0e: x = %.6g (closed form %.6g)\n", n, p[1], expected);
        EXPECT_NEAR(p[1] / expected, 1.0, 1e-3) << n;
        EXPECT_NEAR(p[0] + p[1], 1.0, 1e-12);
    }
    EXPECT_NEAR(c / (c + r), 0.0360185, 1e-6);
}

// The solver fits the zone driver's entry for steady-state populations.
TEST_F(KineticsCrSteady, ZoneDriverReachesTheSolver)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    kinetics_settings().dca_population_model = 1;
    run_switches().popul_soln_method = 1;
    population_solvers().steady_state = &solve_stat_eq_eqns;
    p.assign(3, 0.0);
    calc_pops_n_elec_dens(1, ne, p.data());
    population_solvers() = default_population_solvers();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_NEAR(p[2], 0.452330, 1e-3);
    EXPECT_NEAR(plasma_module().elec_density(1) / ne, 1.0, 1e-6);
}

// Ng's step is what brings the oscillating ne iteration to its tolerance
// at high density: without it the iteration is accepted late and off.
TEST_F(KineticsCrSteady, AccelerationSettlesTheOscillatingDenseCase)
{
    const double n = 1e22, te = 1.0;
    load(two_level_hydrogen(), {{.ln_three_body = ln(1e-30), .ln_radiative = ln(1e-13)}});
    one_zone(n, 1.0F, {1.0});
    cr_steady_diagnostics() = true;
    solve(n, te, {1.0});
    const double k3 = tabled(1e-30), r = tabled(1e-13);
    const double c = 0.5 * k3 * std::exp(-13.6) / saha_constant;
    EXPECT_NEAR(p[1] / two_level_ion_fraction(n, c, r, k3), 1.0, 1e-3);
    // The last iteration logged is the one after the acceleration step.
    EXPECT_NE(log.find("mzon,iter,t_e,dens_e,chgmax,levl_max,pop(levl_max) =      1     20"), std::string::npos);
    EXPECT_EQ(log.find("mzon,iter,t_e,dens_e,chgmax,levl_max,pop(levl_max) =      1     25"), std::string::npos);
}

TEST_F(KineticsCrSteady, SingleStageTwoLevelRatioHasItsClosedForm)
{
    kinetics_fixture::atomic_model carbon;
    carbon.izgas = {6};
    carbon.levels = {{.gas = 1, .stage = 5, .statwt = 1.0, .energy = 0.0},
                     {.gas = 1, .stage = 5, .statwt = 3.0, .energy = 307.9}};
    carbon.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 307.9}};
    const double te = 100.0, sponem = 8.87e11;
    const double colldn = tabled(1e-10), collup = 3.0 * colldn * std::exp(-307.9 / te);
    struct Case {
        double n;
        double reference;  // the closed form with the rounded coefficient, or 0
    };
    for (const Case c : {Case{1e14, 0.0}, Case{1e20, 0.00595537}, Case{1e28, 0.0}}) {
        SCOPED_TRACE(c.n);
        load(carbon, {{.ln_deexcitation = ln(1e-10), .spontaneous = sponem}});
        one_zone(c.n, 100.0F, {1.0});
        solve(c.n, te, {1.0});
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const double ne_fixed = 4.0 * c.n;
        EXPECT_NEAR(ne / ne_fixed, 1.0, 1e-12);
        const double closed = ne_fixed * collup / (ne_fixed * colldn + sponem);
        const double ratio = p[1] / p[0];
        std::printf("C V two-level, n = %.0e: ratio = %.8g\n", c.n, ratio);
        EXPECT_NEAR(ratio / closed, 1.0, 1e-9);
        if (c.reference > 0.0) {
            EXPECT_NEAR(ratio / c.reference, 1.0, 1e-5);
        }
        if (c.n > 1e27) {
            EXPECT_NEAR(ratio / (3.0 * std::exp(-3.079)), 1.0, 1e-5);
        }
        if (c.n < 1e15) {
            EXPECT_NEAR(ratio / (ne_fixed * collup / sponem), 1.0, 1e-5);
        }
    }
}

// --- the escape pass before the rate coefficients ---

std::vector<double> escape_populations;
double escape_ne = -1.0;

void recording_edge_escape(const std::int32_t&, const std::int32_t& gas, const double* populations, const double&,
                           const double& ne, const bool& mode, engine_array<double, 1>& out)
{
    if (!mode) return;
    const module_atomic& a = atomic_module();
    escape_populations.assign(populations + a.lkmin(gas) - 1, populations + a.lkmax(gas));
    escape_ne = ne;
    out(2) = 0.2;
}

// The dielectronic escape factors are computed from the LTE start and its
// electron density, not from empty populations and an unset density.
TEST_F(KineticsCrSteady, EscapeFactorsSeeTheLteStart)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    escape_factor_service_calls().bound_free = &recording_edge_escape;
    ne = -7.0;
    solve(1e16, 1.0, {1.0});
    escape_factor_service_calls() = default_escape_factor_services();
    ASSERT_FALSE(engine_error_state.error_flag);
    std::vector<double> lte(3);
    double ne_lte = 0.0;
    const double f = 1.0;
    ltepop(1.0, 1e16, &f, 0.0, lte.data(), ne_lte);
    EXPECT_EQ(escape_populations, lte);
    // The electron density those populations carry.
    EXPECT_NEAR(escape_ne, 1e16 * lte[2], 1e-12 * escape_ne);
    // The largest correction applies to every transition.
    for (std::int32_t it = 1; it <= 3; ++it) EXPECT_EQ(rate_coefs_module().rcc_effDR(it), 0.2) << it;
}

// Without the opacity code connected, a photo model's line corrections are
// a wiring fault, reported as such.
TEST_F(KineticsCrSteady, PhotoModelWithoutConnectedEscapeRoutinesIsReported)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    run_switches().photoexcitation_model = 1;
    solve(1e16, 1.0, {1.0});
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -calc_bb_escape_factors-:  not connected");
}

// --- control paths of the iteration, with the per-gas solve replaced ---

std::vector<std::vector<double>> solve_script;
std::vector<std::vector<double>> solve_inputs;
std::size_t solve_calls = 0;

// Writes the next scripted populations of gas 1 (cycling), recording what
// it was handed.
void scripted_solve(const std::int32_t&, const std::int32_t& gas, double* populations)
{
    const module_atomic& a = atomic_module();
    std::vector<double> seen;
    for (std::int32_t l = a.lkmin(gas); l <= a.lkmax(gas); ++l) seen.push_back(populations[l - 1]);
    solve_inputs.push_back(seen);
    const std::vector<double>& next = solve_script[solve_calls++ % solve_script.size()];
    for (std::int32_t l = a.lkmin(gas); l <= a.lkmax(gas); ++l) populations[l - 1] = next[static_cast<std::size_t>(l - a.lkmin(gas))];
}

class KineticsCrSteadyControl : public KineticsCrSteady {
protected:
    void SetUp() override
    {
        KineticsCrSteady::SetUp();
        solve_script.clear();
        solve_inputs.clear();
        solve_calls = 0;
        steady_state_gas_solver() = &scripted_solve;
    }
    void script(std::vector<std::vector<double>> s) { solve_script = std::move(s); }
};

TEST_F(KineticsCrSteadyControl, SmallChangeAtIterationTwoStillRunsAThird)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    script({{0.5, 0.1, 0.4}});
    solve(1e16, 1.0, {1.0});
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(solve_calls, 3U);
}

TEST_F(KineticsCrSteadyControl, AccelerationRunsEveryFourthIterationFromTwenty)
{
    collisional_hydrogen();
    one_zone(1e22, 1.0F, {1.0});
    plasma_module().meanZ(1) = 1.0;
    // A three-cycle that never converges.
    script({{0.8, 0.05, 0.15}, {0.7, 0.1, 0.2}, {0.75, 0.07, 0.18}});
    solve(1e22, 1.0, {1.0});
    ASSERT_EQ(solve_calls, 51U);
    std::vector<std::size_t> changed;
    for (std::size_t call = 1; call < solve_calls; ++call)
        if (solve_inputs[call] != solve_script[(call - 1) % 3]) changed.push_back(call);
    // Call c (0-based) starts iteration c + 1; the step follows iteration c.
    EXPECT_EQ(changed, (std::vector<std::size_t>{20, 24, 28, 32, 36, 40, 44, 48}));
}

TEST_F(KineticsCrSteadyControl, NoConvergenceEndsInLteOrAnError)
{
    struct Case {
        double n;
        std::int32_t hot_electrons;
        bool lte;
    };
    // Gamma = (1 - x)^2 (n/7.993e19)^(1/3) / Te: about 4 at 1e22, 0.02 at 1e16.
    for (const Case c : {Case{1e22, 0, true}, Case{1e22, 3, false}, Case{1e16, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.n << " hot " << c.hot_electrons);
        engine_error_state = engine_error_record{};
        log.clear();
        rate_coefs_module().hot_elec_model = c.hot_electrons;
        collisional_hydrogen();
        one_zone(c.n, 1.0F, {1.0});
        script({{0.8, 0.05, 0.15}, {0.7, 0.1, 0.2}});
        solve_calls = 0;
        solve(c.n, 1.0, {1.0});
        EXPECT_EQ(solve_calls, 51U);
        if (c.lte) {
            EXPECT_FALSE(engine_error_state.error_flag);
            EXPECT_NE(log.find("WARNING: No convergence, switching to LTE"), std::string::npos);
            std::vector<double> lte(3);
            double ne_lte = 0.0;
            const double f = 1.0;
            ltepop(1.0, c.n, &f, 0.0, lte.data(), ne_lte);
            EXPECT_EQ(p, lte);
            EXPECT_EQ(ne, ne_lte);
        } else {
            EXPECT_EQ(engine_error_state.error_code, 1);
            EXPECT_EQ(engine_error_state.trimmed_message(),
                      " Iteration loop did not converge:   iteration number =  51   "
                      "[Exception thrown in -solve_stat_eq_eqns-]");
            EXPECT_NE(log.find(" Iteration loop did not converge:   iteration number =  51\n"
                               "   [Exception thrown in -solve_stat_eq_eqns-]\n"),
                      std::string::npos);
        }
    }
}

TEST_F(KineticsCrSteadyControl, ConservationWarningOnlyForAnExcess)
{
    for (const double total : {0.9, 1.009, 1.02}) {
        log.clear();
        collisional_hydrogen();
        one_zone(1e16, 1.0F, {1.0});
        script({{0.5 * total, 0.1 * total, 0.4 * total}});
        solve(1e16, 1.0, {1.0});
        const bool warned = log.find("WARNING: Populations are not conserved. Sum pop = ") != std::string::npos;
        EXPECT_EQ(warned, total > 1.01) << total;
    }
    EXPECT_NE(log.find("WARNING: Populations are not conserved. Sum pop =   1.020000E+00"), std::string::npos);
}

TEST_F(KineticsCrSteadyControl, NegligibleGasKeepsItsLteStart)
{
    load(kinetics_fixture::combined(kinetics_fixture::hydrogen_three_levels(), kinetics_fixture::toy_helium()), {});
    one_zone(1e16, 1.0F, {1.0, 1e-25});
    script({{0.5, 0.1, 0.4}});
    const std::vector<double> shares{1.0, 1e-25};
    solve(1e16, 1.0, shares);
    std::vector<double> lte(7);
    double ne_lte = 0.0;
    ltepop(1.0, 1e16, shares.data(), 0.0, lte.data(), ne_lte);
    for (std::size_t l = 3; l < 7; ++l) EXPECT_EQ(p[l], lte[l]) << l;
    EXPECT_EQ(solve_calls, 3U);  // only hydrogen was solved
}

TEST_F(KineticsCrSteadyControl, DiagnosticLineLayout)
{
    collisional_hydrogen();
    one_zone(1e16, 1.0F, {1.0});
    cr_steady_diagnostics() = true;
    script({{0.5, 0.2, 0.3}, {0.5, 0.45, 0.05}, {0.5, 0.45, 0.05}, {0.5, 0.45, 0.05}});
    solve(1e16, 1.0, {1.0});
    // Iteration 2: the ion fraction fell from 0.3 to 0.05, a change of 5
    // relative to its new value; ne = 0.05 x 1e16.
    EXPECT_NE(log.find("mzon,iter,t_e,dens_e,chgmax,levl_max,pop(levl_max) =      1      2  1.0000E+00  5.0000E+14"
                       "  5.0000E+00      3  5.0000E-02\n"),
              std::string::npos)
        << log;
    // Iteration 4 changes nothing: no level qualifies and no line is written.
    EXPECT_EQ(log.find("pop(levl_max) =      1      4"), std::string::npos);
}

// --- the dense solve of one gas with hand-built matrices ---

class KineticsCrSteadySolve : public KineticsCrSteady {
protected:
    // A gas of n levels in one stage, whole range in the window, and an
    // n x n matrix (row by row) in req_coef.
    void matrix(const std::vector<std::vector<double>>& rows)
    {
        const auto n = static_cast<std::int32_t>(rows.size());
        kinetics_fixture::atomic_model m;
        m.izgas = {2};
        for (std::int32_t l = 0; l < n; ++l) m.levels.push_back({.gas = 1, .stage = 1, .statwt = 1.0, .energy = 1.0 * l});
        load(m, {});
        module_atomic& a = atomic_module();
        a.lminzn(1) = 1;
        a.lmaxzn(1) = n;
        a.nlevzn(1) = n;
        allocate_rate_eqn_arrays();
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::int32_t j = 1; j <= n; ++j) req_coef()(i, j) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }
};

TEST_F(KineticsCrSteadySolve, IllConditionedSystemRetriesWithLargeLevelsHeld)
{
    const double d = 1e-15;
    matrix({{-2, 1, 1}, {2, -1, -1}, {2, -1, -1 + d}});
    std::vector<double> x(3, 0.0);
    bool fixed[3] = {false, false, false};
    std::int32_t status = 0;
    solve_rate_matrix_lapack(1, 3, x.data(), fixed, status);
    EXPECT_EQ(status, 999999);
    for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(fixed[j], x[j] >= 1e-4) << j;
    ASSERT_TRUE(fixed[0] || fixed[1] || fixed[2]);
    const std::vector<double> held = x;
    solve_rate_matrix_lapack(2, 3, x.data(), fixed, status);
    // Held levels keep their values; the free ones satisfy their equations.
    for (std::size_t j = 0; j < 3; ++j) {
        if (fixed[j]) {
            EXPECT_EQ(x[j], held[j]);
        } else {
            double residual = 0.0, scale = 0.0;
            for (std::size_t k = 0; k < 3; ++k) {
                residual += req_coef()(static_cast<std::int32_t>(j + 1), static_cast<std::int32_t>(k + 1)) * x[k];
                scale += std::abs(req_coef()(static_cast<std::int32_t>(j + 1), static_cast<std::int32_t>(k + 1)) * x[k]);
            }
            EXPECT_LE(std::abs(residual), 1e-12 * scale) << j;
        }
    }
}

TEST_F(KineticsCrSteadySolve, LevelWithoutTransitionsIsEmptiedAndTheRestUnchanged)
{
    // Two levels exchanging 3 and 1 per second; a third level alone.
    matrix({{-3, 1}, {3, -1}});
    std::vector<double> pair(2, 0.0);
    solve_matrix_eq_for_pops(1, 1, pair.data());
    matrix({{-3, 0, 1}, {0, 0, 0}, {3, 0, -1}});
    std::vector<double> three(3, 0.0);
    solve_matrix_eq_for_pops(1, 1, three.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_NEAR(pair[0], 0.25, 1e-15);
    EXPECT_EQ(three[0], pair[0]);
    EXPECT_EQ(three[1], 1e-99);
    EXPECT_EQ(three[2], pair[1]);
}

TEST_F(KineticsCrSteadySolve, SingularSystemKeepsThePopulations)
{
    // Levels 2 and 3 obey the same equation: no attempt can factor.
    matrix({{-1, 1, 1}, {1, -1, 0}, {1, -1, 0}});
    std::vector<double> pops{0.3, 0.3, 0.4};
    solve_matrix_eq_for_pops(7, 1, pops.data());
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(pops, (std::vector<double>{0.3, 0.3, 0.4}));
    EXPECT_NE(log.find("WARNING: Singular rate matrix, populations kept:  mzon =      7  igas =   1"), std::string::npos)
        << log;
}

TEST_F(KineticsCrSteadySolve, OneLevelSystemIsRefusedAtOnce)
{
    matrix({{-1, 1}, {1, -1}});
    atomic_module().lmaxzn(1) = 1;
    atomic_module().nlevzn(1) = 1;
    std::vector<double> pops{0.3, 0.7};
    solve_matrix_eq_for_pops(1, 1, pops.data());
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "nlev < 1 in -setup_matrix_for_lapack-");
    EXPECT_EQ(pops, (std::vector<double>{0.3, 0.7}));
}

TEST_F(KineticsCrSteady, LevelsOutsideTheWindowGetTheFloor)
{
    kinetics_fixture::atomic_model he = kinetics_fixture::toy_helium();
    he.transitions.push_back({.type = 1, .upper = 2, .lower = 1, .etrans = 20.0});
    load(he, {{.ln_three_body = ln(1e-30), .ln_radiative = ln(1e-12)},
              {.ln_three_body = ln(1e-30), .ln_radiative = ln(1e-12)},
              {.ln_deexcitation = ln(1e-8)}});
    one_zone(1e18, 300.0F, {1.0});
    solve(1e18, 300.0, {1.0});
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(atomic_module().lminzn(1), 3);
    EXPECT_EQ(p[0], 1e-99);
    EXPECT_EQ(p[1], 1e-99);
    EXPECT_NEAR(p[2] + p[3], 1.0, 1e-12);
}

// --- Ng's extrapolation ---

TEST(KineticsCrSteadyNg, TwoModeSequenceExtrapolatesToItsLimit)
{
    const double limit[3] = {0.6, 0.3, 0.1}, a[3] = {0.05, -0.02, -0.03}, b[3] = {-0.01, 0.03, -0.02};
    auto iterate = [&](int n, int g) { return limit[g] + a[g] * std::pow(0.9, n) + b[g] * std::pow(0.5, n); };
    // Two vectors of the same sequence, the second with doubled amplitudes
    // around the same limit: one pair of coefficients serves both.
    std::vector<float> history(2 * 3 * 4);
    for (int p = 0; p < 4; ++p)
        for (int g = 0; g < 3; ++g) {
            const double x = iterate(20 - p, g);
            history[static_cast<std::size_t>(0 + 2 * g + 6 * p)] = static_cast<float>(x);
            history[static_cast<std::size_t>(1 + 2 * g + 6 * p)] = static_cast<float>(2.0 * x - limit[g]);
        }
    std::vector<double> out(6);
    ng_accel_populs(2, 2, 3, history.data(), out.data());
    for (int g = 0; g < 3; ++g) {
        EXPECT_NEAR(out[static_cast<std::size_t>(2 * g)], limit[g], 5e-5) << g;
        EXPECT_NEAR(out[static_cast<std::size_t>(2 * g + 1)], limit[g], 1e-4) << g;
    }
    EXPECT_GT(std::abs(iterate(20, 0) - limit[0]), 5e-3);
}

TEST(KineticsCrSteadyNg, DegenerateHistoryOrOtherOrderGivesTheNewestIterate)
{
    std::vector<float> equal{0.25F, 0.75F, 0.25F, 0.75F, 0.25F, 0.75F, 0.25F, 0.75F};
    std::vector<double> out(2);
    ng_accel_populs(2, 1, 2, equal.data(), out.data());
    EXPECT_EQ(out, (std::vector<double>{0.25, 0.75}));
    std::vector<float> moving{0.1F, 0.0F, 0.2F, 0.3F, 0.25F, 0.4F, 0.4F, 0.6F};
    ng_accel_populs(3, 1, 2, moving.data(), out.data());
    EXPECT_EQ(out[0], static_cast<double>(0.1F));
    EXPECT_EQ(out[1], 1e-99);
}

}  // namespace

/*
 * Tests how the level populations of a gas advance in time under a rate matrix, from the bare
 * integrators up to the zone driver with real rates, against closed forms, LTE and steady states.
 * The stiff solver gives a normalised result; the simpler own integrator gives a raw one that
 * serves as fallback and cross-check. Zone tests go through advance_zone_populations, which
 * prepares the zone, builds and solves gas by gas and releases the rates; driver tests chain such
 * intervals along a time grid. Matrix, atomic data, switches, warning counts and solver hooks are
 * global, so fixtures set them before a solve and reset them between tests.
 */
#include "engine/kinetics/tdep_populations.h"

#include "engine/kinetics/lte_populations.h"
#include "engine/kinetics/steady_state_populations.h"
#include "engine/kinetics/tdep_nonlocal_rates.h"
#include "engine/kinetics/tdep_rate_eqns.h"

#include "engine/kinetics/population_solvers.h"
#include "engine/kinetics/population_stores.h"
#include "engine/kinetics/tdep_rate_system.h"
#include "engine/kinetics/tdep_relaxation_integrator.h"
#include "engine/kinetics/tdep_solution_check.h"
#include "engine/kinetics/tdep_zone_interval.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/run_state.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/engine/kinetics/cr_test_support.h"
#include "tests/engine/kinetics/kinetics_test_support.h"
#include "tests/engine/kinetics/single_gas_window.h"
#include "tests/support/kinetics_fixture.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fio = didevod::fortran;

// One gas whose levels 1..n all take part in the zone's kinetics, with a
// hand-made rate matrix: A(i, j) is the rate from level j into level i.
class KineticsTdep : public ::testing::Test {
protected:
    // Takes the matrix as it is written on paper, row by row, and stores it column by column: A(i,
    // j) lands at i + j * n. It also opens a window over levels 1..n, so a test that needs another
    // window must set it after this call.
    void use_matrix(std::vector<std::vector<double>> rows) {
        n_ = static_cast<int>(rows.size());
        matrix_.assign(static_cast<std::size_t>(n_) * n_, 0.0);
        for (int i = 0; i < n_; ++i) {
            for (int j = 0; j < n_; ++j) matrix_[i + j * n_] = rows[i][j];
        }
        // The pointer refers to the fixture's own matrix_, which lasts as long as the test. A
        // second use_matrix reassigns that storage and hands the pointer over again.
        set_tdep_rate_matrix(matrix_.data(), n_);
        set_up_single_gas_window(n_);
    }

    // Errors, warning counts and the switch for a time-dependent run are global and would leak
    // from one test into the next. With the switch off, solve runs without the cross-check; tests
    // that want it turn it on themselves.
    void SetUp() override {
        engine_error_state = engine_error_record{};
        run_state().engine_warning_counts.fill(0);
        run_switches().tdep_populations = false;
        fio::capture_standard_output(&log_);
    }
    void TearDown() override {
        // The capture points at log_, a member of this fixture, so it has to be detached before
        // the fixture is destroyed.
        fio::capture_standard_output(nullptr);
        run_switches().tdep_populations = false;
        engine_error_state = engine_error_record{};
    }

    // Runs the full path for gas 1: stiff integration, fallback if that fails, then division by
    // the gas's sum. The output starts at -1, which no population can be, so an entry the solver
    // leaves unwritten shows up in the comparisons.
    std::vector<double> solve(std::vector<double> y0, double t0, double dt, int zone = 1) {
        std::vector<double> y1(y0.size(), -1.0);
        solve_ode_eq_for_pops(zone, 1, y0.data(), t0, dt, y1.data());
        return y1;
    }
    // Runs the own integrator alone from time 0. Its result is raw: nothing divides by the sum
    // here, so callers normalise it themselves where they compare it with solve.
    std::vector<double> relax(std::vector<double> y0, double dt) {
        std::vector<double> y1(y0.size(), -1.0);
        solve_popul_odes(static_cast<std::int32_t>(y0.size()), 0.0, dt, y0.data(), y1.data());
        return y1;
    }

    int n_ = 0;
    // Column-major, n_ by n_; the column of a level holds its loss on the diagonal and the gains
    // of the other levels elsewhere.
    std::vector<double> matrix_;
    // Text written to the captured standard output during a test.
    std::string log_;
};

// Two levels: excitation a = 1e3 1/s from level 1 to 2, decay b = 1e4 1/s.
constexpr double rate_up = 1e3, rate_down = 1e4;
// Each column sums to zero, because what leaves a level arrives in the other one; this is what
// keeps the total population constant. Setting a * y1 = b * y2 gives the steady state 10/11 and
// 1/11 used below.
const std::vector<std::vector<double>> two_level = {{-rate_up, rate_down}, {rate_up, -rate_down}};

double sum(const std::vector<double>& y) { return std::accumulate(y.begin(), y.end(), 0.0); }

TEST_F(KineticsTdep, TwoLevelRelaxationFollowsTheClosedForm) {
    use_matrix(two_level);
    for (double dt : {1e-5, 1e-4, 1e-2}) {
        SCOPED_TRACE(dt);
        const std::vector<double> y = solve({1.0, 0.0}, 0.0, dt);
        // The upper level follows a / (a + b) * (1 - exp(-(a + b) t)). For dt = 1e-5 the exponent
        // is 0.11 and the result about 0.00947; at 1e-2 the exponent is 110 and the steady 1/11 is
        // reached. expm1 keeps the digits that 1 - exp(x) would lose for a small exponent.
        const double upper = rate_up / (rate_up + rate_down) * -std::expm1(-(rate_up + rate_down) * dt);
        EXPECT_NEAR(y[1], upper, 1e-5 * upper);
        EXPECT_NEAR(sum(y), 1.0, 1e-12);
        EXPECT_FALSE(engine_error_state.error_flag);
    }
}

TEST_F(KineticsTdep, CollisionalRadiativeTwoLevelGasRelaxesToItsSteadyState) {
    // Electron density 4e20 cm^-3, de-excitation coefficient 1e-10 cm^3/s,
    // radiative decay 8.87e11 1/s; excitation by detailed balance from the
    // LTE ratio 0.138 of the upper to the lower level.
    const double lte_ratio = 0.138;
    const double collisional_down = 4e20 * 1e-10;
    const double down = collisional_down + 8.87e11;
    const double up = collisional_down * lte_ratio;
    use_matrix({{-up, down}, {up, -down}});
    // The start is the LTE pair, normalised to 1. The two rates add up to about 9.3e11 1/s, so
    // 1e-9 s spans some 930 relaxation times and nothing of the start remains. Radiative decay has
    // no matching upward rate here, which is why the ratio ends far below the LTE value.
    const std::vector<double> y = solve({1.0 / (1.0 + lte_ratio), lte_ratio / (1.0 + lte_ratio)}, 0.0, 1e-9);
    const double steady_ratio = up / down;  // about 0.0059554
    EXPECT_NEAR(y[1] / y[0], steady_ratio, 1e-6 * steady_ratio);
    EXPECT_NEAR(sum(y), 1.0, 1e-12);
}

TEST_F(KineticsTdep, PurelyCollisionalGasStartedInLteStaysInLte) {
    // Three hydrogen levels (statistical weights 2, 8, 18; energies 0, 10.2,
    // 12.09 eV) at 5 eV, every upward rate from its downward rate by
    // detailed balance.
    const double g[3] = {2, 8, 18}, energy[3] = {0.0, 10.2, 12.09}, te = 5.0;
    const double down[3][3] = {{0, 0, 0}, {3e9, 0, 0}, {8e8, 5e10, 0}};  // down[u][l]
    std::vector<std::vector<double>> A(3, std::vector<double>(3, 0.0));
    for (int u = 0; u < 3; ++u) {
        for (int l = 0; l < u; ++l) {
            // Detailed balance: up / down = g_u / g_l * exp(-(E_u - E_l) / te), so in LTE the
            // flows of each pair cancel. For levels 1 and 2 the factor is 8 / 2 * exp(-10.2 / 5),
            // about 0.52.
            const double up = down[u][l] * g[u] / g[l] * std::exp(-(energy[u] - energy[l]) / te);
            // Each rate enters twice, as a gain of the level it feeds and as a loss on the
            // diagonal of the level it leaves. Changing one entry without the other would break
            // the zero column sums.
            A[l][u] += down[u][l];
            A[u][u] -= down[u][l];
            A[u][l] += up;
            A[l][l] -= up;
        }
    }
    use_matrix(A);
    std::vector<double> lte(3);
    for (int i = 0; i < 3; ++i) lte[i] = g[i] * std::exp(-energy[i] / te);
    const double total = sum(lte);
    for (double& v : lte) v /= total;
    // The intervals range from far shorter than the relaxation time to far longer, so a drift that
    // builds up with time would show as well as an error made at the start.
    for (double dt : {1e-12, 1e-6, 1.0}) {
        SCOPED_TRACE(dt);
        const std::vector<double> y = solve(lte, 0.0, dt);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], lte[i], 1e-6 * lte[i]);
    }
}

TEST_F(KineticsTdep, EquilibriumPopulationsStayUnchangedInBothIntegrators) {
    use_matrix(two_level);
    // Gains equal losses here: 1e3 * 10/11 = 1e4 * 1/11. In the own integrator a level relaxes
    // towards gain / loss, which is then its present value, so a substep of any length leaves it
    // in place and even the raw result needs no normalisation.
    const std::vector<double> equilibrium{10.0 / 11.0, 1.0 / 11.0};
    for (double dt : {1e-6, 1e-3, 10.0}) {
        SCOPED_TRACE(dt);
        const std::vector<double> stiff = solve(equilibrium, 0.0, dt);
        const std::vector<double> own = relax(equilibrium, dt);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(stiff[i], equilibrium[i], 1e-9);
            EXPECT_NEAR(own[i], equilibrium[i], 1e-9);
        }
    }
}

// In a substep h each level becomes y * exp(-loss * h) + gain / loss * (1 - exp(-loss * h)), with
// the gain taken from the populations at the substep's start. For dt = 1e-4, h is 5e-5: the first
// substep gives 0.951229 and 0.0393469, the second 0.924027 and 0.0612931. Since the gains lag
// behind the losses, the sum is not conserved.
TEST_F(KineticsTdep, OwnIntegratorTakesEqualExponentialSubsteps) {
    use_matrix(two_level);
    struct Case {
        double dt;
        double lower, upper;  // raw result, before any normalisation
        double tolerance;     // relative
    };
    // dt = 0.5: alpha dt = 5000, capped at 1000 substeps; dt = 1e-4: 2 substeps.
    const Case cases[] = {{0.5, 0.7162613, 0.07162613, 1e-7}, {1e-4, 0.924027, 0.0612931, 1e-6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        const std::vector<double> y = relax({1.0, 0.0}, c.dt);
        EXPECT_NEAR(y[0], c.lower, c.tolerance * c.lower);
        EXPECT_NEAR(y[1], c.upper, c.tolerance * c.upper);
    }
    // Normalised, the long interval gives the steady state 10/11, 1/11.
    const std::vector<double> y = relax({1.0, 0.0}, 0.5);
    // The lagging gains change the sum, here to about 0.788, but not the ratio of the steady
    // state. That is why the raw values above are well below 10/11 and 1/11 while the normalised
    // ones agree to 1e-12.
    EXPECT_NEAR(y[1] / sum(y), 1.0 / 11.0, 1e-12);
    // An interval of any length finishes in at most 1000 substeps.
    const std::vector<double> huge = relax({1.0, 0.0}, 1e30);
    EXPECT_TRUE(std::isfinite(huge[0]) && std::isfinite(huge[1]));
}

TEST_F(KineticsTdep, OwnIntegratorKeepsThePopulationOfALevelWithoutLosses) {
    // Level 1 decays into level 2, which loses nothing.
    const double rate = 1e3;
    // The zero column of level 2 makes its loss rate 0, where gain / loss cannot be formed. The
    // gain then enters linearly, as gain * h, which is the limit of the exponential formula for a
    // vanishing loss.
    use_matrix({{-rate, 0.0}, {rate, 0.0}});
    const double dt = 1e-6;  // one substep
    const std::vector<double> y = relax({0.8, 0.2}, dt);
    // Level 1 decays exactly; level 2 gains at the rate of the substep's start.
    EXPECT_NEAR(y[0], 0.8 * std::exp(-rate * dt), 1e-15);
    EXPECT_NEAR(y[1], 0.2 + rate * dt * 0.8, 1e-15);
    // Numerically, level 1 falls to 0.7992004 and level 2 rises to 0.2008. The sum exceeds 1 by
    // about 4e-7, half of 0.8 * (rate * dt)^2, which lies within the bound of 1e-6.
    EXPECT_NEAR(sum(y), 1.0, (rate * dt) * (rate * dt));
}

TEST_F(KineticsTdep, OwnIntegratorWithoutAnyLossReturnsTheLimitedStart) {
    use_matrix({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
    const std::vector<double> y = relax({0.0, 0.4, 2.0}, 1.0);
    EXPECT_FALSE(engine_error_state.error_flag);
    // With no loss rate at all there is no time scale to derive substeps from, and the start comes
    // back after limiting: 0 is raised to 1e-99 and 2.0 is cut to 1. The sum stays 1.4, since the
    // raw result is not normalised. Exact equality holds because no arithmetic touches the values.
    EXPECT_EQ(y, (std::vector<double>{1e-99, 0.4, 1.0}));
}

TEST_F(KineticsTdep, OwnIntegratorRefusesAnIntervalThatIsNotPositive) {
    use_matrix(two_level);
    // NaN is listed because it compares false with everything: a plain dt <= 0 would let it pass
    // and then spoil the substep count.
    for (double dt : {0.0, -1e-3, std::nan("")}) {
        SCOPED_TRACE(dt);
        // The error record persists between calls, so it is cleared for each interval; otherwise
        // the first refusal would make the later ones appear to succeed.
        engine_error_state = engine_error_record{};
        relax({1.0, 0.0}, dt);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -solve_popul_odes-: delta_t <= 0");
    }
}

TEST_F(KineticsTdep, GasWithOneLevelInTheZoneIsRefused) {
    use_matrix({{0.0}});
    solve({1.0}, 0.0, 1e-3);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "nlev < 1 in -solve_ode_eq_for_pops-");
}

TEST_F(KineticsTdep, LevelsOutsideTheZoneWindowAreEmptiedAndTheGasNormalised) {
    // Levels 1..3 of the gas, only 2..3 in the zone's window.
    use_matrix(two_level);
    // Replaces the two-level window that use_matrix has just opened. The matrix stays 2 by 2
    // because it covers the zone's window and not the whole gas: its first row and column now
    // belong to level 2 of the gas.
    set_up_single_gas_window(3);
    module_atomic& atomic = atomic_module();
    atomic.lminzn(1) = 2;
    atomic.nlevzn(1) = 2;
    // The window starts with 0.7 of the gas and keeps it; level 1 gets the
    // smallest population, and the division by the gas's sum restores 1.
    const std::vector<double> y = solve({0.3, 0.7, 0.0}, 0.0, 1.0);
    EXPECT_NEAR(y[0], 1e-99 / 0.7, 1e-110);
    EXPECT_NEAR(y[1], 10.0 / 11.0, 1e-9);
    EXPECT_NEAR(y[2], 1.0 / 11.0, 1e-9);
    EXPECT_NEAR(sum(y), 1.0, 1e-12);
}

TEST_F(KineticsTdep, StiffFailureFallsBackToTheOwnIntegratorWithoutError) {
    // A ring of 50 levels, each feeding the next at 1e6 1/s: the slowest
    // modes oscillate for about a hundred periods before they die out, far
    // more than 1000 steps of the stiff integrator.
    const int n = 50;
    // Row (j + 1) % n of column j takes what level j loses, and the modulus closes the ring from
    // the last level back to the first. Every level has the same loss rate, and the steady state
    // is 1/50 in each.
    std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
    for (int j = 0; j < n; ++j) {
        A[j][j] = -1e6;
        A[(j + 1) % n][j] = 1e6;
    }
    use_matrix(A);
    std::vector<double> y0(n, 0.0);
    y0[0] = 1.0;
    const std::vector<double> y = solve(y0, 0.0, 1e-2);
    EXPECT_FALSE(engine_error_state.error_flag);
    std::vector<double> own = relax(y0, 1e-2);
    const double own_sum = sum(own);
    // The tolerance tells the two integrators apart. The exact solution is close to 0.02
    // everywhere by then, but with 1000 substeps of 1e-5 s the own integrator moves nearly the
    // whole population on by one level per substep. After 20 rounds about 96 percent of it is back
    // in level 1, so a match to 1e-14 can come only from the fallback.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], own[i] / own_sum, 1e-14) << "level " << i + 1;
}

TEST_F(KineticsTdep, IntervalLostInRoundingLeavesThePopulationsAndLogsIt) {
    use_matrix(two_level);
    // Doubles near 1 are about 2e-16 apart, so 1.0 + 1e-20 is again 1.0 and the stiff integrator
    // is asked to stop where it starts. It reports istate = 1, nothing done, which counts as no
    // error. Zone 3 is passed so that the logged mzon can be told from the gas number and istate.
    const std::vector<double> y = solve({0.75, 0.25}, 1.0, 1e-20, 3);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(y, (std::vector<double>{0.75, 0.25}));
    EXPECT_EQ(log_,
              "Nothing occurred in LSODE cylce:  istate = 1\n"
              "  mzon =   3    igas =   1    istate =   1    sim_time_begin = 1.0000E+00\n");
}

TEST_F(KineticsTdep, ZeroRatesInATimeDependentRunNeedNoCrossCheckError) {
    // With the switch on, the own integrator runs as well, and on a matrix without losses it
    // returns the start. Both results are then equal, and neither an error nor a disagreement may
    // come out of it.
    run_switches().tdep_populations = true;
    use_matrix({{0.0, 0.0}, {0.0, 0.0}});
    const std::vector<double> y = solve({0.6, 0.4}, 0.0, 1e-3);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_NEAR(y[0], 0.6, 1e-12);
    EXPECT_NEAR(y[1], 0.4, 1e-12);
}

// ---- The cross-check of a time-dependent run.
class KineticsTdepCrossCheck : public KineticsTdep {
protected:
    // Picks out the posts that start with the cross-check's text, so other messages posted during
    // a solve do not disturb the counts.
    std::vector<didevod::test::RecordedPost> warnings() const {
        std::vector<didevod::test::RecordedPost> found;
        for (const auto& post : callbacks_.posts()) {
            if (post.text.starts_with("Warning: Potential problem")) found.push_back(post);
        }
        return found;
    }
    didevod::test::RecordingCallbacks callbacks_;
};

TEST_F(KineticsTdepCrossCheck, DisagreementIsLoggedAndPostedOnce) {
    run_switches().tdep_populations = true;
    use_matrix(two_level);
    // The stiff solver reaches 10/11 and 1/11, while the raw own result is 0.7162613 and
    // 0.07162613. The cross-check compares them without normalising the second, which gives the
    // ratio 1.269 for both levels.
    const std::vector<double> y = solve({1.0, 0.0}, 0.0, 0.5);
    EXPECT_NEAR(y[1], 1.0 / 11.0, 1e-9);  // the stiff result stays
    const auto posted = warnings();
    // This has to be an ASSERT: the lines below index the first element, which does not exist if
    // nothing was posted.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].text,
              "Warning: Potential problem detected in time-dependent population solver. Possibble solution: "
              "decreasing time step size.");
    EXPECT_EQ(posted[0].text.size(), 119u);
    EXPECT_EQ(posted[0].value1, 1);
    // Both levels disagree by the same ratio 1.269; either may be reported.
    // The log is in free format: every line begins with a blank, reals
    // carry 17 digits (compared here to 11), integers take 12 columns.
    const std::string head =
        " \n Warning: Potential problem detected in time-dependent population solver\n"
        "          possible solution: decreasing time step size\n"
        "          time  =   0.0000000000000000E+00 ; ilevel =            ";
    ASSERT_TRUE(log_.starts_with(head)) << log_;
    const std::string rest = log_.substr(head.size());
    // Matches the remainder of the log piece by piece: level number and first 11 digits of pop_A,
    // six digits that are skipped, then the exponent and pop_B, and the exponent again at the end.
    // The skipped digits are left open since they depend on rounding in the integrators.
    const auto reports = [&](const char* level, const char* pop_a, const char* pop_b, const char* exponent) {
        const std::string a = std::string(level) + "\n          pop_A =   " + pop_a;
        const std::string b = std::string(exponent) + "\n          pop_B =   " + pop_b;
        // b follows the last six digits of pop_A.
        return rest.starts_with(a) && rest.find(b) == a.size() + 6 && rest.ends_with(std::string(exponent) + "\n \n");
    };
    EXPECT_TRUE(reports("1", "9.0909090909", "7.1626131622", "E-01") ||
                reports("2", "9.0909090909", "7.1626131622", "E-02"))
        << rest;
}

TEST_F(KineticsTdepCrossCheck, WarnsOnlyWhereTheIntegratorsDisagree) {
    use_matrix(two_level);
    struct Case {
        bool time_dependent_run;
        double dt;
        bool warns;
    };
    // dt = 1e-4: ratios 1.017 and 1.011, within what is allowed.
    const Case cases[] = {{true, 1e-4, false}, {false, 0.5, false}, {true, 0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // Posts, log and warning count are all cleared per case. Without the last reset, warnings
        // of earlier cases would use up the limit for later ones.
        callbacks_.clear();
        log_.clear();
        run_state().engine_warning_counts.fill(0);
        run_switches().tdep_populations = c.time_dependent_run;
        solve({1.0, 0.0}, 0.0, c.dt);
        EXPECT_EQ(warnings().size(), c.warns ? 1u : 0u);
        EXPECT_EQ(log_.empty(), !c.warns);
    }
}

TEST_F(KineticsTdepCrossCheck, SevenWarningsPerRunAtMost) {
    run_switches().tdep_populations = true;
    use_matrix(two_level);
    // Every call disagrees, so nine warnings would be due; the count in run_state stops them after
    // the seventh.
    for (int call = 0; call < 9; ++call) solve({1.0, 0.0}, 0.0, 0.5);
    EXPECT_EQ(warnings().size(), 7u);
    // A new run starts with a clear count.
    run_state().engine_warning_counts.fill(0);
    solve({1.0, 0.0}, 0.0, 0.5);
    // The recorded posts were not cleared, only the engine's count, so the total is 7 from before
    // plus 1 new.
    EXPECT_EQ(warnings().size(), 8u);
}

TEST_F(KineticsTdepCrossCheck, RatioAllowedDependsOnThePopulation) {
    run_switches().tdep_populations = true;
    struct Case {
        double a, b;
        bool warns;
    };
    // Cases come in pairs just inside and just outside the allowed ratio, which widens as the
    // population falls: about 1.1 at 0.5, 1.2 at 0.05, 1.3 at 0.005, 1.5 at 5e-4, 1.7 at 5e-5 and
    // 2 at 5e-6. At 5e-7 even a factor of 100 passes. The entry 0.5 / 1.11 shows that the ratio
    // counts in both directions.
    const Case cases[] = {
        {0.5, 0.5 * 1.09, false},     {0.5, 0.5 * 1.11, true},      {0.5, 0.5 / 1.11, true},
        {0.05, 0.05 * 1.19, false},   {0.05, 0.05 * 1.21, true},    {0.005, 0.005 * 1.29, false},
        {0.005, 0.005 * 1.31, true},  {5e-4, 5e-4 * 1.49, false},   {5e-4, 5e-4 * 1.51, true},
        {5e-5, 5e-5 * 1.69, false},   {5e-5, 5e-5 * 1.71, true},    {5e-6, 5e-6 * 1.99, false},
        {5e-6, 5e-6 * 2.01, true},    {5e-7, 5e-7 * 100.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        callbacks_.clear();
        run_state().engine_warning_counts.fill(0);
        // Level 1 is the same in both sets, so its ratio is 1 and level 2 alone decides whether a
        // warning comes. The second set need not sum to 1.
        const double yA[2] = {1.0 - c.a, c.a};
        const double yB[2] = {1.0 - c.a, c.b};
        check_tdep_popul_solution(0.0, 2, yA, yB);
        EXPECT_EQ(warnings().size(), c.warns ? 1u : 0u);
    }
}

// ---- One interval of a zone: two gases of two levels each (a neutral
// ground and its ion), ionised at a = 1e3 1/s and recombining at b = 1e4 1/s.
class KineticsTdepZone : public ::testing::Test, public tdep_rate_services {
protected:
    void SetUp() override {
        engine_error_state = engine_error_record{};
        run_switches().tdep_populations = false;
        module_atomic& atomic = atomic_module();
        atomic.num_atomic_species = 2;
        alloc_initial_module_atomic();
        atomic.num_levels_group_pop = 4;
        alloc_atomic_group_pop_module_atomic();
        for (int gas = 1; gas <= 2; ++gas) {
            // Gas 1 gets levels 1 and 2, gas 2 levels 3 and 4. The lower level of each pair is ion
            // stage 1 and the upper one stage 2. The zone's window covers all levels of both
            // gases.
            const int first = 2 * gas - 1;
            atomic.lkmin_group_pop(gas) = first;
            atomic.lkmax_group_pop(gas) = first + 1;
            atomic.lminzn(gas) = first;
            atomic.lmaxzn(gas) = first + 1;
            atomic.nlevzn(gas) = 2;
            for (int level = first; level <= first + 1; ++level) {
                atomic.kgas_group_pop(level) = gas;
                atomic.ionstg_group_pop(level) = level - first + 1;
            }
        }
        set_active_atomic_model(0);
        alloc_initial_module_rate_coefs();
        alloc_transitions_module_rate_coefs();
        // One matrix serves both gases, since their rates are the same and each has two levels.
        // The fixture's build_gas_matrix therefore records its call without installing anything.
        set_tdep_rate_matrix(two_level_matrix_, 2);
    }
    void TearDown() override { engine_error_state = engine_error_record{}; }

    // The fixture is itself the rate service: its overrides write down the order of the calls and
    // the electron density they receive, which the tests compare afterwards.
    void prepare_zone(std::int32_t, const double*, double, double, double, double ne) override {
        calls_.push_back("prepare ne=" + std::to_string(ne));
    }
    void build_gas_matrix(std::int32_t, std::int32_t gas, const double*, double ne, double, double,
                          const double*) override {
        calls_.push_back("gas " + std::to_string(gas) + " ne=" + std::to_string(ne));
        // Raised after the call was recorded, so a failed build still appears in calls_.
        if (fail_on_gas_ == gas) raise_engine_error(9999, "matrix failed");
    }
    void release_zone() override { calls_.push_back("release"); }

    // Advances zone 1 by one interval. The temperatures of 10 are arbitrary, as the recording
    // services ignore them. ne is an output: callers pass in any value and find the density of the
    // final populations in it.
    std::vector<double> advance(const std::vector<double>& y_t0, double t0, double t1, double& ne) {
        std::vector<double> y_t1(4, -1.0);
        advance_zone_populations(*this, 1, t0, t1, 10.0, 10.0, n_dca_, fractions_.data(), ne_other_, y_t0.data(),
                                 y_t1.data(), ne);
        return y_t1;
    }
    // Electrons per unit volume of the populations y: the ion levels carry one.
    double electrons(const std::vector<double>& y) const {
        return n_dca_ * (fractions_[0] * y[1] + fractions_[1] * y[3]) + ne_other_;
    }

    // Column-major: (1,1), (2,1), (1,2), (2,2), the same rates as two_level.
    const double two_level_matrix_[4] = {-rate_up, rate_up, rate_down, -rate_down};
    double n_dca_ = 1e20, ne_other_ = 1e18;
    std::vector<double> fractions_{0.5, 0.5};
    std::vector<std::string> calls_;
    // Number of the gas whose matrix build fails; gases count from 1, so 0 means none.
    int fail_on_gas_ = 0;
};

// Closed form for a gas that starts fully neutral; a start with ions already present needs another
// expression.
double ion_fraction(double t) { return rate_up / (rate_up + rate_down) * -std::expm1(-(rate_up + rate_down) * t); }

TEST_F(KineticsTdepZone, RatesUseTheElectronDensityOfTheStartPopulations) {
    const std::vector<double> y_t0{1.0, 0.0, 0.5, 0.5};
    double ne = -1.0;  // not set yet by the caller
    const std::vector<double> y_t1 = advance(y_t0, 0.0, 1e-4, ne);
    // The start density is 1e20 * 0.5 * 0.5 + 1e18 = 2.6e19. It is turned into text the same way
    // as in the recorded calls, so the comparison also catches the caller's -1 being used.
    const std::string start = std::to_string(electrons(y_t0));
    EXPECT_EQ(calls_, (std::vector<std::string>{"prepare ne=" + start, "gas 1 ne=" + start, "gas 2 ne=" + start,
                                                 "release"}));
    EXPECT_NEAR(y_t1[1], ion_fraction(1e-4), 1e-5 * ion_fraction(1e-4));
    EXPECT_NEAR(ne, electrons(y_t1), 1e-9 * ne);
}

TEST_F(KineticsTdepZone, GasBelowTheSmallestFractionKeepsItsStartPopulations) {
    // With a fraction of 1e-16 gas 2 is skipped before its matrix is built, and its start values
    // are copied. They can therefore be compared exactly, although 0.25 and 0.75 are far from the
    // steady state.
    fractions_ = {1.0, 1e-16};
    const std::vector<double> y_t0{1.0, 0.0, 0.25, 0.75};
    double ne = 0.0;
    const std::vector<double> y_t1 = advance(y_t0, 0.0, 1e-2, ne);
    EXPECT_EQ(y_t1[2], 0.25);
    EXPECT_EQ(y_t1[3], 0.75);
    EXPECT_NEAR(y_t1[1], 1.0 / 11.0, 1e-7 / 11.0);
    EXPECT_EQ(calls_.size(), 3u);  // no matrix for gas 2
}

TEST_F(KineticsTdepZone, IntervalThatIsNotPositiveCopiesTheStartPopulations) {
    const std::vector<double> y_t0{0.9, 0.1, 0.6, 0.4};
    // From t0 = 1 the first end time gives an empty interval and the second a negative one. The
    // own integrator treats such an interval as an error; at the zone level it is a plain copy,
    // and the electron density is still computed, here 2.6e19.
    for (double t1 : {1.0, 0.5}) {
        SCOPED_TRACE(t1);
        double ne = 0.0;
        EXPECT_EQ(advance(y_t0, 1.0, t1, ne), y_t0);
        EXPECT_FALSE(engine_error_state.error_flag);
        EXPECT_NEAR(ne, electrons(y_t0), 1e-9 * ne);
    }
}

TEST_F(KineticsTdepZone, ChainedIntervalsFollowTheClosedForm) {
    // Each interval starts from the previous one's result, as the population
    // time grid is walked; with constant rates the chain is one long interval.
    const double boundaries[] = {0.0, 1e-5, 1e-4, 3e-4};
    std::vector<double> y{1.0, 0.0, 1.0, 0.0};
    double ne = 0.0;
    // The assignment makes each result the next start. At 3e-4 s the exponent is 3.3 and the ion
    // fraction about 0.0876, still short of 1/11, so a lost or repeated interval would show.
    for (int k = 0; k < 3; ++k) y = advance(y, boundaries[k], boundaries[k + 1], ne);
    for (int gas = 0; gas < 2; ++gas) {
        EXPECT_NEAR(y[2 * gas + 1], ion_fraction(3e-4), 1e-5 * ion_fraction(3e-4));
        EXPECT_NEAR(y[2 * gas] + y[2 * gas + 1], 1.0, 1e-12);
    }
}

TEST_F(KineticsTdepZone, FailedMatrixEndsTheIntervalAndReleasesTheRates) {
    fail_on_gas_ = 1;
    double ne = 0.0;
    advance({1.0, 0.0, 1.0, 0.0}, 0.0, 1e-3, ne);
    EXPECT_TRUE(engine_error_state.error_flag);
    // The calls are prepare, gas 1 and release. Gas 2 is not tried after the error, yet the rates
    // are released as on the normal path.
    EXPECT_EQ(calls_.size(), 3u);
    EXPECT_EQ(calls_.back(), "release");
}

// ---- Photo-rates of the non-local field: hydrogen with the line 1-2 and the
// edges 1-3 and 2-3 as photo transitions 1..3, two rate zones. Zone 1 is
// rate zone 2, zone 2 rate zone 1, zone 3 has none (0), zone 4 none (-1),
// zone 5 claims a rate zone that does not exist.
class KineticsTdepNonlocalRates : public ::testing::Test {
protected:
    void SetUp() override {
        engine_error_state = engine_error_record{};
        kinetics_fixture::load_atomic_model(kinetics_fixture::hydrogen_three_levels());
        alloc_initial_module_rate_coefs();
        module_photon_grid& grid = photon_grid_module();
        grid.num_rr_dca_zones = 2;
        grid.num_photo_trans = 3;
        alloc_photo_trans_index();
        alloc_nonlocal_photo_rate_tables();
        engine_array<std::int32_t, 1>& map = population_stores_module().rr_dca_zone_index;
        allocate_i4_1d(map, "rr_dca_zone_index", "test", 5, 0);
        const std::int32_t rate_zone_of_zone[] = {2, 1, 0, -1, 3};
        for (std::int32_t zone = 1; zone <= 5; ++zone) map(zone) = rate_zone_of_zone[zone - 1];
        module_rate_coefs& rates = rate_coefs_module();
        for (std::int32_t k = 1; k <= 3; ++k) {
            // The reversed order makes a copy that ignores the index table visible: the values
            // would arrive in the order 201, 202, 203.
            grid.trans_index_for_photo_trans(k) = 4 - k;  // photo transition k is transition 4 - k
            atrans_module().update_rad_rate_integral(k) = 1;
            for (std::int32_t z = 1; z <= 2; ++z) {
                // The digits tell where a value comes from: 203 is rate zone 2, photo transition
                // 3. Such small whole numbers are exact in single precision, so the tests may
                // compare for equality.
                rates.phot_rate_up(z, k) = static_cast<float>(100 * z + k);
                rates.phot_rate_dn(z, k) = static_cast<float>(10 * z + k);
                rates.spon_rate_dn(z, k) = static_cast<float>(1000 * z + k);
            }
        }
        // -7 marks entries that were not written, which is different from a rate deliberately set
        // to 0.
        for (std::int32_t t = 1; t <= 3; ++t) rates.rad_up(t) = rates.rad_dn(t) = rates.radrec(t) = -7.0;
        rates.photoexcitation_model_for_gas(1) = 2;
    }
    void TearDown() override { engine_error_state = engine_error_record{}; }

    static std::vector<double> values(const engine_array<double, 1>& a) { return {a(1), a(2), a(3)}; }
};

TEST_F(KineticsTdepNonlocalRates, CopiesTheRatesOfTheZonesRateZoneToTheirTransitions) {
    load_nonlocal_rad_rates(1, 1);
    ASSERT_FALSE(engine_error_state.error_flag);
    const module_rate_coefs& rates = rate_coefs_module();
    // Zone 1 maps to rate zone 2. Its photo transition 3 belongs to transition 1, so 203 comes
    // first.
    EXPECT_EQ(values(rates.rad_up), (std::vector<double>{203, 202, 201}));
    EXPECT_EQ(values(rates.rad_dn), (std::vector<double>{23, 22, 21}));
    EXPECT_EQ(values(rates.radrec), (std::vector<double>{2003, 2002, 2001}));
}

TEST_F(KineticsTdepNonlocalRates, GasOrZoneWithoutNonlocalRatesGetsNoPhotoRates) {
    struct Case {
        const char* what;
        std::int32_t excitation_model, ionization_model, zone;
        bool copied;
    };
    // One model with a non-local field is enough for the copy, as the photoionisation case shows.
    // Zone 9 is not in the map of five zones; it raises no error because the gas asks for no
    // non-local rates and the map does not matter.
    const Case cases[] = {
        {"escape-factor photoexcitation", 1, 0, 2, false},
        {"non-local photoionisation", 0, 101, 2, true},
        {"zone without rates", 2, 0, 3, false},
        {"zone marked -1", 2, 0, 4, false},
        {"gas without non-local rates in an unmapped zone", 1, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again for each case to bring back the marks of -7, the maps and a clear error
        // record that the previous case has changed.
        SetUp();
        rate_coefs_module().photoexcitation_model_for_gas(1) = c.excitation_model;
        rate_coefs_module().photoionization_model_for_gas(1) = c.ionization_model;
        load_nonlocal_rad_rates(c.zone, 1);
        EXPECT_FALSE(engine_error_state.error_flag);
        const module_rate_coefs& rates = rate_coefs_module();
        EXPECT_EQ(values(rates.rad_up), c.copied ? (std::vector<double>{103, 102, 101}) : std::vector<double>(3, 0.0));
        EXPECT_EQ(values(rates.rad_dn), c.copied ? (std::vector<double>{13, 12, 11}) : std::vector<double>(3, 0.0));
        // Without a copy the two radiative rates are set to 0, but radrec keeps what it held
        // before the call. Code that relies on radrec being cleared here would read an old value.
        EXPECT_EQ(rates.radrec(1), c.copied ? 1003.0 : -7.0);
    }
}

TEST_F(KineticsTdepNonlocalRates, InconsistentMapsAreRefusedBeforeAnyCopy) {
    struct Case {
        const char* what;
        // Damages one table right after SetUp has built a consistent set. The lambdas capture
        // nothing, which lets them convert to plain function pointers.
        void (*spoil)();
        std::int32_t zone;
        std::int32_t code;
        std::string message;
    };
    const std::string inconsistent = " Inconsistent count for <update_rad_rate_integral>:";
    const std::string thrown = "Exception thrown in -load_nonlocal_rad_rates-:  ";
    const Case cases[] = {
        {"rate integral not kept", [] { atrans_module().update_rad_rate_integral(2) = 0; }, 1, 1, inconsistent},
        {"transition 0", [] { photon_grid_module().trans_index_for_photo_trans(3) = 0; }, 1, 1, inconsistent},
        {"transition beyond the model", [] { photon_grid_module().trans_index_for_photo_trans(3) = 4; }, 1, 1,
         inconsistent},
        {"rate zone beyond the rate zones", [] {}, 5, 9999, thrown + "rate zone beyond the non-local zones"},
        {"zone beyond the map", [] {}, 6, 9999, thrown + "zone not in the non-local zone map"},
        {"no map", [] { population_stores_module().rr_dca_zone_index.release(); }, 1, 9999,
         thrown + "zone not in the non-local zone map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.spoil();
        load_nonlocal_rad_rates(c.zone, 1);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        // The marks prove that checking is finished before copying starts. Where photo transition
        // 3 is the bad one, transitions 1 and 2 are still valid, and copying along the way would
        // already have overwritten radrec(3) and radrec(2).
        EXPECT_EQ(values(rate_coefs_module().radrec), std::vector<double>(3, -7.0));
    }
}

// ---- The zone driver walks the population time grid with the interval:
// hydrogen (1s, n = 2, ion) ionised from 1s at a = 1e3 1/s and recombining
// at b = 1e4 1/s, n = 2 without rates, so its population stays put and the
// pair 1s-ion follows the two-level closed form.
class hydrogen_ionisation_rates : public tdep_rate_services {
public:
    // Every level takes part in the kinetics.
    void prepare_zone(std::int32_t, const double*, double, double, double, double) override {
        module_atomic& atomic = atomic_module();
        atomic.lminzn(1) = 1;
        atomic.lmaxzn(1) = 3;
        atomic.nlevzn(1) = 3;
    }
    // The matrix ignores temperature and electron density, so the rates stay constant over the
    // whole grid and the three intervals together equal one of 3e-4 s.
    void build_gas_matrix(std::int32_t, std::int32_t, const double*, double, double, double,
                          const double*) override {
        set_tdep_rate_matrix(matrix_, 3);
    }
    void release_zone() override {}

private:
    // Column-major: (1,1) -a, (3,1) a, (1,3) b, (3,3) -b.
    const double matrix_[9] = {-rate_up, 0.0, rate_up, 0.0, 0.0, 0.0, rate_down, 0.0, -rate_down};
};

// Counted outside the fixture because the solver hook is a free function without access to it; the
// fixture's SetUp sets it back to 0.
int interval_calls = 0;

// Has the argument list of the time-dependent solver hook and replaces the real rates with the
// constant ones, so the driver's handling of the grid can be checked against a closed form.
void interval_with_hydrogen_rates(const std::int32_t& zone, const double& t0, const double& t1, const double& te,
                                  const double& ti, const double& n_dca, const double* fractions,
                                  const double& ne_other, const double* initial, double* populations, double& ne) {
    ++interval_calls;
    hydrogen_ionisation_rates rates;
    advance_zone_populations(rates, zone, t0, t1, te, ti, n_dca, fractions, ne_other, initial, populations, ne);
}

class KineticsTdepDriver : public KineticsTest {
protected:
    void SetUp() override {
        KineticsTest::SetUp();
        interval_calls = 0;
        opacity_tables_module().num_tabular_opac_tables = 0;
        opacity_tables_module().num_hnu_table_groups = 0;
        opacity_tables_module().tabular_opac_table_id.release();
        kinetics_fixture::load_atomic_model(kinetics_fixture::hydrogen_three_levels());
        alloc_initial_module_rate_coefs();
        const auto density = static_cast<float>(kinetics_fixture::mass_density_for(n_ions, 1.0));
        kinetics_fixture::load_plasma({.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}}},
                                       .zones = {{.te = 1.5F, .ti = 1.5F, .density = {density}}}});
        kinetics_settings().dca_population_model = 1;
        run_switches().popul_soln_method = 2;
        const double grid[] = {0.0, 1e-5, 1e-4, 3e-4};
        // Counts the intervals; the array of times holds one entry more, the boundaries including
        // the start.
        run_state().num_tdep_pop_times = 3;
        allocate_r8_1d(run_state().tdep_pop_simulation_time, "tdep_pop_simulation_time", "test", 4, 0.0);
        for (int i = 1; i <= 4; ++i) run_state().tdep_pop_simulation_time(i) = grid[i - 1];
        population_solvers().time_dependent = &interval_with_hydrogen_rates;
    }
    void TearDown() override {
        // The hooks are global, so the defaults go back in before the base fixture takes down the
        // rest.
        population_solvers() = default_population_solvers();
        KineticsTest::TearDown();
    }

    // The populations at 3e-4 s from y0 by the closed form.
    static std::vector<double> expected_after_grid(const std::vector<double>& y0) {
        const double pair = y0[0] + y0[2];
        const double ion_equilibrium = pair * rate_up / (rate_up + rate_down);
        const double ion = ion_equilibrium + (y0[2] - ion_equilibrium) * std::exp(-(rate_up + rate_down) * 3e-4);
        return {pair - ion, y0[1], ion};
    }

    // Runs the driver once for zone 1 and expects one solver call per interval. The agreement with
    // the closed form also shows which start was used, since the exponent of 3.3 leaves about 4
    // percent of the initial deviation.
    void expect_grid_walked_from(const std::vector<double>& start) {
        std::vector<double> p(3, 0.0);
        double ne = 0.0;
        calc_pops_n_elec_dens(1, ne, p.data());
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(interval_calls, 3);
        const std::vector<double> expected = expected_after_grid(start);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], expected[i], 1e-5 * expected[i]) << "group " << i + 1;
        EXPECT_NEAR(sum(p), 1.0, 1e-12);
        // The zone's ion density comes from a single-precision mass density.
        EXPECT_NEAR(ne, n_ions * p[2], 1e-6 * ne);
    }

    static constexpr double n_ions = 1e18;
};

TEST_F(KineticsTdepDriver, FirstStepStartsFromLte) {
    std::vector<double> lte(3, 0.0);
    double ne = 0.0;
    calc_lte_pops_n_elec_dens(1, ne, lte.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    ASSERT_GT(lte[2], 1e-3);  // a start visibly away from the rates' equilibrium
    expect_grid_walked_from(lte);
}

TEST_F(KineticsTdepDriver, LaterStepsStartFromThePreviousStepsStore) {
    run_state().num_intersected_zones = 1;
    // Maps zone 1 to position 1 of the store, whose second index counts intersected zones.
    allocate_i4_1d(run_state().intersected_zone_index_reverse, "intersected_zone_index_reverse", "test", 1, 1);
    allocate_local_popul_arrays();
    module_population_stores& stores = population_stores_module();
    // Makes stored_local_pop refer to the group array, so the values written below through the one
    // name are found under the other. It has to follow the allocation.
    stores.stored_local_pop.associate(stores.stored_local_pop_group_pop);
    const std::vector<double> previous{0.5, 0.2, 0.3};
    for (int l = 1; l <= 3; ++l) stores.stored_local_pop(l, 1) = previous[l - 1];
    // Tells the driver that the store holds a previous step. The stored values differ clearly from
    // LTE, so a start from the wrong source would fail the comparison.
    run_state().local_pops_computed = true;
    expect_grid_walked_from(previous);
}

// ---- The interval with the zone's real rates.
class KineticsTdepRates : public cr_test::CrTest {
protected:
    // Solves one interval from time 0 for a single gas with fraction 1, equal electron and ion
    // temperatures and no electrons from elsewhere. The zone and the atomic model must have been
    // loaded before.
    std::vector<double> advance(const std::vector<double>& y0, double n_ions, double te, double dt, double& ne) {
        alloc_initial_module_rate_coefs();  // no gas takes photo-processes from elsewhere
        std::vector<double> y(y0.size(), -1.0);
        const double fraction = 1.0;
        solve_tdep_rate_eqns(1, 0.0, dt, te, te, n_ions, &fraction, 0.0, y0.data(), y.data(), ne);
        return y;
    }
    static std::vector<double> lte(double n_ions, double te) {
        std::vector<double> y(static_cast<std::size_t>(groups()), 0.0);
        double ne = 0.0;
        const double fraction = 1.0;
        ltepop(te, n_ions, &fraction, 0.0, y.data(), ne);
        return y;
    }
};

// The carbon two-level gas in one zone at 100 eV and 1e20 ions/cm^3.
void load_carbon_two_levels() {
    cr_test::carbon_two_levels();
    cr_test::one_zone(1e20, 100.0F, {1.0});
}

// The upper-to-lower ratio of the steady-state solve of the zone (about
// 0.0059554 for the carbon gas).
double steady_state_ratio(double n_ions, double te) {
    std::vector<double> steady(2, 0.0);
    double steady_ne = 0.0;
    const double fraction = 1.0;
    solve_stat_eq_eqns(1, te, te, n_ions, &fraction, 0.0, steady.data(), steady_ne);
    return steady[1] / steady[0];
}

TEST_F(KineticsTdepRates, CarbonTwoLevelGasRelaxesToItsSteadyState) {
    load_carbon_two_levels();
    const double n_ions = 1e20, te = 100.0;
    const std::vector<double> start = lte(n_ions, te);
    // The Boltzmann ratio confirms that the start is LTE and thus far above the steady ratio of
    // about 0.006; without this distance the relaxation would prove little.
    ASSERT_NEAR(start[1] / start[0], 3.0 * std::exp(-3.079), 1e-9);  // 0.138
    double ne = 0.0;
    const std::vector<double> y = advance(start, n_ions, te, 1e-9, ne);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const double steady_ratio = steady_state_ratio(n_ions, te);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_NEAR(y[1] / y[0], steady_ratio, 1e-6 * steady_ratio);
    // Four free electrons per ion, whatever the level, so the density does not depend on how far
    // the gas has relaxed.
    EXPECT_NEAR(ne, 4.0 * n_ions, 1e-12 * ne);
    EXPECT_NEAR(y[0] + y[1], 1.0, 1e-12);
}

TEST_F(KineticsTdepRates, PurelyCollisionalHydrogenStartedInLteStaysInLte) {
    cr_test::collisional_hydrogen();
    const double n_ions = 1e16, te = 1.0;
    // The zone's temperature has to equal te, since LTE at another temperature would not be a
    // steady state of these rates.
    cr_test::one_zone(n_ions, 1.0F, {1.0});
    const std::vector<double> start = lte(n_ions, te);
    for (double dt : {1e-12, 1e-8, 1e-4}) {
        SCOPED_TRACE(dt);
        double ne = 0.0;
        const std::vector<double> y = advance(start, n_ions, te, dt, ne);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (int l = 0; l < 3; ++l) EXPECT_NEAR(y[l], start[l], 1e-6 * start[l]) << "group " << l + 1;
    }
}

TEST_F(KineticsTdepRates, ZoneDriverWalksTheTimeGridWithTheRealSolver) {
    load_carbon_two_levels();
    kinetics_settings().dca_population_model = 1;
    run_switches().popul_soln_method = 2;
    // With the total rate of the hand-made carbon case, about 9.3e11 1/s, the first interval ends
    // in the middle of the relaxation and the last one far beyond it. The later intervals must
    // therefore pick up a state that is neither LTE nor steady.
    const double grid[] = {0.0, 1e-12, 1e-10, 1e-9};
    run_state().num_tdep_pop_times = 3;
    allocate_r8_1d(run_state().tdep_pop_simulation_time, "tdep_pop_simulation_time", "test", 4, 0.0);
    for (int i = 1; i <= 4; ++i) run_state().tdep_pop_simulation_time(i) = grid[i - 1];
    alloc_initial_module_rate_coefs();
    population_solvers().time_dependent = &solve_tdep_rate_eqns;
    std::vector<double> p(2, 0.0);
    double ne = 0.0;
    calc_pops_n_elec_dens(1, ne, p.data());
    // Restored before the first ASSERT, which leaves the function on failure and would otherwise
    // hand the changed hook to the next test.
    population_solvers() = default_population_solvers();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const double steady_ratio = steady_state_ratio(1e20, 100.0);
    EXPECT_NEAR(p[1] / p[0], steady_ratio, 1e-6 * steady_ratio);
    EXPECT_NEAR(p[0] + p[1], 1.0, 1e-12);
    EXPECT_NEAR(ne, 4e20, 1e-6 * ne);
}

}  // namespace

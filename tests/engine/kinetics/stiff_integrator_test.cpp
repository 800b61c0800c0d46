#include "engine/kinetics/stiff_integrator.h"

#include "engine/state/fortran_units.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

// Work arrays and settings of one call; iopt 1 with every optional input 0
// unless a test sets it.
struct solver_call {
    explicit solver_call(int n, double rtol_value = 1e-8, double atol_value = 1e-12)
        : neq(n), rtol(rtol_value), atol(n, atol_value),
          rwork(lsode_real_work_length(n), 0.0), iwork(lsode_integer_work_length(n), 0) {}

    std::int32_t run(lsode_rhs f, lsode_jacobian jac, std::vector<double>& y, double& t, double tout) {
        const auto lrw = static_cast<std::int32_t>(rwork.size());
        const auto liw = static_cast<std::int32_t>(iwork.size());
        dlsode(f, neq, y.data(), t, tout, itol, &rtol, atol.data(), itask, istate, iopt, rwork.data(), lrw,
               iwork.data(), liw, jac, mf);
        return istate;
    }

    std::int32_t neq;
    std::int32_t itol = 2, itask = 1, iopt = 1, mf = 21, istate = 1;
    double rtol;
    std::vector<double> atol;
    std::vector<double> rwork;
    std::vector<std::int32_t> iwork;
};

// ---- Robertson's chemical kinetics.
void robertson_rhs(const std::int32_t&, const double&, const double* y, double* ydot) {
    ydot[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
    ydot[2] = 3e7 * y[1] * y[1];
    ydot[1] = -ydot[0] - ydot[2];
}
void robertson_jac(const std::int32_t&, const double&, const double* y, const std::int32_t&, const std::int32_t&,
                   double* pd, const std::int32_t& nrow) {
    auto J = [&](int i, int j) -> double& { return pd[(i - 1) + (j - 1) * nrow]; };
    J(1, 1) = -0.04;
    J(1, 2) = 1e4 * y[2];
    J(1, 3) = 1e4 * y[1];
    J(3, 1) = 0.0;
    J(3, 2) = 6e7 * y[1];
    J(3, 3) = 0.0;
    for (int j = 1; j <= 3; ++j) J(2, j) = -J(1, j) - J(3, j);
}

TEST(KineticsLsode, RobertsonKineticsMatchesReferenceValuesAndConservesMass) {
    struct Case {
        double tout;
        double y1, y2, y3;
    };
    const Case cases[] = {
        {0.4, 0.985172, 3.38640e-5, 0.0147940},
        {4.0, 0.905519, 2.24048e-5, 0.0944589},
        {40.0, 0.715827, 9.18554e-6, 0.284164},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tout);
        solver_call call(3, 1e-7);
        call.atol = {1e-12, 1e-16, 1e-12};
        std::vector<double> y{1.0, 0.0, 0.0};
        double t = 0.0;
        ASSERT_EQ(call.run(robertson_rhs, robertson_jac, y, t, c.tout), lsode_success);
        EXPECT_EQ(t, c.tout);
        EXPECT_NEAR(y[0], c.y1, 1e-4 * c.y1);
        EXPECT_NEAR(y[1], c.y2, 1e-4 * c.y2);
        EXPECT_NEAR(y[2], c.y3, 1e-4 * c.y3);
        EXPECT_NEAR(y[0] + y[1] + y[2], 1.0, 1e-6);
    }
}

// ---- y' = -1000 (y - cos t) - sin t, exact solution cos t from y(0) = 1.
void relaxing_cosine_rhs(const std::int32_t&, const double& t, const double* y, double* ydot) {
    ydot[0] = -1000.0 * (y[0] - std::cos(t)) - std::sin(t);
}
void relaxing_cosine_jac(const std::int32_t&, const double&, const double*, const std::int32_t&,
                         const std::int32_t&, double* pd, const std::int32_t&) {
    pd[0] = -1000.0;
}

TEST(KineticsLsode, FollowsTheSlowSolutionOfAStiffForcedEquation) {
    for (double tout : {0.5, 3.0, 10.0}) {
        SCOPED_TRACE(tout);
        solver_call call(1, 1e-8, 1e-10);
        std::vector<double> y{1.0};
        double t = 0.0;
        ASSERT_EQ(call.run(relaxing_cosine_rhs, relaxing_cosine_jac, y, t, tout), lsode_success);
        EXPECT_NEAR(y[0], std::cos(tout), 1e-6);
    }
}

// ---- Linear system with eigenvalues -1 and -1000: from y(0) = (2, 0),
// y(t) = e^-t (1, 1) + e^-1000t (1, -1).
void two_scale_rhs(const std::int32_t&, const double&, const double* y, double* ydot) {
    ydot[0] = -500.5 * y[0] + 499.5 * y[1];
    ydot[1] = 499.5 * y[0] - 500.5 * y[1];
}
void two_scale_jac(const std::int32_t&, const double&, const double*, const std::int32_t&, const std::int32_t&,
                   double* pd, const std::int32_t&) {
    pd[0] = -500.5;
    pd[1] = 499.5;
    pd[2] = 499.5;
    pd[3] = -500.5;
}

TEST(KineticsLsode, LinearStiffSystemFollowsItsEigenSolutionForwardAndBackward) {
    auto exact = [](double t) {
        return std::vector<double>{std::exp(-t) + std::exp(-1000.0 * t), std::exp(-t) - std::exp(-1000.0 * t)};
    };
    struct Case {
        double t0, tout;
    };
    // Backward integration starts past the fast transient, which would
    // otherwise grow without bound.
    const Case cases[] = {{0.0, 1e-3}, {0.0, 0.1}, {0.0, 1.0}, {0.0, 5.0}, {2.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tout);
        solver_call call(2, 1e-9, 1e-14);
        std::vector<double> y = exact(c.t0);
        if (c.t0 > 0.0) y = {std::exp(-c.t0), std::exp(-c.t0)};
        double t = c.t0;
        ASSERT_EQ(call.run(two_scale_rhs, two_scale_jac, y, t, c.tout), lsode_success);
        const std::vector<double> expected = c.t0 > 0.0 ? std::vector<double>{std::exp(-c.tout), std::exp(-c.tout)}
                                                        : exact(c.tout);
        EXPECT_NEAR(y[0], expected[0], 1e-6 * std::abs(expected[0]));
        EXPECT_NEAR(y[1], expected[1], 1e-6 * std::abs(expected[0]));
    }
}

// ---- Van der Pol's oscillator with mu = 1e6 on its slow branch: from
// y(0) = (2, 0), y(5e5) = (1.5967684, -1.0303930e-6) (the published value of
// this standard stiff test problem). Sharp tolerances drive it to order 5.
constexpr double van_der_pol_mu = 1e6;
void van_der_pol_rhs(const std::int32_t&, const double&, const double* y, double* ydot) {
    ydot[0] = y[1];
    ydot[1] = van_der_pol_mu * (1.0 - y[0] * y[0]) * y[1] - y[0];
}
void van_der_pol_jac(const std::int32_t&, const double&, const double* y, const std::int32_t&, const std::int32_t&,
                     double* pd, const std::int32_t& nrow) {
    pd[0] = 0.0;
    pd[1] = -2.0 * van_der_pol_mu * y[0] * y[1] - 1.0;
    pd[nrow] = 1.0;
    pd[1 + nrow] = van_der_pol_mu * (1.0 - y[0] * y[0]);
}

TEST(KineticsLsode, StiffVanDerPolReachesItsPublishedValueAtSharpTolerances) {
    struct Case {
        double rtol, atol;
        double accuracy;  // relative agreement with the published value
    };
    const Case cases[] = {{1e-9, 1e-14, 1e-6}, {1e-8, 1e-14, 1e-6}, {1e-7, 1e-12, 1e-5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtol);
        solver_call call(2, c.rtol, c.atol);
        call.iwork[5] = 5000;
        std::vector<double> y{2.0, 0.0};
        double t = 0.0;
        ASSERT_EQ(call.run(van_der_pol_rhs, van_der_pol_jac, y, t, 5e5), lsode_success);
        EXPECT_NEAR(y[0], 1.5967684, c.accuracy * 1.5967684);
        EXPECT_NEAR(y[1], -1.0303930e-6, c.accuracy * 1.0303930e-6);
        // Of the order of the few hundred steps the problem needs.
        EXPECT_LT(call.iwork[10], 400);
    }
}

TEST(KineticsLsode, ConstantJacobianIsFactoredFarLessOftenThanStepsAreTaken) {
    solver_call call(2, 1e-9, 1e-14);
    call.iwork[5] = 5000;
    std::vector<double> y{2.0, 0.0};
    double t = 0.0;
    ASSERT_EQ(call.run(two_scale_rhs, two_scale_jac, y, t, 20.0), lsode_success);
    const int steps = call.iwork[10];
    const int factorisations = call.iwork[18];
    EXPECT_GT(steps, 20);
    EXPECT_GE(factorisations, 1);
    EXPECT_LT(factorisations * 3, steps);
}

// ---- A four-level chain with rates 1e-2..1e8 1/s between neighbours. The
// columns of the rate matrix sum to zero, so the total is conserved, and the
// steady state obeys y_{i+1} / y_i = up_i / down_i.
constexpr double chain_up[3] = {1e8, 3e3, 1e-2};
constexpr double chain_down[3] = {2e7, 1e5, 5e-1};

double chain_rate(int i, int j) {  // rate from level j into level i, 0-based
    if (i == j + 1) return chain_up[j];
    if (j == i + 1) return chain_down[i];
    if (i != j) return 0.0;
    return -((i < 3 ? chain_up[i] : 0.0) + (i > 0 ? chain_down[i - 1] : 0.0));
}
void chain_rhs(const std::int32_t& n, const double&, const double* y, double* ydot) {
    for (int i = 0; i < n; ++i) {
        ydot[i] = 0.0;
        for (int j = 0; j < n; ++j) ydot[i] += chain_rate(i, j) * y[j];
    }
}
void chain_jac(const std::int32_t& n, const double&, const double*, const std::int32_t&, const std::int32_t&,
               double* pd, const std::int32_t& nrow) {
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) pd[i + j * nrow] = chain_rate(i, j);
    }
}

TEST(KineticsLsode, RateChainConservesItsTotalAndRelaxesToDetailedBalance) {
    std::vector<double> steady{1.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) steady[i + 1] = steady[i] * chain_up[i] / chain_down[i];
    double total = 0.0;
    for (double v : steady) total += v;
    for (double& v : steady) v /= total;

    for (double tout : {1e-6, 1e-2, 1e3}) {
        SCOPED_TRACE(tout);
        solver_call call(4, 1e-7, 1e-16);
        std::vector<double> y{1.0, 0.0, 0.0, 0.0};
        double t = 0.0;
        ASSERT_EQ(call.run(chain_rhs, chain_jac, y, t, tout), lsode_success);
        // Every step keeps the sum exactly but for the rounding of solves with
        // the nearly singular iteration matrix (h * 1e8 up to 1e10).
        EXPECT_NEAR(y[0] + y[1] + y[2] + y[3], 1.0, 1e-6);
        if (tout >= 1e3) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i], steady[i], 1e-6 * steady[i]) << "level " << i + 1;
        }
    }
}

// ---- Result states.
TEST(KineticsLsode, ToutEqualToTDoesNothing) {
    solver_call call(3);
    std::vector<double> y{0.25, 0.5, 0.25};
    double t = 1.5;
    EXPECT_EQ(call.run(robertson_rhs, robertson_jac, y, t, 1.5), lsode_nothing_done);
    EXPECT_EQ(t, 1.5);
    EXPECT_EQ(y, (std::vector<double>{0.25, 0.5, 0.25}));
}

void oscillator_rhs(const std::int32_t&, const double&, const double* y, double* ydot) {
    ydot[0] = 1e4 * y[1];
    ydot[1] = -1e4 * y[0];
}
void oscillator_jac(const std::int32_t&, const double&, const double*, const std::int32_t&, const std::int32_t&,
                    double* pd, const std::int32_t&) {
    pd[0] = 0.0;
    pd[1] = -1e4;
    pd[2] = 1e4;
    pd[3] = 0.0;
}

TEST(KineticsLsode, IntervalTooShortToStepGivesTheSolutionAtTout) {
    // Over |tout| <= 1e-280 the solution is y + tout * f(y) to working
    // precision; nothing may turn into NaN on the way. Intervals shorter than
    // about 2e-292 cannot be stepped through (the step arithmetic would reach
    // subnormal numbers) and give that value to rounding; longer ones are
    // stepped and are held to the call's tolerances.
    struct Case {
        double tout;
        bool stepped;
    };
    const Case cases[] = {{1e-280, true},  {1e-291, true},  {-1e-291, true}, {3e-292, true},   {1e-292, false},
                          {1e-300, false}, {1e-310, false}, {5e-324, false}, {-1e-310, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tout);
        solver_call call(2);
        std::vector<double> y{2.0, 0.0};
        double t = 0.0;
        ASSERT_EQ(call.run(two_scale_rhs, two_scale_jac, y, t, c.tout), lsode_success);
        EXPECT_EQ(t, c.tout);
        EXPECT_EQ(y[0], 2.0);
        const double exact = 999.0 * c.tout;
        const double allowed = c.stepped ? call.atol[1] + call.rtol * std::abs(exact) : 1e-9 * std::abs(exact);
        EXPECT_NEAR(y[1], exact, allowed);
    }
}

// The linear system above until t = 0.5, where the model behind it breaks
// down and its derivative turns into NaN.
void failing_rhs(const std::int32_t& n, const double& t, const double* y, double* ydot) {
    two_scale_rhs(n, t, y, ydot);
    if (t > 0.5) ydot[1] = std::nan("");
}

TEST(KineticsLsode, DerivativeThatIsNotANumberEndsTheCallAtOnce) {
    struct Case {
        double t0;
        double t_reached_below;
    };
    // Part-way, the call stops at the last point reached before 0.5 (not after
    // crawling towards it with rounding-level steps); at the start, it stops
    // where it began.
    const Case cases[] = {{0.0, 0.5}, {0.75, 0.75 + 1e-12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t0);
        solver_call call(2, 1e-8, 1e-12);
        call.iwork[5] = 5000;
        std::vector<double> y{1.0, 1.0};
        double t = c.t0;
        EXPECT_EQ(call.run(failing_rhs, two_scale_jac, y, t, 2.0), lsode_corrector_failures);
        EXPECT_GE(t, c.t0);
        EXPECT_LT(t, c.t_reached_below);
        EXPECT_TRUE(std::isfinite(y[0]) && std::isfinite(y[1]));
        EXPECT_LT(call.iwork[10], 200);
    }
}

TEST(KineticsLsode, StepLimitStopsAtThePointReached) {
    solver_call call(2, 1e-7, 1e-16);
    call.iwork[5] = 1000;
    std::vector<double> y{1.0, 0.0};
    double t = 0.0;
    EXPECT_EQ(call.run(oscillator_rhs, oscillator_jac, y, t, 10.0), lsode_step_limit);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(t, 10.0);
    EXPECT_EQ(call.iwork[10], 1000);
    EXPECT_EQ(call.rwork[12], t);
    // The oscillation keeps its amplitude: the point reached lies on the circle.
    EXPECT_TRUE(std::isfinite(y[0]) && std::isfinite(y[1]));
    EXPECT_NEAR(std::hypot(y[0], y[1]), 1.0, 1e-2);
}

TEST(KineticsLsode, TolerancesBelowMachinePrecisionAreRefused) {
    solver_call call(2, 1e-20, 1e-30);
    std::vector<double> y{2.0, 0.0};
    double t = 0.0;
    EXPECT_EQ(call.run(two_scale_rhs, two_scale_jac, y, t, 1.0), lsode_too_much_accuracy);
    EXPECT_GT(call.rwork[13], 1.0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(y, (std::vector<double>{2.0, 0.0}));
}

void constant_decrease_rhs(const std::int32_t&, const double&, const double*, double* ydot) { ydot[0] = -1.0; }
void zero_jac(const std::int32_t&, const double&, const double*, const std::int32_t&, const std::int32_t&, double* pd,
              const std::int32_t&) {
    pd[0] = 0.0;
}

TEST(KineticsLsode, ErrorWeightThatBecomesZeroStopsTheIntegration) {
    // A first step of exactly 1 takes y = 1 - t to exactly 0, where a purely
    // relative weight vanishes.
    solver_call call(1, 1e-6, 0.0);
    call.rwork[4] = 1.0;
    std::vector<double> y{1.0};
    double t = 0.0;
    EXPECT_EQ(call.run(constant_decrease_rhs, zero_jac, y, t, 2.0), lsode_zero_error_weight);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(y[0], 0.0);
}

void blow_up_rhs(const std::int32_t&, const double&, const double* y, double* ydot) { ydot[0] = y[0] * y[0]; }
void blow_up_jac(const std::int32_t&, const double&, const double* y, const std::int32_t&, const std::int32_t&,
                 double* pd, const std::int32_t&) {
    pd[0] = 2.0 * y[0];
}

TEST(KineticsLsode, ErrorTestFailuresAtTheSmallestStepEndTheCall) {
    // y = 1 / (1 - t) cannot be followed to its pole with steps >= 1e-5.
    solver_call call(1, 1e-6, 1e-10);
    call.rwork[6] = 1e-5;
    std::vector<double> y{1.0};
    double t = 0.0;
    EXPECT_EQ(call.run(blow_up_rhs, blow_up_jac, y, t, 2.0), lsode_error_test_failures);
    EXPECT_GT(t, 0.99);
    EXPECT_LT(t, 1.0);
    // Near the pole the relative global error grows like y itself, so only
    // the order of magnitude is checked.
    EXPECT_TRUE(std::isfinite(y[0]));
    EXPECT_GT(y[0], 1e3);
    EXPECT_EQ(call.iwork[15], 1);
}

void fast_decay_rhs(const std::int32_t&, const double&, const double* y, double* ydot) { ydot[0] = -1e6 * y[0]; }
void wrong_sign_jac(const std::int32_t&, const double&, const double*, const std::int32_t&, const std::int32_t&,
                    double* pd, const std::int32_t&) {
    pd[0] = 1e6;
}

TEST(KineticsLsode, CorrectorThatCannotConvergeEndsTheCall) {
    // With a Jacobian of the wrong sign the chord iteration diverges unless
    // h * 1e6 is small, which the smallest step forbids.
    solver_call call(1, 1e-6, 1e-10);
    call.rwork[6] = 1e-3;
    std::vector<double> y{1.0};
    double t = 0.0;
    EXPECT_EQ(call.run(fast_decay_rhs, wrong_sign_jac, y, t, 1.0), lsode_corrector_failures);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(y[0], 1.0);
}

TEST(KineticsLsode, IllegalInputIsRefusedWithoutTouchingY) {
    struct Case {
        const char* what;
        void (*spoil)(solver_call&, double& tout);
        std::vector<double> y0 = {2.0, 0.0};
    };
    const auto unspoilt = [](solver_call&, double&) {};
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"method flag 22", [](solver_call& c, double&) { c.mf = 22; }},
        {"NEQ 0", [](solver_call& c, double&) { c.neq = 0; }},
        {"ITOL 3", [](solver_call& c, double&) { c.itol = 3; }},
        {"ITASK 2", [](solver_call& c, double&) { c.itask = 2; }},
        {"IOPT 2", [](solver_call& c, double&) { c.iopt = 2; }},
        // A continuation or a negative state never ends the process.
        {"ISTATE -1", [](solver_call& c, double&) { c.istate = -1; }},
        {"ISTATE 3", [](solver_call& c, double&) { c.istate = 3; }},
        {"negative RTOL", [](solver_call& c, double&) { c.rtol = -1e-6; }},
        {"negative ATOL", [](solver_call& c, double&) { c.atol[1] = -1e-12; }},
        {"RWORK too short", [](solver_call& c, double&) { c.rwork.pop_back(); }},
        {"IWORK too short", [](solver_call& c, double&) { c.iwork.pop_back(); }},
        {"smallest step above largest", [](solver_call& c, double&) { c.rwork[5] = 1e-3, c.rwork[6] = 1e-2; }},
        {"negative step limit", [](solver_call& c, double&) { c.iwork[5] = -1; }},
        {"initial step pointing away", [](solver_call& c, double&) { c.rwork[4] = -0.1; }},
        {"TOUT a rounding error away", [](solver_call&, double& tout) { tout = std::nextafter(1.0, 2.0); }},
        {"TOUT not a number", [](solver_call&, double& tout) { tout = std::nan(""); }},
        {"zero tolerances", [](solver_call& c, double&) { c.rtol = 0.0, c.atol = {0.0, 0.0}; }},
        {"infinite Y", unspoilt, {inf, 0.0}},
        {"negative infinite Y", unspoilt, {2.0, -inf}},
        {"Y not a number", unspoilt, {std::nan(""), 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solver_call call(2);
        double tout = 3.0;
        c.spoil(call, tout);
        std::vector<double> y = c.y0;
        double t = 1.0;
        EXPECT_EQ(call.run(two_scale_rhs, two_scale_jac, y, t, tout), lsode_illegal_input);
        EXPECT_EQ(t, 1.0);
        for (std::size_t i = 0; i < y.size(); ++i) {
            EXPECT_TRUE(y[i] == c.y0[i] || (std::isnan(y[i]) && std::isnan(c.y0[i]))) << "component " << i + 1;
        }
    }
}

TEST(KineticsLsode, MessagesGoToTheEngineLogOnlyWhenSwitchedOn) {
    namespace fio = didevod::fortran;
    std::string standard_output;
    fio::capture_standard_output(&standard_output);
    didevod::test::TempDir dir;
    const auto log_path = dir.path() / "run.log";
    struct Case {
        std::int32_t flag;
        bool log_open;
        bool expect_log_text;
    };
    const Case cases[] = {{0, true, false}, {1, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        if (c.log_open) {
            ASSERT_EQ(fio::open_unit(6, log_path.string(), {fio::OpenStatus::Replace}), 0);
        }
        xsetf(c.flag);
        solver_call call(2);
        call.mf = 10;
        std::vector<double> y{2.0, 0.0};
        double t = 0.0;
        EXPECT_EQ(call.run(two_scale_rhs, two_scale_jac, y, t, 1.0), lsode_illegal_input);
        if (c.log_open) {
            ASSERT_EQ(fio::close_unit(6), 0);
            std::ifstream in(log_path);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(!text.empty(), c.expect_log_text) << text;
        }
    }
    xsetf(0);
    fio::capture_standard_output(nullptr);
    EXPECT_EQ(standard_output, "");
}

}  // namespace

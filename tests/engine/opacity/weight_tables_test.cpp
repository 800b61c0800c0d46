// The Planck and Rosseland weight tables and their evaluators, checked
// against the tabulated rows, an independent quadrature and the limits.

#include "engine/opacity/planck_rosseland_tables.h"
#include "engine/state/engine_error.h"
#include "weight_integrals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using weight_test::planck_weight;
using weight_test::rosseland_weight;

// Compares the engine's cumulative Planck and Rosseland integrals, and the group integrals made
// from them, with values found without its tables: known logarithms of single rows, Simpson
// quadrature, and the forms for small and large x. The fixture clears the global error record and
// fills the tables before each test, so a test can call the evaluators at once. Quadrature starts
// at 0, where both weights are 0/0 and the shared rule puts in 0.
template <class F>
double simpson(F f, double x)
{
    return weight_test::simpson(f, 0.0, x);
}

class WeightTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        init_planck_rosseland_tables();
    }
};

TEST_F(WeightTables, RowsMatchTheTabulatedLogarithms)
{
    struct Row {
        int i;
        double log_p, log_r;
    };
    const auto& t = planck_rosseland_tables();
    for (const Row r : {Row{1, -16.995439963, -16.9935657054}, Row{500, -4.1049087719, -3.9647780874},
                        Row{1000, 1.8708693419, 3.2571637001}}) {
        SCOPED_TRACE(r.i);
        // Rows count from 1, the arrays from 0. The entries are natural logarithms, so 1e-6 here
        // is a relative 1e-6 of the integral; row 1000 is e^1.87087 = 6.4939.
        EXPECT_NEAR(t.log_planck_integral[r.i - 1], r.log_p, 1e-6);
        EXPECT_NEAR(t.log_rosseland_integral[r.i - 1], r.log_r, 1e-6);
    }
}

TEST_F(WeightTables, EvaluatorsFollowAnIndependentQuadrature)
{
    for (int k = 0; k < 20; ++k) {
        // Geometric steps from 0.006 at k = 0 to 20 at k = 19, so small x are covered as densely
        // as large ones.
        const double x = 0.006 * std::pow(20.0 / 0.006, k / 19.0);
        SCOPED_TRACE(x);
        const double p = simpson(planck_weight, x);
        const double r = simpson(rosseland_weight, x);
        // The evaluators' grid constants bias them by up to 5.4e-4.
        EXPECT_NEAR(planck_integral(x) / p, 1.0, 1e-3);
        EXPECT_NEAR(rosseland_integral(x) / r, 1.0, 1e-3);
    }
}

TEST_F(WeightTables, BranchesAtTheEndsOfTheTable)
{
    struct Case {
        double x, planck, rosseland, relative;
    };
    const Case cases[] = {
        {0.001, 3.3333e-10, 3.3333e-10, 1e-4},          // x^3/3
        {0.005, 4.1666667e-8, 4.1666667e-8, 1e-7},      // x^3/3
        {0.00505, 4.28457e-8, 0.0, 1e-5},               // from the table
        {30.0, 6.4939395, 25.9757585, 1e-7},            // closed form
        {-2.0, -8.0 / 3.0, -8.0 / 3.0, 1e-15},          // x^3/3 below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // At x = -2 the expected value is negative; without fabs the tolerance would be negative
        // too and could not be met.
        EXPECT_NEAR(planck_integral(c.x), c.planck, c.relative * std::fabs(c.planck));
        // A Rosseland value of 0.0 marks a case that checks the Planck integral alone.
        if (c.rosseland != 0.0) {
            EXPECT_NEAR(rosseland_integral(c.x), c.rosseland, c.relative * std::fabs(c.rosseland));
        }
    }
    // The next term of the series, -x^4/8, makes the true ratio 1 - 3x/8 = 0.9981 at this x.
    const double cube_third = 0.00505 * 0.00505 * 0.00505 / 3.0;
    EXPECT_NEAR(planck_integral(0.00505) / cube_third, 0.99810, 1e-4) << "the 0.2 % step at the switch";
    for (auto f : {planck_integral, rosseland_integral}) {
        // The step of 1e-6 in x changes the integrals by about 2e-11, so this compares the two
        // branches themselves.
        const double table = f(20.0);
        const double closed = f(20.000001);
        EXPECT_NEAR(closed / table, 1.0, 1e-6);
    }
}

TEST_F(WeightTables, GroupIntegralsKeepTheEvaluatorsBias)
{
    EXPECT_NEAR(gint(5, 1.0, 2.0) / 0.951946, 1.0, 1e-5);
    EXPECT_NEAR(gint(6, 1.0, 2.0) / 1.884866, 1.0, 1e-5);
    // The exact integrals differ by the bias, well within 1e-3.
    EXPECT_NEAR(gint(5, 1.0, 2.0) / 0.951537, 1.0, 1e-3);
    EXPECT_NEAR(gint(6, 1.0, 2.0) / 1.883844, 1.0, 1e-3);
    for (int kind : {5, 6}) {
        SCOPED_TRACE(kind);
        // Adjoining groups must add up to the group that spans them.
        EXPECT_NEAR(gint(kind, 1.0, 2.0) + gint(kind, 2.0, 4.0), gint(kind, 1.0, 4.0), 1e-12);
        // Both tails above 20; the table and a tail across it.
        EXPECT_NEAR(gint(kind, 19.5, 25.0), simpson(kind == 5 ? planck_weight : rosseland_weight, 25.0) -
                                               simpson(kind == 5 ? planck_weight : rosseland_weight, 19.5),
                    1e-6);
        const double across = gint(kind, 18.0, 25.0);
        const auto cumulative = kind == 5 ? planck_integral : rosseland_integral;
        EXPECT_NEAR(across, cumulative(25.0) - cumulative(18.0), 1e-12);
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(WeightTables, AnUnknownIntegralKindIsAnErrorAndZero)
{
    EXPECT_EQ(gint(7, 1.0, 2.0), 0.0);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad value for integral specifier   7[Exception thrown in -gint-]");
}

}  // namespace

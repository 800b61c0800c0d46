/*
 * Checks the scalar helpers against tables of worked cases and against properties that must hold
 * for any input. The quadratic solver is tested for root count, root order and residual, the
 * comparison for its reference value and strict limit, and the decimal split for its mantissa
 * range down to subnormal numbers. The tests share no state, so each stands alone.
 */
#include "engine/state/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One equation with its expected outcome. Because b is half the linear coefficient, the
// discriminant is b*b - a*c without a factor 4. Roots that do not exist are expected as
// kRootNotFound.
struct QuadraticCase {
    const char* what;
    double a, b, c;  // a*x^2 + 2*b*x + c = 0
    int roots;
    double root1, root2;
};

TEST(NumericHelpers, SolvesQuadraticWithHalfLinearCoefficient)
{
    // For 1, -3, 5 the discriminant is 9 - 5 = 4, so the roots are 3 + 2 = 5 and 3 - 2 = 1. With a
    // = -1, b = 0, c = 4 the root with the plus sign is 2 / -1 = -2, so the smaller one comes
    // first.
    const QuadraticCase cases[] = {
        {"two roots, larger first", 1, 0, -4, 2, 2, -2},
        {"two roots of (x-1)(x-5)", 1, -3, 5, 2, 5, 1},
        {"negative leading coefficient keeps the formula order", -1, 0, 4, 2, -2, 2},
        {"double root", 1, -1, 1, 1, 1, kRootNotFound},
        {"linear equation", 0, 1, 4, 1, -2, kRootNotFound},
        {"clear miss", 1, 0, 1e-20, 0, kRootNotFound, kRootNotFound},
        {"rounding-level miss counts as touching", 1, 1, 1 + 1e-15, 1, -1, kRootNotFound},
        {"no equation at all", 0, 0, 5, 0, kRootNotFound, kRootNotFound},
    };
    for (const auto& tc : cases) {
        double r1 = 0, r2 = 0;
        EXPECT_EQ(SolveQuadratic(tc.a, tc.b, tc.c, &r1, &r2), tc.roots) << tc.what;
        EXPECT_DOUBLE_EQ(r1, tc.root1) << tc.what;
        EXPECT_DOUBLE_EQ(r2, tc.root2) << tc.what;
    }
}

TEST(NumericHelpers, QuadraticRootsSatisfyTheirEquation)
{
    // Line-sphere style coefficients: a = |D|^2, b = S.D, c = |S|^2 - R^2.
    const double coefficients[][3] = {{2.0, -3.5, 1.25}, {0.3, 7.0, -11.0}, {5e3, 1e2, -1.0}};
    // All three discriminants are positive, the first being 12.25 - 2.5 = 9.75, so two roots are
    // required.
    for (const auto& k : coefficients) {
        double r1 = 0, r2 = 0;
        ASSERT_EQ(SolveQuadratic(k[0], k[1], k[2], &r1, &r2), 2);
        for (double r : {r1, r2}) {
            const double residual = k[0] * r * r + 2 * k[1] * r + k[2];
            // The allowance grows with the size of the terms that cancel, since their rounding
            // errors grow with them.
            EXPECT_NEAR(residual, 0.0, 1e-9 * (std::abs(k[2]) + std::abs(k[1] * r) + 1));
        }
        EXPECT_GT(r1, r2) << "positive a gives the larger root first";
    }
}

TEST(NumericHelpers, ComparesRelativeToTheFirstNonZeroValue)
{
    struct Case { double a, b, tolerance; bool equal; };
    // The difference is divided by the first value unless that is zero. So 4 against 5 gives 1/4,
    // which is not below 0.25, while 5 against 4 gives 1/5, which is.
    const Case cases[] = {
        {0, 0, 1e-6, true},
        {0, 0, 0, true},
        {1, 1.0000001, 1e-6, true},
        {1, 1.00001, 1e-6, false},
        {1, 1.0000001, -1e-6, true},  // the tolerance's sign does not matter
        {0, 1e-300, 1e-6, false},     // against zero only an exact zero is equal
        {1e-300, 0, 1e-6, false},
        {-2, -2.000001, 1e-6, true},
        {4, 5, 0.25, false},          // strictly below the tolerance
        {5, 4, 0.25, true},           // relative to the first value
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(AreRelativelyEqual(tc.a, tc.b, tc.tolerance), tc.equal)
            << tc.a << " vs " << tc.b << " tol " << tc.tolerance;
    }
}

TEST(NumericHelpers, SplitsIntoDecimalMantissaAndExponent)
{
    struct Case { double x, mantissa; int exponent; };
    // The sign stays with the mantissa, so -2500 is -2.5 and 3. An exact power of ten must give
    // mantissa 1, not 10 with a smaller exponent: 1000 is 1 and 3.
    const Case cases[] = {
        {-2500, -2.5, 3}, {0.00042, 4.2, -4}, {0, 0, 0},       {1, 1, 0},
        {9.99, 9.99, 0},  {1000, 1, 3},       {-1e-5, -1, -5}, {6.02214076e23, 6.02214076, 23},
    };
    for (const auto& tc : cases) {
        int e = 99;
        EXPECT_DOUBLE_EQ(SplitMantissaExponent(tc.x, &e), tc.mantissa) << tc.x;
        EXPECT_EQ(e, tc.exponent) << tc.x;
    }
}

TEST(NumericHelpers, SplitRebuildsTheValueAcrossTheWholeRange)
{
    // The largest double, the smallest normal one, two subnormal ones and an ordinary value.
    for (double x : {1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324, -3.3e-310, 123.456}) {
        int e = 0;
        const double m = SplitMantissaExponent(x, &e);
        EXPECT_GE(std::abs(m), 1.0) << x;
        EXPECT_LT(std::abs(m), 10.0) << x;
        EXPECT_EQ(std::signbit(m), std::signbit(x));
        // Compared as logarithms because ten to the power of e cannot always be formed: for
        // 4.9e-324 the exponent is -324, and that power underflows to zero.
        EXPECT_NEAR(std::log10(std::abs(x)), e + std::log10(std::abs(m)), 1e-9) << x;
    }
}

TEST(NumericHelpers, SplitLeavesValuesWithoutExponentUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Starts at a non-zero value so that the expected 0 proves the exponent was written.
    int e = 7;
    EXPECT_EQ(SplitMantissaExponent(-inf, &e), -inf);
    EXPECT_EQ(e, 0);
    e = 7;
    EXPECT_TRUE(std::isnan(SplitMantissaExponent(std::nan(""), &e)));
    EXPECT_EQ(e, 0);
}

TEST(NumericHelpers, ElementaryHelpersFollowTheirTieRules)
{
    EXPECT_EQ(Square(-3.0), 9.0);
    EXPECT_EQ(AbsValue(-2.5), 2.5);
    EXPECT_EQ(MinInt(-4, 3), -4);
    EXPECT_EQ(MinDouble(2.0, 1.0), 1.0);
    EXPECT_EQ(MaxDouble(1.0, 2.0), 2.0);
    // On equal values MinDouble gives the second argument and MaxDouble the
    // second as well: visible with signed zeros.
    EXPECT_TRUE(std::signbit(MinDouble(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MaxDouble(0.0, -0.0)));
}

}  // namespace

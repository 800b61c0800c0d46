/*
 * Tests the table searches, sorts, guarded exponential, interpolation routines and vector
 * operations against worked cases and against properties on larger data. The routines take raw
 * pointers with explicit sizes, return positions counted from 1 and store tables with the first
 * index running fastest, so the tests convert to C++ indices themselves. Failures are reported
 * through the global engine_error_state, which stays set until it is cleared; a test that provokes
 * several errors therefore clears it in between.
 */
#include "engine/state/numeric_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/engine/state/clear_engine_error_test.h"

namespace {

// The expected failure is checked by flag, code and message together, so an error raised by a
// different routine is not mistaken for the right one.
class NumericUtils : public ClearEngineErrorTest {
protected:
    static void expect_error(std::int32_t code, const std::string& message)
    {
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, code);
        EXPECT_EQ(engine_error_state.trimmed_message(), message);
    }
};

TEST_F(NumericUtils, LocatesTheIntervalHoldingAValue)
{
    struct Case { std::vector<double> table; double x; int j; };
    // In an ascending table the result is the largest j with table(j) < x, held between 1 and n -
    // 1. For x = 9 all four entries are smaller, so 4 is cut to 3. In the constant table all three
    // entries satisfy table(j) >= x, and 3 is cut to 2. With one entry the upper bound n - 1 is 0.
    const Case cases[] = {
        {{1, 2, 3, 4}, 2, 1},      // equal to table(k) gives k - 1
        {{1, 2, 3, 4}, 2.5, 2},
        {{1, 2, 3, 4}, 0, 1},      // below the table
        {{1, 2, 3, 4}, 9, 3},      // above the table
        {{1, 2, 3, 4}, 4, 3},
        {{4, 3, 2, 1}, 3, 2},      // descending: largest j with table(j) >= x
        {{4, 3, 2, 1}, 5, 1},
        {{4, 3, 2, 1}, 0.5, 3},
        {{2, 2, 2}, 2, 2},         // a constant table counts as descending
        {{7}, 3, 0},               // one entry: no interval
    };
    for (const auto& tc : cases) {
        // A value no search returns, so an output left unwritten fails the comparison.
        int j = -99;
        locate_in_array(tc.table.data(), static_cast<int>(tc.table.size()), tc.x, j);
        EXPECT_EQ(j, tc.j) << "x = " << tc.x << " in a table of " << tc.table.size();
    }
    int j = -99;
    locate_in_array(nullptr, 0, 1.0, j);
    EXPECT_EQ(j, -1) << "an empty table gives n - 1 and reads nothing";
}

TEST_F(NumericUtils, LocatedIntervalBracketsTheValueInUnevenTables)
{
    // The fixed seed makes each run use the same table and the same trial values.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.01, 3.0);
    std::vector<double> table(1, 0.5);
    // Each step is at least 0.01, so the table rises strictly and the interval of a value is
    // unique.
    for (int i = 0; i < 200; ++i) table.push_back(table.back() + step(random));
    const int n = static_cast<int>(table.size());
    std::uniform_real_distribution<double> inside(table.front(), table.back());
    for (int trial = 0; trial < 1000; ++trial) {
        const double x = inside(random);
        int j = 0;
        locate_in_array(table.data(), n, x, j);
        // Both bounds are asserted before table[j - 1] and table[j] are read, since a wrong j
        // would index outside the vector.
        ASSERT_GE(j, 1);
        ASSERT_LE(j, n - 1);
        // table[j - 1] is entry j counted from 1. It lies strictly below x, except that a value
        // equal to the first entry also belongs to interval 1.
        EXPECT_TRUE(table[j - 1] < x || (j == 1 && table[0] == x)) << x;
        EXPECT_LE(x, table[j]) << x;
    }
}

TEST_F(NumericUtils, LocatesSixtyFourBitKeysFromAGuess)
{
    struct Case { std::vector<std::int64_t> table; std::int64_t key; int guess, upper, j; };
    // Two to the power 40 has nothing in its low 32 bits, so keys that were cut to 32 bits would
    // all look alike.
    const std::int64_t big = std::int64_t{1} << 40;
    // The result is the last entry strictly below the key: 25 lies after entry 2, and 40 itself
    // gives 3. Unlike locate_in_array, the result is not held inside the table, so a key below it
    // gives 0 and one above it gives n, as 99 gives 4.
    const Case cases[] = {
        {{10, 20, 30, 40}, 25, 2, 4, 2},
        {{10, 20, 30, 40}, 15, 2, 4, 1},  // key below the guessed entry
        {{10, 20, 30, 40}, 5, 2, 4, 0},   // below the table
        {{10, 20, 30, 40}, 40, 2, 4, 3},
        {{10, 20, 30, 40}, 35, 3, 3, 3},  // no room above the guess
        {{big, 2 * big, 4 * big}, 2 * big + 1, 1, 3, 2},  // not cut to 32 bits
        {{-3 * big, -big, 5}, -2 * big, 1, 3, 1},          // signed comparison
        {{10, 20, 30, 40}, 99, 1, 50, 4},  // an upper limit past the end stops at n
        {{10, 20, 30, 40}, 25, -5, 4, 2},  // a guess before the table starts at 1
        {{}, 7, 1, 1, 1},                  // empty table
    };
    for (const auto& tc : cases) {
        int j = -99;
        locate_in_int8_array(tc.table.data(), static_cast<int>(tc.table.size()), tc.key, tc.guess, tc.upper,
                             j);
        EXPECT_EQ(j, tc.j) << "key " << tc.key << " guess " << tc.guess << " upper " << tc.upper;
    }
}

TEST_F(NumericUtils, FindsTheGroupBracketingAnEnergy)
{
    // Four bounds make three groups. An energy of 3 lies between 2 and 4, which is group 2;
    // energies outside the bounds go to the first or last group, so 0.5 gives 1 and 9 gives 3,
    // without raising an error.
    const std::vector<double> bounds = {1, 2, 4, 8};
    struct Case { double x; int group; };
    const Case cases[] = {{0.5, 1}, {3, 2}, {8, 3}, {9, 3}, {1, 1}, {1.5, 1}, {5, 3}};
    for (const auto& tc : cases) {
        int ig = -99;
        find_group(tc.x, bounds.data(), 4, ig);
        EXPECT_EQ(ig, tc.group) << tc.x;
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(NumericUtils, FoundGroupBracketsEnergiesOnALogarithmicGrid)
{
    // Covers a single group, odd and even counts, and a power of two, where an interval search
    // could go wrong by one.
    for (int ng : {2, 3, 17, 64, 1000}) {
        std::vector<double> bounds(ng);
        for (int i = 0; i < ng; ++i) bounds[i] = 10.0 * std::pow(1.07, i);
        for (int trial = 0; trial < 300; ++trial) {
            // The centres of 300 equal slices, so x stays strictly between the first and last
            // bound.
            const double x = bounds.front() + (bounds.back() - bounds.front()) * (trial + 0.5) / 300;
            int ig = 0;
            find_group(x, bounds.data(), ng, ig);
            ASSERT_GE(ig, 1);
            ASSERT_LE(ig, ng - 1);
            EXPECT_LE(bounds[ig - 1], x) << ng << " " << x;
            EXPECT_LE(x, bounds[ig]) << ng << " " << x;
        }
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(NumericUtils, FindGroupWithoutGroupsIsAnError)
{
    const double bound = 1.0;
    int ig = -99;
    // One bound encloses no group. The error is raised, yet ig is still set to 1.
    find_group(1.0, &bound, 1, ig);
    expect_error(1, "Exception thrown in -find_group-:  Number of freq. groups < 2");
    EXPECT_EQ(ig, 1);
}

TEST_F(NumericUtils, PadsTextFromItsFirstNul)
{
    struct Case { std::string text; int n; std::string expected; };
    // Texts with an embedded NUL are built with an explicit length, because a plain literal would
    // end at the NUL. In the first case the NUL is character 3, so characters 3 to 10 become
    // blank, including the letters after it. With n = 3 the NUL at character 5 is not reached and
    // nothing changes.
    const Case cases[] = {
        {std::string("ab\0defghij", 10), 10, "ab        "},
        {"abcdefghij", 10, "abcdefghij"},
        {std::string("abcd\0fghij", 10), 3, std::string("abcd\0fghij", 10)},  // NUL beyond n
        {std::string("a\0c\0e", 5), 5, "a    "},
        {std::string("\0bc", 3), 3, "   "},
        {"xyz", 0, "xyz"},
    };
    for (const auto& tc : cases) {
        // The routine works in place, so it gets a copy of the constant case.
        std::string text = tc.text;
        terminated_text_to_padded(text.data(), tc.n);
        EXPECT_EQ(text, tc.expected);
    }
}

TEST_F(NumericUtils, HeapSortsCarryTheirCompanions)
{
    std::vector<double> values = {3, 1, 2};
    std::vector<std::int32_t> companions = {10, 20, 30};
    // The value 1 came with 20, 2 with 30 and 3 with 10, so the companions must end as 20, 30, 10.
    heapsort2(3, values.data(), companions.data());
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(companions, (std::vector<std::int32_t>{20, 30, 10}));

    // Cut to 32 bits, big would read as 0 and big + 1 as 1, and both would sort before 3.
    const std::int64_t big = std::int64_t{1} << 35;
    std::vector<std::int64_t> keys = {big, -big, 3, big + 1, 0};
    std::vector<std::int32_t> index = {1, 2, 3, 4, 5};
    heapsort2_int8(5, keys.data(), index.data());
    EXPECT_EQ(keys, (std::vector<std::int64_t>{-big, 0, 3, big, big + 1}));
    EXPECT_EQ(index, (std::vector<std::int32_t>{2, 5, 3, 1, 4}));
}

TEST_F(NumericUtils, HeapSortOrdersLargeArraysAsAPermutation)
{
    std::mt19937 random(11);
    // There are only 101 possible values, so the array of 1001 must contain ties. Multiples of
    // 0.25 are exact in binary, so equal values compare as equal.
    std::uniform_int_distribution<int> value(-50, 50);  // many ties
    for (int n : {0, 1, 2, 5, 64, 1001}) {
        std::vector<double> values(n);
        std::vector<std::int32_t> companions(n);
        for (int i = 0; i < n; ++i) {
            values[i] = value(random) * 0.25;
            companions[i] = i;
        }
        const std::vector<double> original = values;
        heapsort2(n, values.data(), companions.data());
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << n;
        // Sorting the companions must give back 0 to n - 1, which shows that none was lost or
        // doubled. The order among equal values is left open, as a heap sort does not preserve it.
        std::vector<std::int32_t> seen = companions;
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(seen[i], i) << "companions are a permutation";
            ASSERT_EQ(values[i], original[companions[i]]) << "each companion moved with its value";
        }
    }
}

TEST_F(NumericUtils, ExchangeSortsOrderBothWaysKeepingTies)
{
    struct Case {
        // Both sorts have the same signature, so one table can drive them through a function
        // pointer.
        void (*sort)(int, double*, std::int32_t*);
        std::vector<double> values;
        std::vector<double> sorted;
        std::vector<std::int32_t> companions;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The companions start as 1 to n, so afterwards they name the original positions. Sorting 2,
    // 1, 2, 1 upwards gives 2, 4, 1, 3: the two ones came from places 2 and 4, in that order.
    // Comparisons with NaN are false, so such a pair is not exchanged.
    const Case cases[] = {
        {sort2_descending, {1, 3, 2}, {3, 2, 1}, {2, 3, 1}},
        {sort2_ascending, {1, 3, 2}, {1, 2, 3}, {1, 3, 2}},
        {sort2_ascending, {2, 1, 2, 1}, {1, 1, 2, 2}, {2, 4, 1, 3}},   // equal values keep their order
        {sort2_descending, {2, 1, 2, 1}, {2, 2, 1, 1}, {1, 3, 2, 4}},
        {sort2_ascending, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},  // the most passes
        {sort2_ascending, {nan, 1}, {nan, 1}, {1, 2}},  // unordered pairs stay
        {sort2_descending, {}, {}, {}},
    };
    for (const auto& tc : cases) {
        std::vector<double> values = tc.values;
        std::vector<std::int32_t> companions(values.size());
        for (std::size_t i = 0; i < companions.size(); ++i) companions[i] = static_cast<std::int32_t>(i + 1);
        tc.sort(static_cast<int>(values.size()), values.data(), companions.data());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // NaN is not equal to itself, so it needs its own check.
            if (std::isnan(tc.sorted[i])) EXPECT_TRUE(std::isnan(values[i]));
            else EXPECT_EQ(values[i], tc.sorted[i]) << i;
        }
        EXPECT_EQ(companions, tc.companions);
        EXPECT_FALSE(engine_error_state.error_flag);
    }
}

TEST_F(NumericUtils, ExchangeSortWithNegativeCountReportsTwiceAndFails)
{
    namespace io = didevod::fortran;
    ASSERT_FALSE(io::unit_is_open(io::preconnected_output_unit));
    for (auto sort : {sort2_descending, sort2_ascending}) {
        // Without this the second sort could pass on the error left by the first.
        clear_error();
        std::string unit6;
        io::capture_standard_output(&unit6);
        double value = 4;
        std::int32_t companion = 1;
        // The first pass number, 1, already exceeds a count of -3, so the error comes before the
        // data is used; one value and one companion are enough as arguments.
        sort(-3, &value, &companion);
        io::capture_standard_output(nullptr);

        // One diagnostic: four empty lines, then the free-format line (one
        // leading blank, integers right-aligned in 12 columns).
        const std::string diagnostic =
            "\n\n\n\n   error in -sort2-:  ncycle =           1npts =          -3xin:\n";
        // The diagnostic must appear exactly twice for a single call.
        EXPECT_EQ(unit6, diagnostic + diagnostic);
        expect_error(1, "Exception thrown in -sort2-:  ncycle > npts");
        EXPECT_EQ(value, 4) << "nothing is touched";
    }
}

TEST_F(NumericUtils, GuardedExponentialUnderflowsToZeroAndRefusesOverflow)
{
    struct Case { double x; double expected; };
    // The limit -230 itself still gives the true exponential, while -230.5 gives exactly zero
    // although a double could hold the result. At the upper end 199.9 is accepted and 200 is
    // refused, again well before a double would overflow.
    const Case cases[] = {
        {-230, std::exp(-230.0)}, {-230.5, 0.0}, {-1e300, 0.0}, {0, 1}, {1, M_E}, {199.9, std::exp(199.9)},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(guarded_exp(tc.x), tc.expected) << tc.x;
    }
    EXPECT_GT(guarded_exp(-230), 0.0);
    EXPECT_FALSE(engine_error_state.error_flag);

    // NaN takes the same path as an overflow. Each refused argument must return the largest finite
    // double, so that no infinity or NaN spreads into later arithmetic.
    for (double x : {200.0, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        clear_error();
        const double value = guarded_exp(x);
        expect_error(9999, "Exception thrown in -exp-:  Argument overflow in EXP calculation");
        EXPECT_TRUE(std::isfinite(value)) << x;
        EXPECT_EQ(value, std::numeric_limits<double>::max()) << x;
    }
}

// Divided differences of the given order and the Newton polynomial built
// from them; ld leaves spare rows, as the engine's tables of 10000 rows do.
double newton(const std::vector<double>& x, const std::vector<double>& y, int degree, double at)
{
    // The leading dimension exceeds the number of points, so a routine that used n in place of ld
    // for its column stride would read the wrong entries.
    const int n = static_cast<int>(x.size());
    const int ld = n + 3;
    const int m = 4;
    // Filled with NaN so that any entry used without having been computed spoils the result.
    // dtable has to run before fnewt, which reads the differences from this array.
    std::vector<double> d(static_cast<std::size_t>(ld) * m, std::nan(""));
    dtable(x.data(), y.data(), d.data(), n, m, ld);
    return fnewt(x.data(), y.data(), d.data(), n, m, degree, at, ld);
}

TEST_F(NumericUtils, NewtonInterpolationIsLinearBetweenPointsAndZeroOutside)
{
    const std::vector<double> x = {1, 2, 3};
    const std::vector<double> y = {10, 20, 40};
    struct Case { double at, expected; };
    // Between 2 and 3 the slope is 20, so 2.5 gives 20 + 10 = 30, and 3.0000002 continues the line
    // to 40 + 20 * 0.0000002 = 40.000004. The accepted range thus reaches slightly beyond the end
    // points; past it the result is zero, not an error.
    const Case cases[] = {
        {2.5, 30}, {3.5, 0}, {1.5, 15}, {1, 10}, {3, 40}, {2, 20},
        {0.5, 0},                  // below the table
        {3.0000002, 40.000004},    // inside the widened range: extrapolated
        {3.0000004, 0},            // beyond it
        {0.99999995, 9.9999995},
    };
    for (const auto& tc : cases) {
        EXPECT_NEAR(newton(x, y, 1, tc.at), tc.expected, 1e-9) << tc.at;
    }
}

TEST_F(NumericUtils, NewtonInterpolationReproducesPolynomialsOfItsDegree)
{
    const std::vector<double> x = {0.5, 0.9, 1.7, 2.0, 3.1, 4.4, 5.0, 6.8};
    const auto cubic = [](double t) { return 2.0 - 3.0 * t + 0.5 * t * t + 0.25 * t * t * t; };
    for (int degree = 1; degree <= 3; ++degree) {
        // A polynomial of the interpolation's degree: keep its first terms.
        const auto truncated = [&](double t) {
            const double terms[] = {2.0, -3.0 * t, 0.5 * t * t, 0.25 * t * t * t};
            double sum = 0;
            // Degree 1 keeps 2 - 3t, and degree 3 keeps the whole cubic.
            for (int k = 0; k <= degree; ++k) sum += terms[k];
            return sum;
        };
        std::vector<double> y;
        for (double t : x) y.push_back(truncated(t));
        // Includes both end points and the inner table point 2.0 as well as values between points.
        for (double at : {0.5, 0.7, 1.2, 2.0, 3.3, 4.9, 6.5, 6.8}) {
            EXPECT_NEAR(newton(x, y, degree, at), truncated(at), 1e-10) << "degree " << degree << " at " << at;
        }
    }
    std::vector<double> y;
    for (double t : x) y.push_back(cubic(t));
    // The loop above would also pass if the routine always used the highest degree. This shows
    // that the requested degree is respected.
    EXPECT_GT(std::abs(newton(x, y, 1, 3.7) - cubic(3.7)), 1e-3) << "degree 1 does not fit a cubic";
}

TEST_F(NumericUtils, NewtonInterpolationOfShortTablesUsesTheDegreeTheySupport)
{
    // A single point supports only a constant: its value at the point itself and zero elsewhere.
    EXPECT_EQ(newton({2.0}, {7.0}, 1, 2.0), 7.0);
    EXPECT_EQ(newton({2.0}, {7.0}, 1, 2.5), 0.0);
    // Degree 3 is requested, but two points carry only a line; through (1, 1) and (3, 5) it gives
    // 3 at 2.
    EXPECT_NEAR(newton({1.0, 3.0}, {1.0, 5.0}, 3, 2.0), 3.0, 1e-12);
}

// A grid of two materials with different temperatures and densities; the
// tabulated log10 value is bilinear in (t, rho), so bilinear interpolation
// must reproduce it everywhere, extrapolation included.
struct TwoMaterialGrid {
    // The leading dimensions are at least as large as the grids: material 1 uses 4 of 5
    // temperatures and 3 of 4 densities, material 2 uses 3 and all 4. A routine that confused a
    // grid size with a leading dimension would read the wrong entries.
    static constexpr int ldt = 5, ldd = 4;
    int nt[2] = {4, 3};
    int nd[2] = {3, 4};
    std::vector<double> ttab = std::vector<double>(ldt * 2, 0.0);
    std::vector<double> dtab = std::vector<double>(ldd * 2, 0.0);
    std::vector<float> tab = std::vector<float>(ldt * ldd * 2, 0.0f);

    static double exact(int material, double t, double rho)
    {
        // Material 1 has a product term in t and rho and material 2 has none, so using the wrong
        // material changes the result.
        return material == 1 ? 0.5 + 0.25 * t - 0.5 * rho + 0.125 * t * rho : -1.0 + 0.5 * t + 0.25 * rho;
    }

    TwoMaterialGrid()
    {
        const double temperatures[2][ldt] = {{1, 2, 4, 5, 0}, {0.5, 1.5, 3, 0, 0}};
        const double densities[2][ldd] = {{0, 1, 3, 0}, {1, 2, 2.5, 4}};
        for (int j = 1; j <= 2; ++j) {
            // The axes are copied in full, including the zeros that pad the unused places. The
            // table loop below fills real nodes only.
            for (int i = 1; i <= ldt; ++i) ttab[(i - 1) + ldt * (j - 1)] = temperatures[j - 1][i - 1];
            for (int k = 1; k <= ldd; ++k) dtab[(k - 1) + ldd * (j - 1)] = densities[j - 1][k - 1];
            for (int i = 1; i <= nt[j - 1]; ++i) {
                for (int k = 1; k <= nd[j - 1]; ++k) {
                    // Temperature runs fastest, then density, then material. Node (2, 3) of
                    // material 1 is at 1 + 5 * 2 = 11.
                    tab[(i - 1) + ldt * ((k - 1) + ldd * (j - 1))] =
                        static_cast<float>(exact(j, temperatures[j - 1][i - 1], densities[j - 1][k - 1]));
                }
            }
        }
    }

    // Interpolated log10 value through blcoef and bilin_log10_value.
    double interpolate(int jmat, double t, double rho) const
    {
        // The sign is dropped only to choose this fixture's grid sizes; both routines receive jmat
        // as given, so they have to handle a negative index themselves.
        const int j = std::abs(jmat);
        int it = 0, id = 0;
        double w1 = 0, w2 = 0, w3 = 0, w4 = 0, result = 0;
        blcoef(jmat, t, rho, nt[j - 1], ldt, nd[j - 1], ldd, ttab.data(), dtab.data(), it, id, w1, w2, w3, w4);
        // The weights add up to 1 outside the grid too, where some of them are negative.
        EXPECT_NEAR(w1 + w2 + w3 + w4, 1.0, 1e-12);
        bilin_log10_value(jmat, it, id, ldt, ldd, tab.data(), w1, w2, w3, w4, result);
        // The routine returns ten to the interpolated power, so the logarithm is taken again to
        // compare with the bilinear function.
        return std::log10(result);
    }
};

TEST_F(NumericUtils, BilinearInterpolationReproducesBilinearTables)
{
    const TwoMaterialGrid grid;
    struct Case { int jmat; double t, rho; };
    const Case cases[] = {
        {1, 1.5, 0.5}, {1, 4.5, 2.9}, {1, 3.0, 1.0}, {2, 1.0, 2.2}, {2, 2.9, 3.9},
        {-2, 0.7, 1.1},  // the sign of the material index is ignored
        {1, 6.0, 4.0},   // beyond the grid: linear extrapolation
        {2, 0.1, 0.5},
    };
    for (const auto& tc : cases) {
        // The table holds single-precision values, so the tolerance is far wider than double
        // rounding.
        EXPECT_NEAR(grid.interpolate(tc.jmat, tc.t, tc.rho), TwoMaterialGrid::exact(std::abs(tc.jmat), tc.t, tc.rho),
                    1e-5)
            << tc.jmat << " " << tc.t << " " << tc.rho;
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(NumericUtils, BilinearWeightsAtAGridNodeSelectThatCorner)
{
    const TwoMaterialGrid grid;
    int it = 0, id = 0;
    double w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    // Node (2, 3) of material 1: t = 2 is interior, rho = 3 the last density.
    blcoef(1, 2.0, 3.0, 4, grid.ldt, 3, grid.ldd, grid.ttab.data(), grid.dtab.data(), it, id, w1, w2, w3, w4);
    // A value equal to an axis entry belongs to the interval below it, so t = 2, the second
    // temperature, gives 1, and rho = 3, the third density, gives 2. The node is then the upper
    // corner in both directions and takes the whole weight.
    EXPECT_EQ(it, 1);
    EXPECT_EQ(id, 2);
    EXPECT_DOUBLE_EQ(w3, 1.0);  // corner (it+1, id+1)
    EXPECT_DOUBLE_EQ(w1, 0.0);
    EXPECT_DOUBLE_EQ(w2, 0.0);
    EXPECT_DOUBLE_EQ(w4, 0.0);
    double result = 0;
    bilin_log10_value(1, it, id, grid.ldt, grid.ldd, grid.tab.data(), w1, w2, w3, w4, result);
    // Index 1 + 5 * 2 = 11; the offset of material 1 is zero.
    const float node = grid.tab[(2 - 1) + grid.ldt * (3 - 1)];
    EXPECT_DOUBLE_EQ(result, std::pow(10.0, static_cast<double>(node)));
}

TEST_F(NumericUtils, BilinearRoutinesRefuseAMissingMaterialOrGrid)
{
    const TwoMaterialGrid grid;
    // The value -7 marks outputs that a refused call must leave unwritten.
    int it = -7, id = -7;
    double w1 = -7, w2 = -7, w3 = -7, w4 = -7;
    blcoef(0, 2.0, 1.0, 4, grid.ldt, 3, grid.ldd, grid.ttab.data(), grid.dtab.data(), it, id, w1, w2, w3, w4);
    expect_error(1, "Exception thrown in -blcoef-:  invalid material index (jmat = 0)");
    EXPECT_EQ(it, -7);
    EXPECT_EQ(w1, -7);

    clear_error();
    // The fourth argument gives a single temperature, which makes no interval to interpolate in.
    blcoef(1, 2.0, 1.0, 1, grid.ldt, 3, grid.ldd, grid.ttab.data(), grid.dtab.data(), it, id, w1, w2, w3, w4);
    expect_error(1, "Exception thrown in -blcoef-:  fewer than two grid points per dimension");
    EXPECT_EQ(it, -7);

    double result = -7;
    // With material 0 this routine does write its output: the result becomes zero, unlike the
    // outputs of blcoef.
    bilin_log10_value(0, 1, 1, grid.ldt, grid.ldd, grid.tab.data(), 1, 0, 0, 0, result);
    EXPECT_EQ(result, 0.0);
}

// tab(g, i, k, j): per group a different bilinear function of the node.
struct GroupTable {
    // The group is the fastest index here, ahead of temperature, density and material, so the
    // values of all groups at one node lie together.
    static constexpr int groups = 3, ldt = 3, ldd = 2, materials = 2;
    std::vector<float> tab = std::vector<float>(groups * ldt * ldd * materials);

    // Bilinear in i and k, so it also gives the exact value at fractional node positions.
    static double exact(int g, int j, double i, double k) { return 0.1 * g - 0.2 * j + 0.3 * i + 0.05 * i * k - k; }

    GroupTable()
    {
        for (int j = 1; j <= materials; ++j)
            for (int k = 1; k <= ldd; ++k)
                for (int i = 1; i <= ldt; ++i)
                    for (int g = 1; g <= groups; ++g)
                        tab[(g - 1) + groups * ((i - 1) + ldt * ((k - 1) + ldd * (j - 1)))] =
                            static_cast<float>(exact(g, j, i, k));
    }
};

TEST_F(NumericUtils, GroupBilinearInterpolatesEveryGroupInRange)
{
    const GroupTable table;
    // Cell (2, 1) of material 2, at fractions ft = 0.25, fd = 0.6.
    const double ft = 0.25, fd = 0.6;
    // The corners go round the cell: (it, id), (it+1, id), (it+1, id+1), (it, id+1). Here the
    // weights are 0.3, 0.1, 0.15 and 0.45, which add up to 1.
    const double w1 = (1 - ft) * (1 - fd), w2 = ft * (1 - fd), w3 = ft * fd, w4 = (1 - ft) * fd;
    std::vector<double> out(GroupTable::groups, -1.0);
    // The leading arguments are material 2, cell (2, 1) and the group range 2 to 3.
    bilin3(2, 2, 1, 2, 3, table.tab.data(), GroupTable::groups, GroupTable::ldt, GroupTable::ldd, w1, w2, w3, w4,
           out.data());
    EXPECT_EQ(out[0], -1.0) << "groups before g1 are left alone";
    for (int g = 2; g <= 3; ++g) {
        // The fractions place the point at node position (2.25, 1.6), where the exact function is
        // evaluated.
        EXPECT_NEAR(std::log10(out[g - 1]), GroupTable::exact(g, 2, 2 + ft, 1 + fd), 1e-6) << g;
    }

    std::vector<double> untouched(GroupTable::groups, -1.0);
    // The range from 3 to 2 is empty, and material 0 in the next call selects nothing. Both return
    // quietly, whereas a group dimension of zero is reported as an error below.
    bilin3(2, 2, 1, 3, 2, table.tab.data(), GroupTable::groups, GroupTable::ldt, GroupTable::ldd, w1, w2, w3, w4,
           untouched.data());
    bilin3(0, 2, 1, 1, 3, table.tab.data(), GroupTable::groups, GroupTable::ldt, GroupTable::ldd, w1, w2, w3, w4,
           untouched.data());
    EXPECT_EQ(untouched, std::vector<double>(GroupTable::groups, -1.0)) << "empty range or no material";
    EXPECT_FALSE(engine_error_state.error_flag);

    bilin3(2, 2, 1, 1, 3, table.tab.data(), 0, GroupTable::ldt, GroupTable::ldd, w1, w2, w3, w4, untouched.data());
    expect_error(1, "Exception thrown in -bilin3-:  Number of freq. groups is zero");
}

TEST_F(NumericUtils, VectorOperationsObeyTheirIdentities)
{
    const double a[3] = {1.5, -2.0, 0.25};
    const double b[3] = {-0.5, 3.0, 4.0};
    EXPECT_DOUBLE_EQ(vec3_norm(a), std::sqrt(1.5 * 1.5 + 4.0 + 0.0625));
    // The products are 1.5 * -0.5, -2 * 3 and 0.25 * 4, which add up to -5.75.
    EXPECT_DOUBLE_EQ(vec3_dot(a, b), -0.75 - 6.0 + 1.0);
    EXPECT_DOUBLE_EQ(vec3_distance(a, b), std::sqrt(4.0 + 25.0 + 3.75 * 3.75));
    EXPECT_DOUBLE_EQ(vec3_distance(a, b), vec3_distance(b, a));

    double c[3];
    vec3_cross(a, b, c);
    // Being perpendicular to both operands fixes the line of the product, Lagrange's identity
    // fixes its length, and the unit-vector case at the end fixes its sign.
    EXPECT_NEAR(vec3_dot(c, a), 0.0, 1e-12);
    EXPECT_NEAR(vec3_dot(c, b), 0.0, 1e-12);
    // Lagrange's identity: |a x b|^2 = |a|^2 |b|^2 - (a.b)^2.
    EXPECT_NEAR(vec3_dot(c, c), vec3_dot(a, a) * vec3_dot(b, b) - std::pow(vec3_dot(a, b), 2), 1e-12);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    double z[3];
    vec3_cross(x, y, z);
    EXPECT_EQ(z[2], 1.0) << "right-handed";
}

TEST_F(NumericUtils, CrossProductIntoAnOperandIsStillCorrect)
{
    const double a[3] = {1.5, -2.0, 0.25};
    const double b[3] = {-0.5, 3.0, 4.0};
    double expected[3];
    vec3_cross(a, b, expected);

    double into_a[3] = {a[0], a[1], a[2]};
    // The output is also the first operand. The later components still need a[0] after the first
    // one has been computed, so a routine that wrote each component at once would use an
    // overwritten value.
    vec3_cross(into_a, b, into_a);
    double into_b[3] = {b[0], b[1], b[2]};
    vec3_cross(a, into_b, into_b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(into_a[i], expected[i]) << i;
        EXPECT_DOUBLE_EQ(into_b[i], expected[i]) << i;
    }
}

}  // namespace

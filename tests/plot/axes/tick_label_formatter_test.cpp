/*
 * Checks how tick positions are walked and written as text. A helper builds a formatter from a
 * small block of settings, and the tests compare its labels for one tick or a whole axis, the
 * decimals it counts in a number and the limits it puts on digit counts. The last test goes
 * straight to the tick values, where bad starts and steps must still give a finite list.
 */
#include "plot/plot_preferences.h"
#include "plot/tick_label_formatter.h"
#include "plot/tick_values.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using didevod::test::PlotTestApplication;

struct FormatterSettings {
    int style = TickLabelFormatter::Automatic;
    // A count of -1 leaves the number of digits to the formatter.
    int decimalDigits = -1;
    int exponentDigits = -1;
    int exponentCase = 0;
};

TickLabelFormatter MakeFormatter(const FormatterSettings& settings)
{
    PlotTestApplication();
    TickLabelFormatter formatter{AxisPreferences()};
    formatter.SetStyle(settings.style);
    formatter.SetDecimalDigits(settings.decimalDigits);
    formatter.SetExponentDigits(settings.exponentDigits);
    formatter.SetExponentCase(settings.exponentCase);
    return formatter;
}

constexpr int kAuto = TickLabelFormatter::Automatic;
constexpr int kDecimal = TickLabelFormatter::Decimal;
constexpr int kExponent = TickLabelFormatter::Exponent;
constexpr int kEngineering = TickLabelFormatter::Engineering;

struct SingleTickCase {
    double value;
    double step;
    FormatterSettings settings;
    const char* label;
};

TEST(TickLabelFormatter, WritesOneTickInEachStyle)
{
    // The engineering style uses exponents that are multiples of three but keeps as many decimals
    // as the exponent style needs: 12345 is 1.2345e+4 with four decimals, so it becomes
    // 12.3450e+3. The automatic style looks at the step as well as the value, as 0.00012 shows: a
    // step of 1e-5 gives an exponent, a step of 0.001 does not.
    const std::vector<SingleTickCase> cases = {
        {0.00012, 1e-5, {kDecimal}, "0.00012"},
        {0.00012, 1e-5, {kExponent}, "1.2e-4"},
        {0.00012, 1e-5, {kEngineering}, "120.0e-6"},
        {0.00012, 1e-5, {kAuto}, "1.2e-4"},
        {0.00012, 0.001, {kAuto}, "0.00012"},
        {1234567, 1, {kDecimal}, "1234567"},
        {1234567, 1, {kExponent}, "1.234567e+6"},
        {1234567, 1, {kEngineering}, "1.234567e+6"},
        {1234567, 1, {kAuto}, "1.234567e+6"},
        {-3.5, 0.5, {kDecimal}, "-3.5"},
        {-3.5, 0.5, {kExponent}, "-3.5e+0"},
        {-3.5, 0.5, {kEngineering}, "-3.5e+0"},
        {-3.5, 0.5, {kAuto}, "-3.5"},
        {0.00012, 1e-5, {kExponent, -1, 3}, "1.2e-004"},
        {0.00012, 1e-5, {kExponent, -1, -1, 1}, "1.2E-4"},
        {1.0 / 3.0, 1, {kDecimal, 2}, "0.33"},
        {2.0, 1, {kDecimal, 2}, "2.00"},
        {12345.0, 1, {kEngineering}, "12.3450e+3"},
    };
    for (const SingleTickCase& c : cases) {
        TickLabelFormatter formatter = MakeFormatter(c.settings);
        // With the value as both first and last tick, the walk yields a single label.
        EXPECT_EQ(formatter.Format(c.value, c.value, c.step, true, false), QStringList{c.label})
            << c.value << " in style " << c.settings.style;
    }
}

struct SequenceCase {
    const char* situation;
    double first;
    double last;
    double step;
    bool linear;
    bool dense;
    FormatterSettings settings;
    QStringList labels;
};

TEST(TickLabelFormatter, GivesEveryTickOfAnAxisTheSameDigits)
{
    // The tick that needs most decimals sets them for the axis, which is why 1e-4 followed by
    // 1.0001 is written 1.0000e-4. Walks are open to rounding: 0.1 * 3 exceeds 0.3 in binary
    // floating point, so the end needs some tolerance, and -0.3 plus three steps of 0.1 has to
    // come out as plain zero. Dense decades step by the current power of ten, so 1 to 20 goes 1, 2
    // and on to 9, then 10 and 20.
    const std::vector<SequenceCase> cases = {
        {"one decimal for all", 0, 1, 0.5, true, false, {kAuto}, {"0.0", "0.5", "1.0"}},
        {"large values switch to exponents", 0, 2e6, 5e5, true, false, {kAuto},
         {"0.0e+0", "5.0e+5", "1.0e+6", "1.5e+6", "2.0e+6"}},
        {"decades", 1, 1000, 1, false, false, {kAuto}, {"1e+0", "1e+1", "1e+2", "1e+3"}},
        {"dense decades", 1, 20, 1, false, true, {kAuto},
         {"1e+0", "2e+0", "3e+0", "4e+0", "5e+0", "6e+0", "7e+0", "8e+0", "9e+0", "1e+1", "2e+1"}},
        {"dense decades end on the power of ten", 0.1, 1, 1, false, true, {kAuto},
         {"1e-1", "2e-1", "3e-1", "4e-1", "5e-1", "6e-1", "7e-1", "8e-1", "9e-1", "1e+0"}},
        {"zero reached by steps is exactly zero", -0.3, 0.25, 0.1, true, false, {kDecimal},
         {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2"}},
        {"zero with no decimals", -2, 2, 2, true, false, {kDecimal}, {"-2", "0", "2"}},
        {"zero as an exponent", -2, 2, 2, true, false, {kExponent}, {"-2e+0", "0e+0", "2e+0"}},
        {"a first tick of exactly 1e-4 is not ordinary", 1e-4, 2, 1, true, false, {kAuto},
         {"1.0000e-4", "1.0001e+0"}},
        {"logarithmic mantissas carry no decimals", 1, 100, 1, false, false, {kExponent, 2}, {"1e+0", "1e+1", "1e+2"}},
        {"the tick at the end survives rounding", 0, 0.3, 0.1, true, false, {kDecimal}, {"0.0", "0.1", "0.2", "0.3"}},
        {"no ticks when first is above last", 2, 1, 0.5, true, false, {kAuto}, {}},
        {"unknown style", 0, 1, 0.5, true, false, {7}, {}},
    };
    for (const SequenceCase& c : cases) {
        TickLabelFormatter formatter = MakeFormatter(c.settings);
        EXPECT_EQ(formatter.Format(c.first, c.last, c.step, c.linear, c.dense), c.labels) << c.situation;
    }
}

TEST(TickLabelFormatter, CountsTheDecimalsANumberNeeds)
{
    // Trailing zeros do not count, and neither do digits before the point or in an exponent:
    // -3.500000e+00 needs one decimal.
    const std::vector<std::pair<const char*, int>> cases = {
        {"1.500000", 1}, {"2.000000", 0}, {"0.000120", 5}, {"10.000000", 0}, {"1.234567", 6}, {"-3.500000e+00", 1},
    };
    for (const auto& [number, decimals] : cases) {
        EXPECT_EQ(TickLabelFormatter::CountDecimals(QString::fromLatin1(number)), decimals) << number;
    }
}

TEST(TickLabelFormatter, HoldsDigitCountsInRange)
{
    TickLabelFormatter formatter = MakeFormatter({});
    // Negative counts become -1, the automatic setting, and large ones stop at 17.
    const std::vector<std::pair<int, int>> decimals = {{-1, -1}, {-7, -1}, {0, 0}, {17, 17}, {40, 17}};
    for (const auto& [given, held] : decimals) {
        formatter.SetDecimalDigits(given);
        EXPECT_EQ(formatter.GetDecimalDigits(), held) << given;
    }
    // An exponent has at least one digit, so 0 is raised to 1, while 9 is cut to 4.
    const std::vector<std::pair<int, int>> exponents = {{-1, -1}, {0, 1}, {4, 4}, {9, 4}};
    for (const auto& [given, held] : exponents) {
        formatter.SetExponentDigits(given);
        EXPECT_EQ(formatter.GetExponentDigits(), held) << given;
    }
}

struct WalkCase {
    const char* situation;
    double first;
    double last;
    double step;
    TickSpacing spacing;
    int count;
};

TEST(TickValues, EveryWalkEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A zero, negative, infinite or NaN step leaves just the first tick, as does a start at or
    // below zero for decades; a start that is not a number leaves none. A step of 1e-9 over 0 to 1
    // would ask for about a billion values, so the cap ends that walk. The decade walk from 1e-5
    // to 1e10 takes in the exponents -5 to 10, which makes 16.
    const std::vector<WalkCase> cases = {
        {"zero step", 0, 10, 0, TickSpacing::Linear, 1},
        {"negative step", 0, 10, -1, TickSpacing::Linear, 1},
        {"step that is not a number", 0, 10, nan, TickSpacing::Linear, 1},
        {"infinite step", 0, 10, infinity, TickSpacing::Linear, 1},
        {"first tick that is not a number", nan, 10, 1, TickSpacing::Linear, 0},
        {"decades from zero", 0, 1000, 1, TickSpacing::Decades, 1},
        {"dense decades from a negative value", -1, 1000, 1, TickSpacing::DenseDecades, 1},
        {"a step far too small for the range", 0, 1, 1e-9, TickSpacing::Linear, kMaxTickValues},
        {"an ordinary linear walk", 0, 10, 2, TickSpacing::Linear, 6},
        {"an ordinary decade walk", 1e-5, 1e10, 1, TickSpacing::Decades, 16},
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(TickValues(c.first, c.last, c.step, c.spacing).size(), c.count) << c.situation;
    }
}

}  // namespace

/*
 * Checks, with no drawing, the two calculations behind a line plot: which points carry a symbol
 * and where each point lands in the plot square. SymbolIndices gets a mask of drawable points and
 * an interval, while NormalizePlotPoints gets raw arrays with two axis frames and returns
 * interleaved x, y pairs and a list of breaks.
 */
#include "plot/line_plot_vertices.h"
#include "plot/missing_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<bool> DrawableExcept(int n, std::vector<int> missing)
{
    std::vector<bool> drawable(std::size_t(n), true);
    for (int i : missing) {
        drawable[std::size_t(i)] = false;
    }
    return drawable;
}

TEST(LinePlotVertices, SymbolsGoOnEveryIntervalAndAMissingPointPassesItsTurnOn)
{
    struct Case {
        std::string what;
        std::vector<bool> drawable;
        int interval;
        std::vector<int> symbols;
    };
    // The count starts again from the point that got the symbol: with interval 3 and point 3
    // missing, 4 takes the turn, so 7 and 10 follow instead of 6 and 9.
    const std::vector<Case> cases = {
        {"every point", DrawableExcept(4, {}), 1, {0, 1, 2, 3}},
        {"every third", DrawableExcept(11, {}), 3, {0, 3, 6, 9}},
        {"every third, point 3 missing", DrawableExcept(11, {3}), 3, {0, 4, 7, 10}},
        {"a missing point off the interval counts as usual", DrawableExcept(7, {1}), 3, {0, 3, 6}},
        {"an interval below 1 counts as 1", DrawableExcept(3, {1}), 0, {0, 2}},
        {"nothing drawable", DrawableExcept(3, {0, 1, 2}), 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolIndices(c.drawable, c.interval), c.symbols) << c.what;
    }
}

TEST(LinePlotVertices, PointsThatCannotBeDrawnBreakTheCurve)
{
    const AxisFrame linear{0.0, 10.0, false};
    const AxisFrame logarithmic{0.0, 2.0, true};  // log10 of 1 and 100
    const DoubleArray x{0, 5, 10, 15};
    const DoubleArray y{1, kMissingValue, -1, 100};
    const PlotVertices onLinear = NormalizePlotPoints(x, y, 4, linear, linear);
    // The breaks are the undrawable indices followed by the point count, here 4, so the last run
    // has an end too. A value at fraction f of its axis lands at f - 0.5: x = 10 on 0 to 10 gives
    // 0.5, and y = -1 gives -0.6.
    EXPECT_EQ(onLinear.breaks, (std::vector<int>{1, 4}));
    EXPECT_DOUBLE_EQ(onLinear.xy[2 * 2], 0.5);
    EXPECT_DOUBLE_EQ(onLinear.xy[2 * 2 + 1], -0.6);
    EXPECT_DOUBLE_EQ(onLinear.xy[2 * 3], 1.0) << "outside the square is for the clip planes";

    const PlotVertices onLog = NormalizePlotPoints(x, y, 4, linear, logarithmic);
    EXPECT_EQ(onLog.breaks, (std::vector<int>{1, 2, 4})) << "-1 has no logarithm";
    // The logarithmic frame's limits are exponents, so y = 1 gives 0 / 2 - 0.5 and y = 100 gives 2
    // / 2 - 0.5.
    EXPECT_DOUBLE_EQ(onLog.xy[1], -0.5);
    EXPECT_DOUBLE_EQ(onLog.xy[2 * 3 + 1], 0.5);

    const PlotVertices shorter = NormalizePlotPoints(x, DoubleArray{1, 2}, 4, linear, linear);
    EXPECT_EQ(shorter.Count(), 2) << "never past the shorter array";
}

}  // namespace

#include "engine/state/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/state/engine_error.h"
#include "tests/engine/state/clear_engine_error_test.h"

namespace {

const std::string bad_mode_message =
    "Exception thrown in -interpolator_1D-:  case default reached without default";

class Interpolation : public ClearEngineErrorTest {};

struct Case {
    const char* what;
    std::vector<double> xs, ys;
    double x;
    int mode;
    double expected;
};

double interpolate(const Case& tc)
{
    double y = std::nan("");
    interpolator_1D(tc.xs.data(), tc.ys.data(), static_cast<int>(tc.xs.size()), tc.x, 0.0, tc.mode, y);
    return y;
}

TEST_F(Interpolation, InterpolatesInsideAndAppliesTheModeOutside)
{
    const std::vector<double> up = {1, 2, 4}, up_y = {10, 20, 0};
    const std::vector<double> down = {4, 2, 1}, down_y = {0, 20, 10};
    const Case cases[] = {
        {"interior point", up, up_y, 1.5, 0, 15},
        {"second interval", up, up_y, 3, 1, 10},
        {"interior node", up, up_y, 2, 0, 20},
        {"first abscissa is inside", up, up_y, 1, 1, 10},
        {"last abscissa is inside", up, up_y, 4, 1, 0},
        {"below, nearest end", up, up_y, 0.5, 0, 10},
        {"above, nearest end", up, up_y, 9, 0, 0},
        {"below, zero", up, up_y, 0.5, 1, 0},
        {"above, zero", up, up_y, 9, 1, 0},
        {"bad mode inside interpolates", up, up_y, 3, 5, 10},
        {"descending interior", down, down_y, 1.5, 0, 15},
        {"descending, above its first abscissa", down, down_y, 5, 0, 0},
        {"descending, below its last abscissa", down, down_y, 0.5, 0, 10},
        {"descending, below, zero", down, down_y, 0.5, 1, 0},
        {"descending end abscissa", down, down_y, 1, 1, 10},
        {"one point, any x", {3}, {7}, -100, 0, 7},
        {"one point, zero mode", {3}, {7}, 100, 1, 7},
        {"one point, bad mode", {3}, {7}, 100, 9, 7},
    };
    for (const auto& tc : cases) EXPECT_DOUBLE_EQ(interpolate(tc), tc.expected) << tc.what;
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(Interpolation, ReproducesALinearFunctionOnAnUnevenTable)
{
    std::vector<double> xs, ys;
    for (double x = 0.3; x < 50; x *= 1.37) {
        xs.push_back(x);
        ys.push_back(4.0 - 0.75 * x);
    }
    const std::vector<double> xs_down(xs.rbegin(), xs.rend()), ys_down(ys.rbegin(), ys.rend());
    for (double x = 0.3; x <= xs.back(); x += 0.173) {
        EXPECT_NEAR(interpolate({"up", xs, ys, x, 0, 0}), 4.0 - 0.75 * x, 1e-12) << x;
        EXPECT_NEAR(interpolate({"down", xs_down, ys_down, x, 0, 0}), 4.0 - 0.75 * x, 1e-12) << x;
    }
}

TEST_F(Interpolation, RepeatedAbscissaeNeitherSkipTheRangeTestNorDivideByZero)
{
    const std::vector<double> flat_start = {1, 1, 2, 3}, flat_start_y = {5, 6, 7, 8};
    const std::vector<double> down_flat = {3, 3, 2, 1}, down_flat_y = {8, 7, 6, 5};
    const std::vector<double> down_flat_end = {3, 2, 1, 1}, down_flat_end_y = {8, 7, 6, 5};
    const Case cases[] = {
        {"on the repeated point", flat_start, flat_start_y, 1, 0, 6},
        {"after the repeated point", flat_start, flat_start_y, 1.5, 0, 6.5},
        {"below, zero mode", flat_start, flat_start_y, 0.5, 1, 0},
        {"above, nearest end", flat_start, flat_start_y, 4, 0, 8},
        {"descending, repeated first, above", down_flat, down_flat_y, 3.5, 0, 8},
        {"descending, repeated first, below", down_flat, down_flat_y, 0, 1, 0},
        {"descending, repeated first, inside", down_flat, down_flat_y, 1.5, 0, 5.5},
        {"descending, repeated last", down_flat_end, down_flat_end_y, 1, 0, 5},
        {"all abscissae equal, on them", {2, 2, 2}, {1, 2, 3}, 2, 0, 3},
        {"all abscissae equal, beside them", {2, 2, 2}, {1, 2, 3}, 2.5, 1, 0},
    };
    for (const auto& tc : cases) {
        const double y = interpolate(tc);
        EXPECT_FALSE(std::isnan(y)) << tc.what;
        EXPECT_DOUBLE_EQ(y, tc.expected) << tc.what;
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(Interpolation, BadModeOutsideTheTableIsAnError)
{
    struct Outside { std::vector<double> xs; double x; int mode; };
    const Outside cases[] = {{{1, 2, 3}, 0, 2}, {{1, 2, 3}, 3.5, -1}, {{3, 2, 1}, 4, 2}, {{1, 1, 2}, 0.5, 2}};
    for (const auto& tc : cases) {
        clear_error();
        const std::vector<double> ys(tc.xs.size(), 1.0);
        double y = -42;
        interpolator_1D(tc.xs.data(), ys.data(), static_cast<int>(tc.xs.size()), tc.x, 0.0, tc.mode, y);
        EXPECT_EQ(y, -42) << "y is left unset";
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), bad_mode_message);
    }
    EXPECT_EQ(bad_mode_message.size(), 76u);
}

TEST_F(Interpolation, EmptyTableIsAnError)
{
    double y = -42;
    interpolator_1D(nullptr, nullptr, 0, 1.0, 0.0, 0, y);
    EXPECT_EQ(y, -42);
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -interpolator_1D-:  table has no points");
}

}  // namespace

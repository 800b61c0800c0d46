// What a cell that stands for several pixels shows: the value that stands
// out among theirs, whichever side it lies on, in any order of arrival.

#include "plot/stand_out_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace didevod::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The reference is asked for only once all values are in, so adding cannot depend on it.
double ValueOf(const std::vector<double>& values, double reference)
{
    StandOutValue value;
    for (const double v : values)
        value.Add(v);
    return value.Value(reference);
}

TEST(StandOutValue, ACellShowsTheValueThatLiesFarthestFromItsPixelsMean)
{
    // In the smooth rise the mean is 3.2, so 6, at 2.8 from it, wins over 1, at 2.2. Where values
    // lie equally far, as 1000 and 1 do from 500.5, the one farther from the reference is shown: 1
    // for 990, 1000 for 5. Three times 1e308 is beyond a double, so the mean, 5e307, cannot come
    // from a plain sum.
    const struct {
        const char* what;
        std::vector<double> values;
        double reference;  // the whole image's mean
        double shown;
    } cases[] = {
        {"one pixel", {4.5}, 0.0, 4.5},
        {"one hot ring among cold ones", {1, 1, 1, 1000, 1, 1, 1, 1}, 1.0, 1000},
        {"one cold ring in a hot band", {1000, 1000, 1, 1000, 1000}, 1000.0, 1},
        {"a hot one and a slightly cold one: the hot", {10, 10, 10, 9, 10, 40}, 10.0, 40},
        {"negative values", {-5, -5, -5, -500}, -5.0, -500},
        {"a smooth rise: one of its own values", {1, 2, 3, 4, 6}, 3.0, 6},
        {"half cold in a hot image: the cold", {1000, 1, 1000, 1}, 990.0, 1},
        {"half hot in a cold image: the hot", {1000, 1, 1000, 1}, 5.0, 1000},
        {"as far either way, the image's mean between: the greatest", {0, 5, 10}, 5.0, 10},
        {"as far either way, no mean of the image: the greatest", {0, 10}, kNaN, 10},
        {"all alike", {3, 3, 3}, 0.0, 3},
        {"values beyond a sum's range", {1e308, 1e308, 1e308, -1e308}, 0.0, -1e308},
        {"not a number is left out", {2, kNaN, 2, 9}, 2.0, 9},
        {"nor is an infinity", {2, kInfinity, 2, -kInfinity, 2}, 2.0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueOf(c.values, c.reference), c.shown) << c.what;
        // Neither a tie nor the rounding of the mean may let the first value to arrive win.
        std::vector<double> reversed(c.values.rbegin(), c.values.rend());
        EXPECT_EQ(ValueOf(reversed, c.reference), c.shown) << c.what << ", in the other order";
    }
}

TEST(StandOutValue, ACellOfNoFiniteValueShowsNaN)
{
    EXPECT_TRUE(std::isnan(ValueOf({}, 0.0)));
    // Values left out count as never added, so these two give what no value gives. The check is
    // isnan because NaN equals nothing, not even itself.
    EXPECT_TRUE(std::isnan(ValueOf({kNaN, kInfinity}, 0.0)));
    StandOutValue none;
    EXPECT_TRUE(std::isnan(none.Mean()));
}

}  // namespace
}  // namespace didevod::test

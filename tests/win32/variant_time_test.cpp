/*
 * Converts between calendar times and DATE values, using one table in both directions. A DATE
 * counts days from 30 December 1899, with the time of day as its fraction. The table runs from the
 * first to the last day accepted, and further tests cover rounding at midnight and the input that
 * both directions refuse.
 */
#include "tests/win32/com_test_support.h"

#include "win32/variant_time.h"

#include <limits>

namespace didevod::test {
namespace {

// One moment in both forms. For -1.25 the whole part -1 is 29 December and the fraction 0.25 is
// 06:00 on that day, not a quarter day further back.
struct DateCase {
    SYSTEMTIME time;
    DATE date;
};

// wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds
const DateCase dateCases[] = {
    {{1899, 12, 6, 30, 0, 0, 0, 0}, 0.0},
    {{1899, 12, 6, 30, 12, 0, 0, 0}, 0.5},
    {{1899, 12, 5, 29, 6, 0, 0, 0}, -1.25},  // before day 0 the fraction is still the time of day
    {{1900, 1, 1, 1, 0, 0, 0, 0}, 2.0},
    {{2024, 2, 4, 29, 13, 45, 30, 250}, 45351.0 + 49530.25 / 86400.0},
    {{100, 1, 5, 1, 0, 0, 0, 0}, -657434.0},
    {{9999, 12, 5, 31, 23, 59, 59, 999}, 2958465.0 + 86399.999 / 86400.0},
};

TEST(VariantTimeTest, SystemTimesGiveDaysSinceTheEndOf1899)
{
    for (const DateCase& entry : dateCases) {
        DATE date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&entry.time, &date)) << entry.date;
        EXPECT_NEAR(date, entry.date, 1e-9) << entry.date;
    }
}

TEST(VariantTimeTest, DatesGiveBackTheSystemTimeToTheMillisecond)
{
    for (const DateCase& entry : dateCases) {
        SYSTEMTIME time{};
        ASSERT_TRUE(VariantTimeToSystemTime(entry.date, &time)) << entry.date;
        EXPECT_EQ(time.wYear, entry.time.wYear);
        EXPECT_EQ(time.wMonth, entry.time.wMonth);
        EXPECT_EQ(time.wDay, entry.time.wDay);
        // Only the DATE goes in, so the weekday has to be computed from the day number.
        EXPECT_EQ(time.wDayOfWeek, entry.time.wDayOfWeek);
        EXPECT_EQ(time.wHour, entry.time.wHour);
        EXPECT_EQ(time.wMinute, entry.time.wMinute);
        EXPECT_EQ(time.wSecond, entry.time.wSecond);
        EXPECT_EQ(time.wMilliseconds, entry.time.wMilliseconds) << entry.date;
    }
}

TEST(VariantTimeTest, AFractionRoundingToMidnightStartsTheNextDay)
{
    SYSTEMTIME time{};
    // This is about 9 microseconds before day 1. Rounded to milliseconds the time becomes 24:00,
    // so the result has to carry over to 31 December at 00:00, with no hour 24.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 1e-10, &time));
    EXPECT_EQ(time.wDay, 31);
    EXPECT_EQ(time.wMonth, 12);
    EXPECT_EQ(time.wHour, 0);
    EXPECT_EQ(time.wMilliseconds, 0);
}

TEST(VariantTimeTest, RefusesWhatNoCalendarDayIs)
{
    const SYSTEMTIME refusedTimes[] = {
        {2023, 2, 0, 29, 0, 0, 0, 0},   // not a leap year
        {2024, 13, 0, 1, 0, 0, 0, 0},   // month
        {2024, 1, 0, 1, 24, 0, 0, 0},   // hour
        {2024, 1, 0, 1, 0, 60, 0, 0},   // minute
        {2024, 1, 0, 1, 0, 0, 0, 1000}, // milliseconds
        {99, 1, 0, 1, 0, 0, 0, 0},      // before year 100
    };
    for (const SYSTEMTIME& time : refusedTimes) {
        DATE date = 0;
        EXPECT_FALSE(SystemTimeToVariantTime(&time, &date)) << time.wYear << "-" << time.wMonth;
    }
    SYSTEMTIME time{};
    // The first two dates lie one day outside the range at either end. NaN compares false with
    // both limits, so a check written as below the lowest or above the highest would let it
    // through.
    for (DATE date : {-657435.0, 2958466.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(VariantTimeToSystemTime(date, &time)) << date;
}

}  // namespace
}  // namespace didevod::test

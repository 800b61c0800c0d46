/*
 * Checks the slot timers and their printed report against a clock that moves only when a test sets
 * it. A test sets a count, calls start_stop_timer with flag 0 to start or 1 to stop, then reads
 * ticks and calls directly or captures the report. The tests share one injected reading, so the
 * fixture resets it and the timers before each of them.
 */
#include "engine/runtime/timers.h"
#include "engine/state/fortran_units.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A clock the test moves by hand.
timer_clock_reading injected{0, 1000, 2147483647};

timer_clock_reading InjectedClock()
{
    return injected;
}

class Timers : public testing::Test {
protected:
    void SetUp() override
    {
        injected = {1000, 1000, 2147483647};
        set_timer_clock(&InjectedClock);
        // Runs after the clock is installed, because the report's total time counts from the
        // reading taken here.
        init_timers();
    }
    void TearDown() override { set_timer_clock(nullptr); }

    static void At(std::int32_t count) { injected.count = count; }

    static std::vector<std::string> Report()
    {
        std::string captured;
        didevod::fortran::capture_standard_output(&captured);
        write_timing_report();
        didevod::fortran::capture_standard_output(nullptr);
        std::vector<std::string> lines;
        std::istringstream in(captured);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(Timers, ElapsedTicksFollowStartsStopsAndWraps)
{
    // When the stop count lies below the start count, the maximum is added: 100 - 9900 + 10000 =
    // 200 ticks.
    const struct {
        const char* name;
        std::int32_t maximum;
        std::vector<std::pair<std::int32_t, std::int32_t>> events;  // (count, stop flag)
        std::int32_t ticks;
        double calls;
    } cases[] = {
        {"one pair", 2147483647, {{1000, 0}, {1500, 1}}, 500, 1.0},
        {"two pairs add up", 2147483647, {{0, 0}, {10, 1}, {100, 0}, {130, 1}}, 40, 2.0},
        {"clock wraps between start and stop", 10000, {{9900, 0}, {100, 1}}, 200, 1.0},
        {"second start overwrites the first", 2147483647, {{0, 0}, {300, 0}, {400, 1}}, 100, 1.0},
        {"started but never stopped", 2147483647, {{0, 0}, {300, 0}}, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        injected.maximum = c.maximum;
        // The cases share slot 30, so its ticks and calls must be cleared first.
        init_timers();
        for (const auto& [count, stop] : c.events) {
            At(count);
            start_stop_timer(30, stop);
        }
        EXPECT_EQ(timer_ticks(30), c.ticks);
        EXPECT_EQ(timer_calls(30), c.calls);
    }
}

TEST_F(Timers, ReportListsOnlySlotsThatCompletedAPair)
{
    At(1200);
    start_stop_timer(timer_slot_nonlocal_dca_populations, 0);
    At(1700);
    start_stop_timer(timer_slot_nonlocal_dca_populations, 1);
    start_stop_timer(timer_slot_heatcool_rates, 0);  // never stopped
    At(3500);
    const auto lines = Report();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "************ TIMING STATISTICS ****************");
    // Total is (3500 - 1000) / 1000 ticks per second = 2.5 s; the slot has (1700 - 1200) / 1000 =
    // 0.5 s.
    EXPECT_EQ(lines[1], "Total execution time :   2.5000E+00 sec");
    EXPECT_EQ(lines[2], "Total time :  5.0000E-01 sec in   1.00E+00 calls of subroutine <calc_nonlocal_dca_populations>");
    EXPECT_EQ(lines[3], std::string(47, '*'));
}

TEST_F(Timers, InitialisationClearsTheStepAndNamesTheSlots)
{
    start_stop_timer(5, 0);
    At(2000);
    start_stop_timer(5, 1);
    init_timers();
    EXPECT_EQ(timer_ticks(5), 0);
    EXPECT_EQ(timer_calls(5), 0.0);
    // The blank included in the comparison shows that the name ends there.
    EXPECT_EQ(timer_name(57).substr(0, 10), "meshhv_lm ");
    EXPECT_EQ(timer_name(71).substr(0, 32), "scrt_2dpi_setup_ray_intsections ");
    EXPECT_EQ(timer_name(72), std::string(100, ' '));
    // With no completed pair, only the title, the total and the closing rule remain.
    EXPECT_EQ(Report().size(), 3u);
}

}  // namespace

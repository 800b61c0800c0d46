#pragma once
// Wall-clock timers of the engine's expensive routines: 100 slots, 71 of
// them named after the routine that passes its slot number. Each step calls
// init_timers, the routines bracket their work with start_stop_timer(slot, 0)
// and start_stop_timer(slot, 1), and the end of a step writes the summary to
// the main output unit with write_timing_report. Timing is always on.

#include <cstdint>
#include <string_view>

inline constexpr int timer_slot_count = 100;

// Frequently used slots.
inline constexpr std::int32_t timer_slot_nonlocal_dca_populations = 21;
inline constexpr std::int32_t timer_slot_meshhv_lm = 57;
inline constexpr std::int32_t timer_slot_heatcool_rates = 62;

void init_timers();
// stop == 0 starts the slot; any other value stops it and adds the elapsed
// ticks (a clock that wrapped in between adds its maximum count).
void start_stop_timer(std::int32_t slot, std::int32_t stop);
void write_timing_report();

// Accumulated state of a slot (1..100), for the report and for tests.
std::int32_t timer_ticks(std::int32_t slot);
double timer_calls(std::int32_t slot);
std::string_view timer_name(std::int32_t slot);  // blank-padded to 100 characters

// The clock as three 32-bit values: count, counts per second, and the
// maximum count after which it wraps to 0. Tests install their own clock;
// nullptr restores the system clock.
struct timer_clock_reading {
    std::int32_t count;
    std::int32_t rate;
    std::int32_t maximum;
};
using timer_clock = timer_clock_reading (*)();
void set_timer_clock(timer_clock clock);

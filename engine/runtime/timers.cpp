/*
 * Adds up clock ticks and call counts per slot in one static table and prints the slots that were
 * used. init_timers() clears the totals and takes the reading from which the total execution time
 * is measured, so it has to run before the timed work and the report. A start stores the clock
 * count of its slot, and the matching stop adds the difference to the slot's total. Readings come
 * from the installed clock if there is one, otherwise from the steady clock.
 */
#include "engine/runtime/timers.h"

#include "engine/runtime/output_files.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_threads.h"
#include "engine/state/fortran_io.h"

#include <array>
#include <chrono>
#include <limits>
#include <string>

namespace fortran = didevod::fortran;

namespace {

constexpr std::size_t timer_name_length = 100;

// The position gives the slot: entry 20 is slot 21, calc_nonlocal_dca_populations, as
// timer_slot_nonlocal_dca_populations expects. A name inserted in the middle would shift the slots
// after it away from the numbers their routines pass.
constexpr std::array<std::string_view, 71> routine_names = {
    "initialize_simulation", "calc_zone_opacities", "calc_zone_opacities unballanced",
    "calc_zone_opacities mpi_reduce", "calc_zone_opacities initial broadcast", "update_rad_rate_freq_integrals",
    "calc_rad_rates_nonlocal", "calc_rad_rates_nonlocal frequency loop", "get_transition_index_level",
    "set_transition_index_level", "get_transition_index", "set_transition_index", "read_atomic_data_file",
    "read_zozevu_energy_lev_data", "read_atomic_data_file_main", "read_photoiz_xsec_data", "read_col_xsec_data",
    "collapse_levels", "collapse_transitions", "update_one_hydro_cycle", "calc_nonlocal_dca_populations",
    "compute_nonlocal_dca_populs", "get_populations_nonlocal", "solve_tdep_rate_eqns", "solve_ode_eq_for_pops",
    "set_rate_coefs", "load_nonlocal_rad_rates", "set_rate_eqn_matrix_coefs", "opacs_bb", "opacs_bb_impl",
    "sfcons", "voigt", "opacs", "opacs_bb_one_trans", "opacs_bb_2", "opacs_bb_impl_2", "opacs_bf",
    "read_impl_trans", "read_rate_coeff", "calc_eos_values", "calc_eos_values_isolated_atom",
    "calc_eos_values_qeos", "energy_pressure_values", "calc_eos_opacs_props_kolm", "shortc_ang_averaged_2d",
    "shortc_ang_averaged_2d_A", "shortc_ang_averaged_2d_B", "calc_pixsec", "linwid", "linwid_impl",
    "calc_rate_coeffs_for_level", "opacmg", "lookup_opacities", "coll_ioniz_rate_coef_nonmax",
    "coll_exc_rate_coef_nonmax", "coll_strength", "meshhv_lm", "scrt_2drz_ang_averaged", "dlsode",
    "solve_popul_odes", "scrt_2dxy_ang_averaged", "calc_heatcool_rates", "scrt_2drz_set_rt_angle_grid",
    "scrt_2drz_setup_ray_intsections", "GetIntersectionOfLineWithGrid", "scrt_2dxy_set_rt_angle_grid",
    "scrt_2dxy_setup_ray_intsections", "scrt_2dpi_set_rt_angle_grid", "scrt_2dpi_ang_averaged",
    "scrt_2dpi_get_max_num_rt_cells", "scrt_2dpi_setup_ray_intsections",
};

struct timer_module {
    std::array<std::string, timer_slot_count + 1> name;  // 1-based; entry 0 unused
    // Whole ticks in 32 bits: at 1000 ticks a second, one slot can hold about 24.8 days.
    std::array<std::int32_t, timer_slot_count + 1> ticks{};
    std::array<double, timer_slot_count + 1> calls{};
    std::array<std::int32_t, timer_slot_count + 1> start_count{};
    std::array<std::int32_t, timer_slot_count + 1> stop_count{};
    timer_clock_reading step_clock{};
    timer_clock_reading report_clock{};
    timer_clock_reading last_start_clock{};
    timer_clock_reading last_stop_clock{};
};

timer_module& timers()
{
    static timer_module module;
    return module;
}

timer_clock installed_clock = nullptr;

timer_clock_reading system_timer_clock()
{
    constexpr std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // The remainder keeps the count in 0 to maximum - 1, so it repeats after exactly maximum
    // ticks, the amount elapsed_ticks() adds back after a wrap.
    return {static_cast<std::int32_t>(milliseconds.count() % maximum), 1000, maximum};
}

timer_clock_reading read_clock()
{
    return installed_clock != nullptr ? installed_clock() : system_timer_clock();
}

// Ticks from `from` to `to` on a clock that wraps after `maximum`.
std::int32_t elapsed_ticks(std::int32_t from, std::int32_t to, std::int32_t maximum)
{
    // Taken in 64 bits so that neither step overflows. With maximum 2147483647, from 2147483640 to
    // 5 gives -2147483635, and adding the maximum gives 12 ticks. Only a single wrap can be
    // recovered; an interval longer than a full cycle comes out short.
    const std::int64_t elapsed = static_cast<std::int64_t>(to) - from;
    return static_cast<std::int32_t>(elapsed < 0 ? elapsed + maximum : elapsed);
}

std::size_t index_of(std::int32_t slot)
{
    // A negative slot becomes a huge index, which the at() calls of the accessors reject with
    // std::out_of_range; slot 0 reaches the unused entry.
    return static_cast<std::size_t>(slot);
}

}  // namespace

void init_timers()
{
    timer_module& module = timers();
    for (std::size_t slot = 1; slot <= timer_slot_count; ++slot) {
        // Slots 72 to 100 have no routine and get an empty name, which the padding turns into 100
        // blanks.
        module.name[slot] = slot <= routine_names.size() ? routine_names[slot - 1] : std::string_view();
        module.name[slot].resize(timer_name_length, ' ');
    }
    module.ticks.fill(0);
    module.calls.fill(0.0);
    module.report_clock = {};
    // Read last, so that filling the table is not counted in the total execution time.
    module.step_clock = read_clock();
}

void start_stop_timer(std::int32_t slot, std::int32_t stop)
{
    // A loop's workers leave the timers to the coordinating thread, which
    // times the loop as a whole.
    if (slot < 1 || slot > timer_slot_count || on_loop_worker())
        return;
    timer_module& module = timers();
    const std::size_t i = index_of(slot);
    const timer_clock_reading now = read_clock();
    if (stop == 0) {
        // One start is held per slot: starting a running slot again discards the earlier start.
        // Different slots may nest, and the outer one then includes the time of the inner one.
        module.start_count[i] = now.count;
        module.last_start_clock = now;
        return;
    }
    module.last_stop_clock = now;
    const std::int32_t elapsed = elapsed_ticks(module.start_count[i], now.count, now.maximum);
    // Holds the length of the latest interval, not a clock reading as start_count does.
    module.stop_count[i] = elapsed;
    module.ticks[i] += elapsed;
    module.calls[i] += 1.0;
}

void write_timing_report()
{
    timer_module& module = timers();
    module.report_clock = read_clock();
    const float rate = static_cast<float>(module.report_clock.rate);
    const std::int32_t total =
        elapsed_ticks(module.step_clock.count, module.report_clock.count, module.report_clock.maximum);

    static const fortran::Format total_line("('Total execution time : ',1PE12.4,' sec')");
    static const fortran::Format slot_line("('Total time :',1PE12.4,' sec in ',1PE10.2,' calls of subroutine <',A,'>')");
    fortran::write_line(main_output_unit, "************ TIMING STATISTICS ****************");
    fortran::write_formatted(main_output_unit, total_line, {static_cast<float>(total) / rate});
    // Calls grow in steps of 1.0, so this threshold leaves out just the slots that were never
    // stopped since init_timers().
    const double least_calls = static_cast<double>(0.1f);
    for (std::int32_t slot = 1; slot <= timer_slot_count; ++slot) {
        const std::size_t i = index_of(slot);
        if (module.calls[i] <= least_calls)
            continue;
        // Ticks divided by the clock rate give seconds: 1500 ticks at rate 1000 print as
        // 1.5000E+00. The name loses its padding so that the closing bracket follows it directly.
        fortran::write_formatted(main_output_unit, slot_line,
                                 {static_cast<float>(module.ticks[i]) / rate, module.calls[i],
                                  without_trailing_blanks(timer_name(slot))});
    }
    fortran::write_line(main_output_unit, "***********************************************");
}

std::int32_t timer_ticks(std::int32_t slot)
{
    return timers().ticks.at(index_of(slot));
}

double timer_calls(std::int32_t slot)
{
    return timers().calls.at(index_of(slot));
}

std::string_view timer_name(std::int32_t slot)
{
    // The view points into the table, whose names init_timers() writes again; copy the text to
    // keep it beyond that.
    return timers().name.at(index_of(slot));
}

void set_timer_clock(timer_clock clock)
{
    // Change the clock before init_timers() and not while a slot is running, since intervals
    // subtract stored counts from new ones and two clocks share no origin.
    installed_clock = clock;
}

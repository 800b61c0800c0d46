/*
 * Checks that the run follows populations in time, then allocates and fills the shared run state
 * with a time zero and a logarithmic series. The interval count is stored before the checks, so it
 * is already set when an error returns early.
 */
#include "engine/kinetics/ionisation_time_grid.h"

#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t ionisation_grid_intervals = 151;

}  // namespace

void setup_tdep_ioniz_time_grid(bool scaled, double density)
{
    run_state().num_tdep_pop_times = ionisation_grid_intervals;
    const std::int32_t method = run_switches().popul_soln_method;
    if (method != 2) {
        std::string message;
        static const fortran::Format bad_method("(A,I8,A)");
        fortran::write_formatted(message, bad_method, {" Bad value for <popul_soln_method>:  ", method,
                                                       "   [Exception thrown in -setup_tdep_ioniz_time_grid-]"});
        raise_engine_error(engine_error_code_phase, message);
        return;
    }
    // One element more than the count, because element 1 holds time 0 and the 151 logarithmic
    // times follow in 2..152.
    if (!run_state().tdep_pop_simulation_time.allocate("tdep_pop_simulation_time",
                                                       run_state().num_tdep_pop_times + 1)) {
        report_alloc_error("setup_tdep_ioniz_time_grid", "tdep_pop_simulation_time", run_state().num_tdep_pop_times, 0,
                           0, 0, 0);
        return;
    }
    // The limits are single-precision constants, as the grid always had.
    double tmin = static_cast<double>(1.0e-14f);
    double tmax = static_cast<double>(0.1f);
    if (scaled && density > 0.0) {
        // The cap at 0.1 affects the lower limit only: density 10 gives 1e-13 to 0.01, while a
        // density of 0.1 or less stretches both limits by the same factor.
        tmin = static_cast<double>(1.0e-14f) / std::min(density, 0.1);
        tmax = static_cast<double>(0.1f) / density;
    }
    // 151 points span 150 steps; unscaled, ln(1e13) / 150 is about 0.2, so each time is about 1.22
    // times the one before.
    const double step =
        std::log(tmax / tmin) / static_cast<double>(static_cast<float>(run_state().num_tdep_pop_times - 1));
    run_state().tdep_pop_simulation_time(1) = 0.0;
    double log_time = std::log(tmin);
    for (std::int32_t i = 2; i <= run_state().num_tdep_pop_times + 1; ++i) {
        run_state().tdep_pop_simulation_time(i) = std::exp(log_time);
        log_time += step;
    }
}

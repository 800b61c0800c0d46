/*
 * Carries one zone's gases, one after another, across a single time interval, with the engine's
 * error state steering the path: a step runs only while those before it left no error. The gases
 * use the rate matrix in turn, so build_gas_matrix and solve_ode_eq_for_pops must stay paired for
 * the same gas. The release and the timer stop stand after the loop, outside those checks, so an
 * error reaches them too.
 */
#include "engine/kinetics/tdep_zone_interval.h"

#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/tdep_nonlocal_rates.h"
#include "engine/kinetics/tdep_populations.h"
#include "engine/runtime/step_checks.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

#include <algorithm>

namespace {

constexpr std::int32_t timer_slot_solve_tdep_rate_eqns = 24;

// Scratch for the stage sums, one per thread, so that zones advanced on several threads do not
// overwrite each other's.
engine_array<double, 2>& ion_stage_sums() {
    thread_local engine_array<double, 2> sums{"ion_stage_populs"};
    return sums;
}

// Level numbers are 1-based with both ends included: first 5 and last 8 copy offsets 4 to 7.
void copy_gas(std::int32_t gas, const double* y_t0, double* y_t1) {
    module_atomic& atomic = atomic_module();
    const std::int32_t first = atomic.lkmin(gas), last = atomic.lkmax(gas);
    std::copy(y_t0 + (first - 1), y_t0 + last, y_t1 + (first - 1));
}

}  // namespace

void advance_zone_populations(tdep_rate_services& rates, std::int32_t zone, double t0, double t1, double te,
                              double ti, double n_dca, const double* fractions, double ne_other, const double* y_t0,
                              double* y_t1, double& ne) {
    start_stop_timer(timer_slot_solve_tdep_rate_eqns, 0);
    sum_ion_stage_populs(y_t0, te, n_dca, ne_other, fractions, ion_stage_sums(), ne);
    if (!last_call_failed()) rates.prepare_zone(zone, y_t0, te, ti, n_dca, ne);
    const double dt = t1 - t0;
    const std::int32_t gases = atomic_module().num_atomic_species;
    for (std::int32_t gas = 1; gas <= gases && !last_call_failed(); ++gas) {
        // The negated comparison sends a NaN fraction to the copy as well.
        if (!(fractions[gas - 1] >= smallest_modelled_gas_fraction)) {
            copy_gas(gas, y_t0, y_t1);
            continue;
        }
        load_nonlocal_rad_rates(zone, gas);
        if (!last_call_failed()) rates.build_gas_matrix(zone, gas, y_t0, ne, te, n_dca, fractions);
        if (last_call_failed()) break;
        if (dt > 0.0) {
            solve_ode_eq_for_pops(zone, gas, y_t0, t0, dt, y_t1);
        } else {
            copy_gas(gas, y_t0, y_t1);
        }
    }
    // Skipped after an error, when y_t1 may lack some gases.
    if (!last_call_failed()) sum_ion_stage_populs(y_t1, te, n_dca, ne_other, fractions, ion_stage_sums(), ne);
    rates.release_zone();
    start_stop_timer(timer_slot_solve_tdep_rate_eqns, 1);
}

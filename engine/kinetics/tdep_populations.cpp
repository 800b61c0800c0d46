/*
 * Advances one gas's level populations over a time interval and stores them normalised. The level
 * window is cut out of y0 into a per-thread workspace, integrated by dlsode, and written back over
 * the gas's full range by store_normalised. The relaxation integrator starts from the same saved
 * populations, either to replace a failed stiff result or to be compared with a successful one.
 * The rate matrix must already be set through set_tdep_rate_matrix, since both integrators read it
 * from there.
 */
#include "engine/kinetics/tdep_populations.h"

#include "engine/kinetics/stiff_integrator.h"
#include "engine/kinetics/tdep_rate_system.h"
#include "engine/kinetics/tdep_relaxation_integrator.h"
#include "engine/kinetics/tdep_solution_check.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/one_based.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

namespace fio = didevod::fortran;

constexpr std::int32_t timer_slot_solve_ode_eq_for_pops = 25;
constexpr std::int32_t timer_slot_dlsode = 59;

constexpr double relative_tolerance = 1.0e-7;
// Equals the relative part of the tolerance at a population of 1e-9 (1e-7 * 1e-9 = 1e-16). Below
// that the absolute part dominates, so tiny levels do not force tiny steps.
constexpr double absolute_tolerance = 1.0e-16;
constexpr std::int32_t max_stiff_steps = 1000;
constexpr std::int32_t max_step_warnings = 1;
constexpr double first_conserved_population = 0.1;

// Work arrays of the integrations, sized for the largest gas met so far and
// reused for every gas, zone and interval.
struct gas_integration_workspace {
    std::vector<double> y;          // stiff integrator's state, then the result
    std::vector<double> start;      // the window's populations at t0, local numbering
    std::vector<double> cross_check;
    std::vector<double> atol;
    std::vector<double> rwork;
    std::vector<std::int32_t> iwork;

    // assign resets the values but keeps the capacity, so nothing leaks from the previous gas and
    // storage is reallocated just for a larger one. The two step settings must follow the zeroing
    // of iwork, because dlsode takes 0 as a request for its defaults. start is not sized here; the
    // caller fills it.
    void size_for(int n) {
        y.assign(n, 0.0);
        cross_check.assign(n, 0.0);
        atol.assign(n, absolute_tolerance);
        rwork.assign(lsode_real_work_length(n), 0.0);
        iwork.assign(lsode_integer_work_length(n), 0);
        iwork[6 - 1] = max_stiff_steps;    // IWORK(6)
        iwork[7 - 1] = max_step_warnings;  // IWORK(7)
    }
};

gas_integration_workspace& workspace() {
    // One workspace per thread lets the workers of a parallel zone loop integrate without sharing
    // arrays.
    thread_local gas_integration_workspace w;
    return w;
}

// The first local level whose start population exceeds 0.1, else 1.
std::int32_t first_large_level(const std::vector<double>& start) {
    for (std::size_t j = 0; j < start.size(); ++j) {
        // Takes the first level above the threshold, not the largest: {0.05, 0.3, 0.65} gives 2.
        // The + 1 turns the index into the 1-based local number that the rate system uses.
        if (start[j] > first_conserved_population) return static_cast<std::int32_t>(j) + 1;
    }
    return 1;
}

std::int32_t integrate_stiffly(int n, double t0, double dt, gas_integration_workspace& w) {
    // dlsode overwrites y, so it works on a copy. w.start has to survive for the relaxation
    // integrator.
    std::copy(w.start.begin(), w.start.end(), w.y.begin());
    double t = t0;
    const double tout = t0 + dt;
    // itol = 2 goes with the scalar rtol and the atol array passed below. iopt = 1 makes dlsode
    // read the step settings in iwork; the optional inputs in rwork stay 0 and so take their
    // defaults.
    const std::int32_t neq = n, itol = 2, itask = 1, iopt = 1, mf = lsode_method_stiff_full_jacobian;
    const auto lrw = static_cast<std::int32_t>(w.rwork.size());
    const auto liw = static_cast<std::int32_t>(w.iwork.size());
    std::int32_t istate = 1;
    // Messages are switched off because the outcome is read from istate, and a failure leads to
    // the other integrator.
    xsetf(0);
    start_stop_timer(timer_slot_dlsode, 0);
    dlsode(popul_ode_rhs, neq, w.y.data(), t, tout, itol, &relative_tolerance, w.atol.data(), itask, istate, iopt,
           w.rwork.data(), lrw, w.iwork.data(), liw, popul_ode_jacobian, mf);
    start_stop_timer(timer_slot_dlsode, 1);
    return istate;
}

void log_nothing_done(std::int32_t zone, std::int32_t gas, double t0) {
    static const fio::Format text("(A)");
    static const fio::Format state_line("(A,I4,4X,A,I4,4X,A,I4,4X,A,ES11.4)");
    fio::write_formatted(6, text, {"Nothing occurred in LSODE cylce:  istate = 1"});
    fio::write_formatted(6, state_line,
                         {"  mzon =", zone, "igas =", gas, "istate =", std::int32_t{lsode_nothing_done},
                          "sim_time_begin =", t0});
}

// y1 over the gas's whole range: the window's values, 0 elsewhere, limited
// to [1e-99, 1] and normalised to a sum of 1.
void store_normalised(std::int32_t gas, const std::vector<double>& y, double* y1) {
    module_atomic& atomic = atomic_module();
    const std::int32_t first = atomic.lkmin(gas), last = atomic.lkmax(gas);
    const std::int32_t window_first = atomic.lminzn(gas), window_last = atomic.lmaxzn(gas);
    const one_based<double> Y1(y1);
    double sum = 0.0;
    for (std::int32_t k = first; k <= last; ++k) {
        // y is numbered from the window's first level: with window_first = 4, level 6 reads y[2].
        const double raw = (k >= window_first && k <= window_last) ? y[k - window_first] : 0.0;
        // The lower limit also keeps the sum above zero for the division below. Limiting comes
        // before normalising, so two raw values of 0.6 end as 0.5 each, and a floored value can
        // end slightly below the floor when the sum exceeds 1.
        Y1(k) = std::max(std::min(raw, 1.0), smallest_population);
        sum += Y1(k);
    }
    for (std::int32_t k = first; k <= last; ++k) Y1(k) /= sum;
}

}  // namespace

void solve_ode_eq_for_pops(const std::int32_t& zone, const std::int32_t& gas, const double* y0, const double& t0,
                           const double& dt, double* y1) {
    start_stop_timer(timer_slot_solve_ode_eq_for_pops, 0);
    module_atomic& atomic = atomic_module();
    // n has to cover lminzn..lmaxzn, because store_normalised indexes the result by that window.
    const int n = atomic.nlevzn(gas);
    if (n <= 1) {
        raise_engine_error(engine_error_code_exception, "nlev < 1 in -solve_ode_eq_for_pops-");
        start_stop_timer(timer_slot_solve_ode_eq_for_pops, 1);
        return;
    }
    assert(n <= active_num_levels());
    gas_integration_workspace& w = workspace();
    w.size_for(n);
    // y0 points at level 1, hence the - 1: a window starting at level 4 begins at y0 + 3.
    const double* window = y0 + (atomic.lminzn(gas) - 1);
    w.start.assign(window, window + n);
    // Must be set before the integration, since both dlsode callbacks read it to choose the
    // equation they replace.
    tdep_conserved_level = first_large_level(w.start);

    const std::int32_t istate = integrate_stiffly(n, t0, dt, w);
    const bool stiff_failed = istate != lsode_success && istate != lsode_nothing_done;
    // The cross-check needs an interval the own integrator can take: a
    // stiff call that did nothing (t0 + dt = t0) has nothing to check.
    const bool cross_check = istate == lsode_success && run_switches().tdep_populations;
    if (stiff_failed || cross_check) {
        solve_popul_odes(n, t0, dt, w.start.data(), w.cross_check.data());
        // On this return y1 is left unwritten, so the caller has to look at the error flag before
        // using it.
        if (engine_error_state.error_flag) {
            start_stop_timer(timer_slot_solve_ode_eq_for_pops, 1);
            return;
        }
        if (stiff_failed) {
            // Discards the partly advanced state that the failed stiff call left in y.
            w.y = w.cross_check;
        } else {
            // The comparison can do no more than warn; the stiff result in w.y is still what gets
            // stored.
            check_tdep_popul_solution(t0, n, w.y.data(), w.cross_check.data());
        }
    }
    if (istate == lsode_nothing_done) log_nothing_done(zone, gas, t0);
    // When dlsode did nothing, w.y still holds the start populations, so y1 becomes their limited
    // and normalised copy.
    store_normalised(gas, w.y, y1);
    start_stop_timer(timer_slot_solve_ode_eq_for_pops, 1);
}

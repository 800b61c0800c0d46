/*
 * Finds the steady-state level populations and the electron density of one zone. Starting from LTE
 * populations, each pass builds and solves the rate matrix gas by gas at a common electron
 * density, then recomputes that density and measures how far the populations moved. Extrapolation
 * speeds up slow cases, and a zone still unconverged at the last pass ends in LTE or an engine
 * error. Matrix and solver work arrays are per thread and reused, so a gas must be solved before
 * the next gas's matrix is built. Failures travel through the engine error state, which callers
 * test after each step.
 */
#include "engine/kinetics/steady_state_populations.h"

#include "engine/kinetics/escape_factors.h"
#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/lte_populations.h"
#include "engine/kinetics/ng_acceleration.h"
#include "engine/kinetics/rate_coefficients.h"
#include "engine/kinetics/rate_matrix.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/lapack_routines.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_rate_coefs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fio = didevod::fortran;

constexpr double smallest_modelled_fraction = 1.0e-20;
constexpr double smallest_counted_fraction = 1.1e-10;
constexpr double smallest_population = 1.0e-99;
constexpr double smallest_previous_population = 1.0e-24;
constexpr std::int32_t last_iteration = 51;
// With a period of 4 the extrapolation runs at iterations 20, 24, 28 and so on up to 48. Order 2
// works on the newest iterate and three older ones, hence the history depth of 4.
constexpr std::int32_t first_ng_iteration = 20;
constexpr std::int32_t ng_period = 4;
constexpr std::int32_t ng_order = 2;
constexpr std::int32_t history_depth = 4;
constexpr double smallest_rcond = 1.0e-14;
// Lies far above any matrix order met here, so it cannot be mistaken for a DGESVX info value that
// names a singular pivot.
constexpr std::int32_t ill_conditioned = 999999;
constexpr std::int32_t attempts = 5;
// Indexed by attempt: a level whose solved population reaches the threshold is frozen, and the
// next attempt solves for the smaller ones left. The values must fall from one attempt to the next
// for retries to reach smaller populations.
constexpr double fix_thresholds[attempts] = {1.0e-4, 1.0e-8, 1.0e-12, 1.0e-16, 1.0e-20};

// Work arrays of the dense solve, grown to the largest window met and
// reused for every gas, zone, iteration and attempt; one per thread.
struct lapack_workspace {
    // Per gas: the window's solution and its fixed-level flags.
    std::vector<double> solution;
    // A plain array because the solver passes the flags as bool*, which std::vector<bool> cannot
    // provide.
    std::unique_ptr<bool[]> fixed;
    std::size_t fixed_size = 0;
    // Per attempt: the free levels and the arrays of DGESVX.
    std::vector<std::int32_t> free_levels;
    std::vector<double> a, af, r, c, b, x, work;
    std::vector<int> ipiv, iwork;

    void size_for(std::size_t m)
    {
        // The leading dimension follows the current m, not the largest one met, so old contents
        // have no meaning after a change of m. build_free_system must write the whole m x m block
        // before each solve.
        const std::size_t ld = m + 1;
        if (a.size() < ld * ld) {
            a.resize(ld * ld);
            af.resize(ld * ld);
        }
        for (auto* v : {&r, &c, &b, &x}) v->resize(std::max(v->size(), ld));
        // DGESVX requires 4 * order doubles here and order integers in iwork.
        work.resize(std::max(work.size(), 4 * ld));
        ipiv.resize(std::max(ipiv.size(), ld));
        iwork.resize(std::max(iwork.size(), ld));
    }
    void size_for_gas(std::size_t n)
    {
        // Zeroing matters for isolated levels: they are never solved for, so this 0 is their
        // result and also their contribution to the other levels' right-hand sides.
        solution.assign(n, 0.0);
        if (fixed_size < n) {
            fixed = std::make_unique<bool[]>(n);
            fixed_size = n;
        }
        std::fill(fixed.get(), fixed.get() + n, false);
    }
    std::size_t bytes() const
    {
        return fixed_size * sizeof(bool) + (solution.capacity() + a.capacity() + af.capacity() + r.capacity() + c.capacity() + b.capacity() + x.capacity() +
                work.capacity()) * sizeof(double) +
               (ipiv.capacity() + iwork.capacity() + free_levels.capacity()) * sizeof(int);
    }
};

lapack_workspace& workspace()
{
    thread_local lapack_workspace w;
    return w;
}

// Builds the m x m system of the free levels (leading dimension m + 1).
void build_free_system(std::int32_t attempt, std::int32_t n, const double* x, const bool* fixed,
                       lapack_workspace& w, std::size_t m)
{
    const one_based_table<double> q = req_coef();
    const std::size_t ld = m + 1;
    for (std::size_t row = 0; row < m; ++row) {
        const std::int32_t i = w.free_levels[row];
        for (std::size_t col = 0; col < m; ++col) w.a[row + col * ld] = q(i, w.free_levels[col]);
        double rhs = q(i, n + 1);
        // Inflow from a fixed level is a known number and moves to the right-hand side. With three
        // levels and level 1 fixed at 0.9, row 2 gets rhs = q(2,4) - 0.9 * q(2,1).
        for (std::int32_t j = 1; j <= n; ++j)
            if (fixed[j - 1]) rhs -= x[j - 1] * q(i, j);
        w.b[row] = rhs;
    }
    // The columns of the rate matrix sum to zero, so its rows are dependent and one can be given
    // up for the condition that the populations sum to 1. This holds for the free levels alone
    // because on attempt 1 the fixed ones are isolated levels held at 0. Later attempts take their
    // scale from the levels already fixed.
    if (attempt == 1) {
        for (std::size_t col = 0; col < m; ++col) w.a[col * ld] = 1.0;
        w.b[0] = 1.0;
    }
}

// Divides each row by its largest magnitude; a row of zeros stays as it is.
void scale_rows(lapack_workspace& w, std::size_t m)
{
    const std::size_t ld = m + 1;
    for (std::size_t row = 0; row < m; ++row) {
        double largest = 0.0;
        for (std::size_t col = 0; col < m; ++col) largest = std::max(largest, std::abs(w.a[row + col * ld]));
        if (largest == 0.0) continue;
        // Matrix row and right-hand side are divided by the same number, which leaves the solution
        // unchanged: a row {2e8, -4e8} becomes {0.5, -1}. This brings the rate rows to the size of
        // the row of ones.
        for (std::size_t col = 0; col < m; ++col) w.a[row + col * ld] /= largest;
        w.b[row] /= largest;
    }
}

// True when level i of the window exchanges no rate with another level.
bool isolated_level(std::int32_t i, std::int32_t n)
{
    // Both directions are tested. A level without any exchange would add a zero row and column and
    // make the system singular, so the solver takes it out beforehand.
    const one_based_table<double> q = req_coef();
    for (std::int32_t j = 1; j <= n; ++j)
        if (j != i && (q(i, j) != 0.0 || q(j, i) != 0.0)) return false;
    return true;
}

void log_singular_gas(std::int32_t zone, std::int32_t gas)
{
    static const fio::Format line("(A,I7,A,I4)");
    fio::write_formatted(6, line, {"WARNING: Singular rate matrix, populations kept:  mzon =", zone, "  igas =", gas});
}

void store_gas_populations(std::int32_t gas, const double* x, double* populations)
{
    const module_atomic& a = atomic_module();
    const std::int32_t first = a.lminzn(gas), last = a.lmaxzn(gas);
    for (std::int32_t k = a.lkmin(gas); k <= a.lkmax(gas); ++k) {
        // x is numbered from the window's first level. For a gas with levels 3 to 10 and a window
        // of 5 to 8, level 5 reads x[0], while levels 3, 4, 9 and 10 get the floor of 1e-99. Small
        // negative results of the solve also end at that floor.
        const double raw = (k >= first && k <= last) ? x[static_cast<std::size_t>(k - first)] : 0.0;
        populations[k - 1] = std::max(std::min(raw, 1.0), smallest_population);
    }
}

// State of the iteration of one zone.
struct zone_iteration {
    std::int32_t zone;
    double te, ti, n_ions, ne_other;
    const double* fractions;
    double* populations;
    // Refers to the caller's variable, so each new electron density is visible there at once, even
    // if the iteration later fails.
    double& ne;
    std::int32_t groups;
    std::vector<double> previous;
    std::vector<float> history;  // (group, iterate), iterate 1 the newest
    engine_array<double, 2> ion_stage_populs{"ion_stage_populs"};
};

void update_electron_density(zone_iteration& z)
{
    sum_ion_stage_populs(z.populations, z.te, z.n_ions, z.ne_other, z.fractions, z.ion_stage_populs, z.ne);
}

// LTE start, its electron density, then the escape factors and the rate
// coefficients evaluated with them.
bool prepare_zone(zone_iteration& z)
{
    initialize_populations(z.zone, z.te, z.n_ions, z.fractions, z.ne_other, z.populations);
    if (last_call_failed()) return false;
    update_electron_density(z);
    if (last_call_failed()) return false;
    calc_escape_factors(z.zone, z.populations, z.te, z.ti, z.ne);
    if (last_call_failed()) return false;
    // Done once per zone; the iteration itself does not call this again and changes the matrices
    // through the electron density and, in one model, the escape factors.
    set_rate_coefs(z.zone, z.te, z.n_ions);
    return !last_call_failed();
}

bool solve_every_gas(zone_iteration& z)
{
    const module_atomic& a = atomic_module();
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        // Written as a negated comparison so that a NaN fraction is skipped as well.
        if (!(z.fractions[g - 1] > smallest_modelled_fraction)) continue;
        // In this model the escape factors follow the populations, so they are refreshed from the
        // previous iterate before the matrix that depends on them is built.
        if (run_switches().photoexcitation_model == 1) {
            calc_escape_factors_for_gas(z.zone, g, z.previous.data(), z.te, z.ti, z.ne, false);
            if (last_call_failed()) return false;
        }
        std::int32_t lte_flag = 0;
        set_rate_eqn_matrix_coefs(z.zone, g, z.previous.data(), z.ne, z.te, z.n_ions, z.fractions,
                                  z.ion_stage_populs, lte_flag);
        if (last_call_failed()) return false;
        // Reads the matrix just built from the thread's shared storage, so no other gas's matrix
        // may be built between the two calls.
        steady_state_gas_solver()(z.zone, g, z.populations);
        if (last_call_failed()) return false;
    }
    return true;
}

void write_iteration_line(const zone_iteration& z, std::int32_t iteration, double chgmax, std::int32_t levl_max)
{
    static const fio::Format line("(A,2I7,1P,3E12.4,I7,E12.4)");
    fio::write_formatted(6, line,
                         {"mzon,iter,t_e,dens_e,chgmax,levl_max,pop(levl_max) =", z.zone, iteration, z.te, z.ne,
                          chgmax, levl_max, z.populations[levl_max - 1]});
}

void remember_iterate(zone_iteration& z)
{
    const auto g = static_cast<std::size_t>(z.groups);
    std::copy(z.populations, z.populations + g, z.previous.begin());
    // Moves the three newest iterates one place back and drops the oldest. The ranges overlap,
    // hence the backward copy: with 10 levels, elements 0 to 29 go to 10 to 39.
    std::copy_backward(z.history.begin(), z.history.begin() + 3 * static_cast<std::ptrdiff_t>(g), z.history.end());
    for (std::size_t l = 0; l < g; ++l) z.history[l] = static_cast<float>(z.populations[l]);
}

void accelerate(zone_iteration& z)
{
    const std::int32_t one_vector = 1;
    ng_accel_populs(ng_order, one_vector, z.groups, z.history.data(), z.populations);
    // The extrapolated populations need a matching electron density, and they become the reference
    // for the next change, so that the jump itself is not counted as a lack of convergence.
    update_electron_density(z);
    std::copy(z.populations, z.populations + z.groups, z.previous.begin());
}

// Iteration 51 without convergence: LTE for a strongly coupled plasma
// without hot electrons, else an engine error. True when LTE was taken.
bool give_up(zone_iteration& z)
{
    double gamma = 0.0;
    calc_coupling_parameter(z.zone, z.ne, gamma);
    static const fio::Format text("(A)");
    // LTE is accepted only above a coupling parameter of 1 and without hot electrons.
    if (rate_coefs_module().hot_elec_model == 0 && gamma > 1.0) {
        ltepop(z.te, z.n_ions, z.fractions, z.ne_other, z.populations, z.ne);
        fio::write_formatted(6, text, {"WARNING: No convergence, switching to LTE"});
        return true;
    }
    std::string head;
    fio::write_formatted(head, fio::Format("(A,I4)"),
                         {" Iteration loop did not converge:   iteration number =", last_iteration});
    const std::string tail = "   [Exception thrown in -solve_stat_eq_eqns-]";
    raise_engine_error(engine_error_code_phase, head + tail);
    fio::write_formatted(6, text, {head});
    fio::write_formatted(6, text, {tail});
    return false;
}

void warn_if_not_conserved(const zone_iteration& z)
{
    double sum = 0.0;
    for (std::int32_t l = 0; l < z.groups; ++l) sum += z.populations[l];
    const std::int32_t gases = atomic_module().num_atomic_species;
    // Each gas should sum to about 1, so the total is compared with the number of gases. Two gases
    // with a sum of 2.03 give 0.015 and a warning; 2.01 gives 0.005 and none. A deficit is not
    // reported.
    if (sum / gases - 1.0 > 0.01) {
        static const fio::Format line("(A,ES14.6)");
        fio::write_formatted(6, line, {"WARNING: Populations are not conserved. Sum pop = ", sum});
    }
}

bool converged(std::int32_t iteration, double chgmax)
{
    // A change of 0.0005 is accepted from iteration 3 on, one of 0.005 only from iteration 25 on.
    return (chgmax < 0.001 && iteration >= 3) || (iteration >= 25 && chgmax < 0.01);
}

// The iteration proper; false when it ended with an engine error.
bool iterate(zone_iteration& z)
{
    for (std::int32_t iteration = 1;; ++iteration) {
        if (!solve_every_gas(z)) return false;
        double chgmax = 0.0;
        std::int32_t levl_max = 0;
        // Must come before remember_iterate, which overwrites the previous iterate this compares
        // with.
        calc_max_popul_change(z.populations, z.fractions, z.previous.data(), chgmax, levl_max);
        update_electron_density(z);
        if (last_call_failed()) return false;
        // levl_max is 0 when no counted level changed, and the output line would then index before
        // the first population.
        if (cr_steady_diagnostics() && levl_max != 0) write_iteration_line(z, iteration, chgmax, levl_max);
        remember_iterate(z);
        if (converged(iteration, chgmax)) return true;
        if (iteration < last_iteration) {
            if (iteration >= first_ng_iteration && iteration % ng_period == 0) {
                accelerate(z);
                if (last_call_failed()) return false;
            }
            continue;
        }
        return give_up(z) && !last_call_failed();
    }
}

}  // namespace

steady_state_gas_solve& steady_state_gas_solver()
{
    // One setting shared by all threads, unlike the work arrays, so replace it before zones are
    // solved in parallel.
    static steady_state_gas_solve solver = &solve_matrix_eq_for_pops;
    return solver;
}

bool& cr_steady_diagnostics()
{
    static bool on = false;
    return on;
}

std::size_t lapack_work_bytes() { return workspace().bytes(); }

// Frees the calling thread's arrays; those of other threads stay.
void release_lapack_work() { workspace() = lapack_workspace{}; }

void solve_stat_eq_eqns(const std::int32_t& zone, const double& te, const double& ti, const double& n_ions,
                        const double* fractions, const double& ne_other, double* populations, double& ne)
{
    allocate_rate_eqn_arrays();
    if (last_call_failed()) return;
    set_zone_level_ranges(zone);
    if (last_call_failed()) return;
    const std::int32_t groups = active_num_levels();
    // The previous iterate starts at zero, so a level at 0.5 shows a change of 0.5 / 0.5 = 1 in
    // the first pass.
    zone_iteration z{zone, te, ti, n_ions, ne_other, fractions, populations, ne, groups,
                     std::vector<double>(static_cast<std::size_t>(groups), 0.0),
                     std::vector<float>(static_cast<std::size_t>(groups) * history_depth, 0.0F)};
    std::fill(populations, populations + groups, 0.0);
    if (!prepare_zone(z)) return;
    if (!iterate(z)) return;
    warn_if_not_conserved(z);
}

bool setup_matrix_for_lapack(const std::int32_t&, const std::int32_t&, const std::int32_t&,
                             const std::int32_t& levels)
{
    if (levels >= 2) return true;
    raise_engine_error(engine_error_code_exception, "nlev < 1 in -setup_matrix_for_lapack-");
    return false;
}

void solve_matrix_eq_for_pops(const std::int32_t& zone, const std::int32_t& gas, double* populations)
{
    const module_atomic& a = atomic_module();
    const std::int32_t n = a.nlevzn(gas);
    if (!setup_matrix_for_lapack(zone, gas, a.lminzn(gas), n)) return;
    lapack_workspace& w = workspace();
    w.size_for_gas(static_cast<std::size_t>(n));
    // These pointers stay valid through all attempts because size_for does not touch the solution
    // or the flags.
    double* x = w.solution.data();
    bool* fixed = w.fixed.get();
    for (std::int32_t i = 1; i <= n; ++i) fixed[i - 1] = isolated_level(i, n);
    bool solved = false;
    // Each retry freezes the larger populations found so far and solves again for the rest, until
    // the system is well conditioned, no free level remains or the attempts run out.
    for (std::int32_t attempt = 1; attempt <= attempts; ++attempt) {
        std::int32_t status = 0;
        solve_rate_matrix_lapack(attempt, n, x, fixed, status);
        const bool singular = status >= 1 && status <= n && status != ill_conditioned;
        // One attempt that produced numbers is enough, even an ill-conditioned one, since x keeps
        // the values of the last such attempt.
        solved = solved || !singular;
        if (status == 0) break;
    }
    if (!solved) {
        log_singular_gas(zone, gas);
        // Nothing is stored, so the gas keeps the populations it had before this call.
        return;
    }
    store_gas_populations(gas, x, populations);
}

void solve_rate_matrix_lapack(const std::int32_t& attempt, const std::int32_t& n, double* x, bool* fixed,
                              std::int32_t& status)
{
    lapack_workspace& w = workspace();
    w.free_levels.clear();
    for (std::int32_t j = 1; j <= n; ++j)
        if (!fixed[j - 1]) w.free_levels.push_back(j);
    const std::size_t m = w.free_levels.size();
    status = 0;
    if (m == 0) return;
    w.size_for(m);
    build_free_system(attempt, n, x, fixed, w, m);
    scale_rows(w, m);
    std::fill(w.x.begin(), w.x.begin() + static_cast<std::ptrdiff_t>(m), 0.0);
    const int order = static_cast<int>(m), nrhs = 1, ld = order + 1;
    char equed = 'N';
    double rcond = 0.0, ferr = 0.0, berr = 0.0;
    int info = 0;
    // "E" lets DGESVX rescale the matrix and right-hand side in place, so both are rebuilt for
    // every attempt; the solution comes back unscaled. The trailing ones are the hidden lengths of
    // the three character arguments.
    lapack().dgesvx("E", "N", &order, &nrhs, w.a.data(), &ld, w.af.data(), &ld, w.ipiv.data(), &equed,
                    w.r.data(), w.c.data(), w.b.data(), &order, w.x.data(), &order, &rcond, &ferr, &berr,
                    w.work.data(), w.iwork.data(), &info, 1, 1, 1);
    if (info >= 1 && info <= order) {
        // An exactly singular factor: DGESVX computed no solution.
        status = info;
        return;
    }
    // A NaN rcond fails the comparison and counts as ill-conditioned.
    status = rcond >= smallest_rcond ? info : ill_conditioned;
    for (std::size_t r = 0; r < m; ++r) x[w.free_levels[r] - 1] = w.x[r];
    if (status == 0) return;
    const double threshold = fix_thresholds[std::clamp(attempt, 1, attempts) - 1];
    // If attempt 1 yields 0.9, 1e-3 and 1e-6, the first two reach 1e-4 and are fixed, and attempt
    // 2 solves for the third alone.
    for (std::int32_t j = 1; j <= n; ++j)
        if (!fixed[j - 1] && x[j - 1] >= threshold) fixed[j - 1] = true;
}

void calc_max_popul_change(const double* populations, const double* fractions, double* previous, double& chgmax,
                           std::int32_t& levl_max)
{
    const module_atomic& a = atomic_module();
    const std::int32_t groups = active_num_levels();
    chgmax = 0.0;
    levl_max = 0;
    for (std::int32_t i = 1; i <= groups; ++i) {
        if (!(fractions[a.kgas(i) - 1] > smallest_counted_fraction)) continue;
        const double d = std::abs(populations[i - 1] - previous[i - 1]);
        // The floor damps changes in small populations: a move from 0 to 1e-6 counts as 1e-6 /
        // 1e-4 = 0.01 instead of 1.
        const double s = std::max(populations[i - 1], 1.0e-4);
        // Multiplying by s avoids a division per level, and the strict test keeps the
        // lowest-numbered level on a tie. Levels at or below 1e-7 after weighting cannot hold up
        // convergence.
        if (d > s * chgmax && populations[i - 1] * a.ocprob(i) > 1.0e-7) {
            chgmax = d / s;
            levl_max = i;
        }
    }
    // Overwrites the reference, so a second call with the same populations would report almost no
    // change.
    for (std::int32_t i = 0; i < groups; ++i) previous[i] = std::max(populations[i], smallest_previous_population);
}

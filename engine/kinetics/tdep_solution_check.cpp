/*
 * Compares two solutions of the same interval and warns when they differ too much.
 * worst_disagreeing_level picks one level, so a call yields at most one warning however many
 * levels disagree. The warning itself is handed to run_in_output_order, where the run's count is
 * tested and raised together with the output. Neither solution is changed.
 */
#include "engine/kinetics/tdep_solution_check.h"

#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/run_state.h"
#include "engine/state/fortran_io.h"
#include "engine/state/one_based.h"


namespace {

namespace fio = didevod::fortran;

constexpr double smallest_checked_population = 1.0e-6;

double allowed_ratio(double population) {
    struct band {
        double from;
        double ratio;
    };
    // Ordered from large to small, because the first band reached decides: 0.05 misses 0.1 and
    // takes 1.2 from the 0.01 band.
    static constexpr band bands[] = {{0.1, 1.1}, {0.01, 1.2}, {0.001, 1.3}, {1.0e-4, 1.5}, {1.0e-5, 1.7}};
    for (const band& b : bands) {
        if (population >= b.from) return b.ratio;
    }
    return 2.0;
}

// The disagreeing level with the largest ratio (a later one wins a tie), or
// 0 when every level agrees.
int worst_disagreeing_level(int n, const double* yA, const double* yB) {
    const one_based<const double> A(yA), B(yB);
    int worst = 0;
    double worst_ratio = 0.0;
    for (int i = 1; i <= n; ++i) {
        // Small levels are skipped, which also keeps the division below away from zero. The
        // negated test skips a NaN as well.
        if (!(A(i) >= smallest_checked_population)) continue;
        double r = B(i) / A(i);
        // Makes the test symmetric: 0.016 against 0.02 gives 0.8, inverted to 1.25, which exceeds
        // the 1.2 allowed there.
        if (r < 1.0) r = 1.0 / r;
        // Levels are ranked by the plain ratio, not by how far it exceeds its allowance, so a
        // small level at 2.5 outranks a large one at 1.3.
        if (r > allowed_ratio(A(i)) && r >= worst_ratio) {
            worst = i;
            worst_ratio = r;
        }
    }
    return worst;
}

void write_warning_to_log(double t0, std::int32_t level, double population_a, double population_b) {
    fio::write_free(6, {""});
    fio::write_free(6, {"Warning: Potential problem detected in time-dependent population solver"});
    fio::write_free(6, {"         possible solution: decreasing time step size"});
    fio::write_free(6, {"         time  = ", t0, " ; ilevel = ", level});
    fio::write_free(6, {"         pop_A = ", population_a});
    fio::write_free(6, {"         pop_B = ", population_b});
    fio::write_free(6, {""});
}

}  // namespace

void check_tdep_popul_solution(const double& t0, const std::int32_t& n, const double* yA, const double* yB) {
    const std::int32_t level = worst_disagreeing_level(n, yA, yB);
    if (level == 0 || !run_switches().tdep_populations) return;
    // The run's warning count decides which zones warn: in a parallel zone
    // loop the coordinating thread counts, in zone order.
    const double population_a = yA[level - 1], population_b = yB[level - 1];
    // The values are captured by copy, so the block does not depend on yA and yB, which belong to
    // a reused workspace.
    fio::run_in_output_order([t0, level, population_a, population_b] {
        std::int32_t& warnings = run_state().engine_warning_counts[tdep_solver_warning_slot];
        // Tested inside the ordered block, next to the increment. Counts 0 to 6 pass; from the
        // eighth disagreement on, both the log lines and the status message are dropped.
        if (warnings >= max_tdep_solver_warnings) return;
        ++warnings;
        write_warning_to_log(t0, level, population_a, population_b);
        raise_engine_status(1,
                            "Warning: Potential problem detected in time-dependent population solver. Possibble "
                            "solution: decreasing time step size.");
    });
}

/*
 * Integrates the population equations with explicit exponential substeps. solve_popul_odes limits
 * the start values, finds the largest loss rate, and from it derives the substep and the per-level
 * weights. relax then applies these weights repeatedly to a compressed copy of the off-diagonal
 * rates. The matrix is constant over the call, so weights and rates are computed once for all
 * substeps.
 */
#include "engine/kinetics/tdep_relaxation_integrator.h"

#include "engine/kinetics/tdep_rate_system.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t timer_slot_solve_popul_odes = 60;
constexpr int max_substeps = 1000;

// The off-diagonal nonzeros of the rate matrix by row, and the per-level
// decay and gain weights of one substep. Kept between calls so that the
// storage grows to the largest gas once.
struct relaxation_workspace {
    std::vector<int> row_start;
    std::vector<int> column;
    std::vector<double> rate;
    std::vector<double> decay;
    std::vector<double> gain_weight;
    std::vector<double> current;
    std::vector<double> next;
};

relaxation_workspace& workspace() {
    thread_local relaxation_workspace w;
    return w;
}

// Row i (0-based) occupies entries row_start[i] up to but not including row_start[i + 1]. With two
// nonzeros in the first row and none in the second, row_start begins 0, 2, 2. The copy is rebuilt
// on each call that has losses, because the matrix changes between gases.
void copy_off_diagonal_rates(int n, relaxation_workspace& w) {
    const auto A = tdep_rate_matrix();
    w.row_start.assign(n + 1, 0);
    w.column.clear();
    w.rate.clear();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (j != i && A(i, j) != 0.0) {
                w.column.push_back(j - 1);
                w.rate.push_back(A(i, j));
            }
        }
        w.row_start[i] = static_cast<int>(w.column.size());
    }
}

// Substeps for the largest loss rate alpha, at least 1 and at most 1000.
int substep_count(double alpha, double dt) {
    const double steps = alpha * dt;
    // The comparison is made in double before the cast, so a huge product cannot overflow int. A
    // product of 2.5 gives 3 substeps, 998.5 gives 999, and anything from 999 up gives 1000.
    return steps < max_substeps - 1 ? static_cast<int>(steps) + 1 : max_substeps;
}

void relax(int n, int substeps, relaxation_workspace& w) {
    for (int step = 0; step < substeps; ++step) {
        for (int i = 0; i < n; ++i) {
            double gain = 0.0;
            // Gains read current while results go to next, so the order of the levels does not
            // matter.
            for (int k = w.row_start[i]; k < w.row_start[i + 1]; ++k) gain += w.rate[k] * w.current[w.column[k]];
            w.next[i] = w.current[i] * w.decay[i] + gain * w.gain_weight[i];
        }
        // After the swap the newest values are in current, which is where solve_popul_odes picks
        // them up.
        w.current.swap(w.next);
    }
}

}  // namespace

void solve_popul_odes(const std::int32_t& neq, const double&, const double& dt, const double* y_in, double* y_out) {
    start_stop_timer(timer_slot_solve_popul_odes, 0);
    // Written as a negation so that a NaN interval is rejected too.
    if (!(dt > 0.0)) {
        raise_engine_error(engine_error_code_exception, "Exception thrown in -solve_popul_odes-: delta_t <= 0");
        start_stop_timer(timer_slot_solve_popul_odes, 1);
        return;
    }
    relaxation_workspace& w = workspace();
    const int n = neq;
    const auto A = tdep_rate_matrix();
    // Sized to exactly n, since the final copy into y_out takes its length from current.
    w.current.resize(n);
    w.next.resize(n);
    w.decay.resize(n);
    w.gain_weight.resize(n);
    double alpha = 0.0;
    for (int i = 0; i < n; ++i) {
        w.current[i] = std::min(std::max(y_in[i], smallest_population), 1.0);
        alpha = std::max(alpha, -A(i + 1, i + 1));
    }
    if (alpha > 0.0) {
        const int substeps = substep_count(alpha, dt);
        const double h = dt / substeps;
        for (int i = 0; i < n; ++i) {
            const double loss = -A(i + 1, i + 1);
            w.decay[i] = std::exp(-h * loss);
            // expm1 avoids the cancellation of 1 - e^(-x) for small x, and h is the limit for zero
            // loss. With loss 2 and h 0.5, decay is about 0.368 and the weight about 0.632 / 2 =
            // 0.316.
            w.gain_weight[i] = loss != 0.0 ? -std::expm1(-h * loss) / loss : h;
        }
        copy_off_diagonal_rates(n, w);
        relax(n, substeps, w);
    }
    std::copy(w.current.begin(), w.current.end(), y_out);
    start_stop_timer(timer_slot_solve_popul_odes, 1);
}

/*
 * Holds the current rate matrix and evaluates its right-hand side and Jacobian for the stiff
 * integrator. set_tdep_rate_matrix stores a pointer, so the matrix must outlive the integration.
 * Both callbacks replace the equation of tdep_conserved_level in the same way, and they have to
 * stay consistent for the corrector to converge well.
 */
#include "engine/kinetics/tdep_rate_system.h"

#include <algorithm>

namespace {

// Per thread: each worker of a parallel zone loop integrates its own zone.
thread_local const double* rate_matrix_first = nullptr;
thread_local std::ptrdiff_t rate_matrix_rows = 0;

double limited_population(double y) { return std::min(std::max(y, smallest_population), 1.0); }

}  // namespace

thread_local std::int32_t tdep_conserved_level = 1;

void set_tdep_rate_matrix(const double* first, std::ptrdiff_t rows) {
    rate_matrix_first = first;
    rate_matrix_rows = rows;
}

one_based_table<const double> tdep_rate_matrix() {
    return one_based_table<const double>(rate_matrix_first, rate_matrix_rows);
}

void popul_ode_rhs(const std::int32_t& neq, const double&, const double* y, double* ydot) {
    const auto A = tdep_rate_matrix();
    const one_based<const double> Y(y);
    const one_based<double> YDOT(ydot);
    for (int i = 1; i <= neq; ++i) YDOT(i) = 0.0;
    // The outer loop runs over columns, so the inner one walks contiguous column-major storage.
    for (int j = 1; j <= neq; ++j) {
        const double c = limited_population(Y(j));
        for (int i = 1; i <= neq; ++i) YDOT(i) += A(i, j) * c;
    }
    const int k = tdep_conserved_level;
    double others = 0.0;
    for (int i = 1; i <= neq; ++i) {
        if (i != k) others += YDOT(i);
    }
    // Makes the derivatives sum to zero up to rounding: if the others add up to 0.3, level k gets
    // -0.3, whatever its own row gave.
    YDOT(k) = -others;
}

void popul_ode_jacobian(const std::int32_t& neq, const double&, const double* y, const std::int32_t&,
                        const std::int32_t&, double* pd, const std::int32_t& nrowpd) {
    const auto A = tdep_rate_matrix();
    const one_based<const double> Y(y);
    const one_based_table<double> PD(pd, nrowpd);
    const int k = tdep_conserved_level;
    for (int j = 1; j <= neq; ++j) {
        // Strict comparisons: a population exactly at a limit keeps its column.
        const bool limited = Y(j) < smallest_population || Y(j) > 1.0;
        double others = 0.0;
        for (int i = 1; i <= neq; ++i) {
            PD(i, j) = limited ? 0.0 : A(i, j);
            if (i != k) others += PD(i, j);
        }
        // Overwrites the entry copied from A, mirroring the replaced equation in popul_ode_rhs.
        PD(k, j) = -others;
    }
}

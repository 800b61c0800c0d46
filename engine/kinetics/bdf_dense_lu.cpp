#include "engine/kinetics/bdf_dense_lu.h"

#include <cmath>
#include <cstddef>
#include <utility>

// Right-looking elimination by columns: every inner loop runs down a
// column, contiguous in memory. Pivots are 1-based row numbers.

bool factor_dense_matrix(std::int32_t n, double* matrix, std::int32_t* pivots) {
    const std::ptrdiff_t rows = n;
    auto column = [&](std::ptrdiff_t j) { return matrix + j * rows; };
    bool regular = true;
    for (std::ptrdiff_t k = 0; k < rows; ++k) {
        double* pivot_column = column(k);
        std::ptrdiff_t pivot = k;
        for (std::ptrdiff_t i = k + 1; i < rows; ++i) {
            if (std::abs(pivot_column[i]) > std::abs(pivot_column[pivot])) pivot = i;
        }
        pivots[k] = static_cast<std::int32_t>(pivot + 1);
        if (pivot_column[pivot] == 0.0 || !std::isfinite(pivot_column[pivot])) {
            regular = false;
            continue;
        }
        if (pivot != k) {
            for (std::ptrdiff_t j = 0; j < rows; ++j) std::swap(column(j)[k], column(j)[pivot]);
        }
        const double inverse = 1.0 / pivot_column[k];
        for (std::ptrdiff_t i = k + 1; i < rows; ++i) pivot_column[i] *= inverse;
        for (std::ptrdiff_t j = k + 1; j < rows; ++j) {
            double* target = column(j);
            const double factor = target[k];
            if (factor == 0.0) continue;
            for (std::ptrdiff_t i = k + 1; i < rows; ++i) target[i] -= factor * pivot_column[i];
        }
    }
    return regular;
}

void solve_with_dense_factors(std::int32_t n, const double* factors, const std::int32_t* pivots, double* rhs) {
    const std::ptrdiff_t rows = n;
    for (std::ptrdiff_t k = 0; k < rows; ++k) {
        const std::ptrdiff_t pivot = pivots[k] - 1;
        if (pivot != k) std::swap(rhs[k], rhs[pivot]);
    }
    // Forward substitution with the unit lower factor, by columns.
    for (std::ptrdiff_t k = 0; k < rows; ++k) {
        const double* lower = factors + k * rows;
        const double value = rhs[k];
        if (value == 0.0) continue;
        for (std::ptrdiff_t i = k + 1; i < rows; ++i) rhs[i] -= value * lower[i];
    }
    // Back substitution with the upper factor, by columns.
    for (std::ptrdiff_t k = rows - 1; k >= 0; --k) {
        const double* upper = factors + k * rows;
        rhs[k] /= upper[k];
        const double value = rhs[k];
        for (std::ptrdiff_t i = 0; i < k; ++i) rhs[i] -= value * upper[i];
    }
}

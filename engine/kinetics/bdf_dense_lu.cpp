/*
 * Hands a dense system to LAPACK in two steps: one factorisation in place, then a solve for each
 * right-hand side with the same factors and pivots.
 */
#include "engine/kinetics/bdf_dense_lu.h"

#include "engine/state/lapack_routines.h"

#include <cmath>
#include <cstddef>

static_assert(sizeof(std::int32_t) == sizeof(int), "LAPACK's integers are the engine's 32-bit integers");

bool factor_dense_matrix(std::int32_t n, double* matrix, std::int32_t* pivots) {
    int info = 0;
    lapack().dgetrf(&n, &n, matrix, &n, pivots, &info);
    if (info != 0) return false;
    // DGETRF reports only exact zeros; an overflowed or undefined entry
    // reaches the diagonal of U.
    const std::ptrdiff_t rows = n;
    for (std::ptrdiff_t k = 0; k < rows; ++k) {
        if (!std::isfinite(matrix[k + k * rows])) return false;
    }
    return true;
}

void solve_with_dense_factors(std::int32_t n, const double* factors, const std::int32_t* pivots, double* rhs) {
    const int one = 1;
    int info = 0;
    // LAPACK takes its arguments by address; the final 1 is the length of the string "N".
    lapack().dgetrs("N", &n, &one, factors, &n, pivots, rhs, &n, &info, 1);
}

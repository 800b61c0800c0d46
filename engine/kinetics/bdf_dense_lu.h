#pragma once
// Dense LU factorisation with partial pivoting and the solve with its
// factors, for the iteration matrix of the stiff integrator, through LAPACK
// (DGETRF/DGETRS). The matrix is column-major, n x n, factored in place;
// pivots receive n 1-based row indices.

#include <cstdint>

// False when the matrix is singular: a zero pivot, or a pivot that is not a
// finite number.
bool factor_dense_matrix(std::int32_t n, double* matrix, std::int32_t* pivots);

// Overwrites rhs(1..n) with the solution of A x = rhs, A given by the
// factors of factor_dense_matrix.
void solve_with_dense_factors(std::int32_t n, const double* factors, const std::int32_t* pivots, double* rhs);

#include "engine/kinetics/bdf_dense_lu.h"

#include <cstddef>

extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, std::size_t trans_length);
}

bool factor_dense_matrix(std::int32_t n, double* matrix, std::int32_t* pivots) {
    int info = 0;
    dgetrf_(&n, &n, matrix, &n, pivots, &info);
    return info == 0;
}

void solve_with_dense_factors(std::int32_t n, const double* factors, const std::int32_t* pivots, double* rhs) {
    const char no_transpose = 'N';
    const int one_column = 1;
    int info = 0;
    dgetrs_(&no_transpose, &n, &one_column, factors, &n, pivots, rhs, &n, &info, 1);
}

#pragma once
// The LAPACK routines the engine calls, with the Fortran calling
// convention: every argument by address, hidden lengths of the character
// arguments last. The libraries that call them link LAPACK.

#include <cstddef>

// Expert dense solve with equilibration and condition estimate.
extern "C" void dgesvx_(const char* fact, const char* trans, const int* n, const int* nrhs, double* a, const int* lda,
                        double* af, const int* ldaf, int* ipiv, char* equed, double* r, double* c, double* b,
                        const int* ldb, double* x, const int* ldx, double* rcond, double* ferr, double* berr,
                        double* work, int* iwork, int* info, std::size_t fact_len, std::size_t trans_len,
                        std::size_t equed_len);

// LU factorisation with partial pivoting, in place; ipiv receives 1-based
// row interchanges. info > 0: U(info, info) is exactly zero.
extern "C" void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);

// Solves A X = B (trans "N") with the factors of dgetrf_, B overwritten.
extern "C" void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
                        const int* ipiv, double* b, const int* ldb, int* info, std::size_t trans_len);

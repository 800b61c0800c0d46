#pragma once
// The LAPACK routines the engine calls, with the Fortran calling convention:
// every argument by address, hidden lengths of the character arguments
// last. A system of fewer than smallest_openblas_order unknowns is solved
// by the reference LAPACK and BLAS linked into the program, a larger one by
// the OpenMP build of OpenBLAS. The engine solves many small dense systems
// at once, one a zone on each of its threads: each OpenBLAS call takes and
// gives back a work buffer of the library's shared pool, some twenty times
// in an expert solve, under spin locks that let eight threads solving
// systems of twenty unknowns run at a third of their speed; the reference
// routines share nothing, and below some forty unknowns they are as fast on
// one thread. From a hundred unknowns on, OpenBLAS's blocked kernels are
// two to six times faster. The reference routines' symbols stay inside the
// program: no other library in the process calls them, and a BLAS another
// library brings does not replace them.
//
// lapack() loads OpenBLAS the first time it is called and returns the
//   routines; it throws std::runtime_error when the library or a routine
//   cannot be loaded, and std::bad_alloc when the address space cannot hold
//   the work buffer the library reserves as it loads. It also keeps BLAS on
//   the calling thread: its own parallel loops are the engine's only source
//   of parallelism.
//
// OpenBLAS is loaded at run time, not when the process starts, because it
// reserves a work buffer of 128 MB of address space for each thread its
// OpenMP setting allows (every processor when OMP_NUM_THREADS is unset) as
// it loads, and retries for ever when a limit on the address space (ulimit -v)
// refuses them. lapack() loads it, and the OpenMP runtime it needs, with
// OMP_NUM_THREADS=1, which leaves one such buffer, and without the
// variables that would bind threads to processors; it restores the
// variables afterwards (openmp_environment.h). Changing the environment
// is unsafe beside other threads, so the program calls lapack() at start-up,
// before it starts any. The library's routines call its own routines and
// allocator, whatever other BLAS the process holds, and the program gives
// it none of its own: it behaves as it would alone.
//
// Every OpenBLAS call in progress holds a buffer of its own besides, and a
// call that finds none free in the library's pool makes it reserve another:
// the routines returned here let no more such calls run at once than
// buffers have been reserved, and make the others wait for a free one.
// reserve_lapack_work_buffers(callers, spare) reserves buffers for `callers`
//   calls at once, as far as the address space holds each with `spare`
//   bytes left over, and returns how many calls may run at once (0: not even
//   one buffer fits, and a call would throw std::bad_alloc unless one is
//   reserved by then). Buffers stay reserved for the life of the process. A
//   call made before any reservation reserves one buffer itself.

#include <cstddef>

// Expert dense solve with equilibration and condition estimate.
using dgesvx_routine = void(const char* fact, const char* trans, const int* n, const int* nrhs, double* a,
                            const int* lda, double* af, const int* ldaf, int* ipiv, char* equed, double* r,
                            double* c, double* b, const int* ldb, double* x, const int* ldx, double* rcond,
                            double* ferr, double* berr, double* work, int* iwork, int* info, std::size_t fact_len,
                            std::size_t trans_len, std::size_t equed_len);

// LU factorisation with partial pivoting, in place; ipiv receives 1-based
// row interchanges. info > 0: U(info, info) is exactly zero.
using dgetrf_routine = void(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);

// Solves A X = B (trans "N") with the factors of dgetrf, B overwritten.
using dgetrs_routine = void(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
                            const int* ipiv, double* b, const int* ldb, int* info, std::size_t trans_len);

struct LapackRoutines {
    dgesvx_routine* dgesvx;
    dgetrf_routine* dgetrf;
    dgetrs_routine* dgetrs;
};

const LapackRoutines& lapack();

// The order from which a system goes to OpenBLAS.
inline constexpr int smallest_openblas_order = 40;

// Address space of one work buffer of the library (x86-64 builds): 128 MB
// and a page.
inline constexpr std::size_t lapack_work_buffer_bytes = (std::size_t{128} << 20) + 4096;
int reserve_lapack_work_buffers(int callers, std::size_t spare);

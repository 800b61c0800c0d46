#pragma once
// Collisional-radiative populations of one zone in steady state.
//
// solve_stat_eq_eqns(k, Te, Ti, N, f, ne_other, P, ne): starts from LTE
//   (populations, their electron density, then the zone's escape factors
//   and rate coefficients), then iterates: per gas with f > 1e-20 the rate
//   matrix is built with the current ne and solved; the largest relative
//   change and ne are updated; Ng's extrapolation runs at iterations 20,
//   24, ..., 48. Converged when the change is below 1e-3 from iteration 3
//   on, or below 1e-2 from iteration 25 on. Without convergence at
//   iteration 51: LTE with "WARNING: No convergence, switching to LTE" when
//   there are no hot electrons and the coupling parameter exceeds 1, else
//   engine error 1 " Iteration loop did not converge:   iteration number =
//   51   [Exception thrown in -solve_stat_eq_eqns-]" (also logged, as two
//   lines). A population sum above 1.01 per gas is logged as a warning.
//   P[l-1] is group l (fractions of its own gas); f[g-1] the share of gas g.
// solve_matrix_eq_for_pops(k, g, P): the steady state of gas g from the
//   matrix in req_coef; writes lkmin(g)..lkmax(g): the window's solution
//   limited to [1e-99, 1], 1e-99 outside the window. Levels that exchange
//   no rate with any other level of the window are held at 0 (1e-99). A
//   system that no attempt can factor keeps the gas's populations and logs
//   "WARNING: Singular rate matrix, populations kept:  mzon =" I7
//   "  igas =" I4.
// setup_matrix_for_lapack(k, g, lmin, n): engine error 9999
//   "nlev < 1 in -setup_matrix_for_lapack-" when n < 2; false then.
// solve_rate_matrix_lapack(attempt, n, x, fixed, status): one attempt of
//   the dense solve of the free levels (attempt 1 replaces the first
//   equation by the normalisation); levels whose value reaches the
//   attempt's threshold are fixed for the next attempt when the system is
//   ill-conditioned (RCOND < 1e-14). status: 0 success, 999999
//   ill-conditioned, 1..m singular (x untouched), m+1 singular to working
//   precision.
// calc_max_popul_change(P, f, prev, chgmax, levl_max).

#include <cstddef>
#include <cstdint>

void solve_stat_eq_eqns(const std::int32_t& zone, const double& te, const double& ti, const double& n_ions,
                        const double* fractions, const double& ne_other, double* populations, double& ne);
void solve_matrix_eq_for_pops(const std::int32_t& zone, const std::int32_t& gas, double* populations);
bool setup_matrix_for_lapack(const std::int32_t& zone, const std::int32_t& gas, const std::int32_t& first_level,
                             const std::int32_t& levels);
void solve_rate_matrix_lapack(const std::int32_t& attempt, const std::int32_t& n, double* x, bool* fixed,
                              std::int32_t& status);
void calc_max_popul_change(const double* populations, const double* fractions, double* previous, double& chgmax,
                           std::int32_t& levl_max);

// The per-gas solve the iteration calls; tests replace it to drive the
// iteration's control paths.
using steady_state_gas_solve = void (*)(const std::int32_t& zone, const std::int32_t& gas, double* populations);
steady_state_gas_solve& steady_state_gas_solver();

// Writes the per-iteration diagnostic line to the engine log when set.
bool& cr_steady_diagnostics();

// Bytes of the dense-solve work arrays currently held, and their release.
std::size_t lapack_work_bytes();
void release_lapack_work();

#pragma once
// The rate system that the time-dependent population routines integrate for
// one gas of one zone: dy/dt = A y over the gas's n levels of the zone in
// local numbering, A the gas's block of the rate matrix (entry (i, j) the
// rate from level j into level i, the diagonal minus the total loss of i,
// every column summing to 0).
//
//   set_tdep_rate_matrix(first, rows)  points the system at the matrix,
//                           given by its element (1, 1) and its leading
//                           dimension (rows); the matrix builder's storage
//                           in a run, a hand-made matrix in tests.
//   tdep_rate_matrix()      the current matrix, 1-based.
//   tdep_conserved_level    the local level whose equation is replaced by
//                           the conservation of the gas's total population;
//                           set before every integration.
//   popul_ode_rhs, popul_ode_jacobian   the right-hand side and Jacobian
//                           callbacks of the stiff integrator. Populations
//                           are limited to [1e-99, 1] where the rates use
//                           them; the Jacobian drops the columns of levels
//                           outside that range, on which the limited
//                           right-hand side does not depend.
//
// State per thread: one integration at a time on each thread, so the
// workers of a parallel zone loop integrate their zones side by side.

#include "engine/state/one_based.h"

#include <cstddef>
#include <cstdint>

inline constexpr double smallest_population = 1.0e-99;

void set_tdep_rate_matrix(const double* first, std::ptrdiff_t rows);
one_based_table<const double> tdep_rate_matrix();

extern thread_local std::int32_t tdep_conserved_level;

void popul_ode_rhs(const std::int32_t& neq, const double& t, const double* y, double* ydot);
void popul_ode_jacobian(const std::int32_t& neq, const double& t, const double* y, const std::int32_t& ml,
                        const std::int32_t& mu, double* pd, const std::int32_t& nrowpd);

#pragma once
// The program's own integrator of the population rate equations: an
// exponential relaxation scheme with equal substeps, the fallback of the
// stiff integrator and its cross-check.
//
// solve_popul_odes(neq, t0, dt, y_in, y_out) integrates dy/dt = A y with the
// matrix of tdep_rate_system.h over dt from y_in(1..neq), each value first
// limited to [1e-99, 1]. With d_i = -A(i, i) and alpha the largest d_i, it
// takes N = min(floor(alpha dt) + 1, 1000) substeps of h = dt / N; over a
// substep every level relaxes towards the balance of its gain from the
// others at the substep's start, all levels updated together:
//   y_i := y_i e^(-h d_i) + gain_i (1 - e^(-h d_i)) / d_i,
//   gain_i = sum_{j != i} A(i, j) y_j,
// which tends to y_i + h gain_i for d_i -> 0, so a level without losses
// keeps its population. The scheme does not conserve the total for large
// h d_i; the callers normalise.
// Without any loss (alpha <= 0) nothing changes: y_out is the limited y_in.
// dt <= 0 raises engine error 9999 "Exception thrown in -solve_popul_odes-:
// delta_t <= 0". Timed under engine timer 60.

#include <cstdint>

void solve_popul_odes(const std::int32_t& neq, const double& t0, const double& dt, const double* y_in, double* y_out);

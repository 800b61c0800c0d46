#pragma once
// Time-dependent populations of one gas of one zone over one interval of the
// population time grid.
//
// solve_ode_eq_for_pops(zone, gas, y0, t0, dt, y1): integrates the gas's
// rate equations (the matrix of tdep_rate_system.h, over the zone's level
// window lminzn..lmaxzn of the gas) from the populations y0 at t0 over dt
// and writes the gas's whole level range lkmin..lkmax of y1: the window's
// values, 0 outside it, each limited to [1e-99, 1], then divided by their
// sum so that the gas's populations sum to 1. y0 and y1 hold the
// populations of all levels of the active model (1-based).
//   The stiff integrator (rtol 1e-7, atol 1e-16, at most 1000 steps) does
//   the work; when it fails, the own integrator's result is used instead,
//   without a message. In a time-dependent run the own integrator also runs
//   as a cross-check of a successful stiff integration. When t0 + dt = t0 the
//   stiff integrator does nothing and two lines go to the engine log.
//   Errors: 9999 "nlev < 1 in -solve_ode_eq_for_pops-" when the window holds
//   at most one level; the own integrator's errors are passed on. Timed
//   under engine timers 25 (the whole call) and 59 (the stiff integrator).

#include <cstdint>

void solve_ode_eq_for_pops(const std::int32_t& zone, const std::int32_t& gas, const double* y0, const double& t0,
                           const double& dt, double* y1);

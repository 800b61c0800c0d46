#pragma once
// Time-dependent populations of one zone over one interval of the
// population time grid, with the rates of the zone built from the
// populations at the interval's start.
//
// solve_tdep_rate_eqns(zone, t0, t1, Te, Ti, n_dca, f, ne_other, y_t0, y_t1,
//                      ne): advance_zone_populations (tdep_zone_interval.h)
// with the rate-equation matrix, its level windows, the escape factors and
// the rate coefficients of the zone. Every gas of y_t1 sums to 1; ne is the
// electron density of y_t1. Failures are engine errors.

#include <cstdint>

void solve_tdep_rate_eqns(const std::int32_t& zone, const double& t0, const double& t1, const double& te,
                          const double& ti, const double& n_dca, const double* fractions, const double& ne_other,
                          const double* y_t0, double* y_t1, double& ne);

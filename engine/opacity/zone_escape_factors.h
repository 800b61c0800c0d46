#pragma once
// Local escape-probability trapping fractions of the edges and lines of one
// gas in one zone, over the depth L across the zone
// (get_volume_element_dimensions). The kinetics reach both routines
// through calc_escape_factors_for_gas once connect_opacities has run.
//
// calc_bf_escape_factors(zone, k, P, Te, ne, mode, out): for every
//   transition of gas k of type 6..9 with energy E0 > 0 whose upper level u
//   is the ground level of the next ion (ion stage of u above that of
//   u - 1): tau = (N_k n_l - Y) L pixs0, Y = ne 1.66e-22 N_k n_u gl_over_gu
//   / Te^1.5 the stimulated recombination, tau < 0 taken as 0;
//   out(j) = 0 for tau <= 0.1, else bf_trapping_fraction at x = E0 / Te.
//   mode does not change the result.
// calc_bb_escape_factors(zone, k, P, Te, Ti, ne, out): recomputes the line
//   shapes (calc_avoigt_phinu0); for every line of gas k (types 1..5) with
//   f > 0: out(j) = bb_trapping_fraction at its line-centre depth when
//   that exceeds 0.001, else 0.
// calc_line_center_tau(j, P, N_k, L, tau): max(0, f 0.0265 N_k proflc
//   (n_l - n_u gl_over_gu) L).
// Other transitions keep the value out had. N_k is the gas's number
// density in the zone, P the populations by level (element 1 first).
//
// Failures (engine error 9999, nothing written after them): those of
// get_volume_element_dimensions, and "Exception thrown in -<routine>-:
// Bad value for <...>" for a gas, transition range or level outside the
// model.

#include "engine/state/engine_array.h"

#include <cstdint>

void calc_bf_escape_factors(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                            const double& te, const double& ne, const bool& mode, engine_array<double, 1>& out);
void calc_bb_escape_factors(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                            const double& te, const double& ti, const double& ne, engine_array<double, 1>& out);
void calc_line_center_tau(const std::int32_t& transition, const double* populations, const double& gas_density,
                          const double& length, double& tau);

#pragma once
// Closed-form escape integrals F(tau) of the local escape-probability
// treatment, and the trapping fraction 1 - F(tau) / tau (the share of the
// photons emitted in a zone that are re-absorbed in it). tau is the optical
// depth across the zone at the edge or at line centre.
//
// calc_bf_escape_params(x, P): the seven parameters of a bound-free edge at
//   x = E0 / Te (x limited to 30): P[0] a0, P[1] b, P[2] x, P[3] s1,
//   P[4], P[5], P[6] = s1 + P[4] P[5].
// bf_escape_integral(tau, P): (1 - e^(-a0 tau)) / a0 up to tau = 3, then
//   P[6] - P[4] e^(-u)(u^3 + 3u^2 + 6u + 6), u = b tau^(1/3).
// bb_escape_integral(tau, a): fits for a Doppler (a = 0), Voigt
//   (0 < a < 0.49) and Lorentz (a >= 0.49) line.
// bf_trapping_fraction(F, P, tau) and bb_trapping_fraction(F, a, tau):
//   0 below tau = 0.001 (single precision), else 1 - F(tau) / tau held to
//   [0, 1] (the edge fit exceeds tau at large depths in hot zones).
//
// All are pure functions of their arguments.

#include <array>

using bf_escape_params = std::array<double, 7>;
using bf_escape_integral_fn = double (*)(const double& tau, const bf_escape_params& params);
using bb_escape_integral_fn = double (*)(const double& tau, const double& a);

void calc_bf_escape_params(const double& x, bf_escape_params& params);
double bf_escape_integral(const double& tau, const bf_escape_params& params);
double bb_escape_integral(const double& tau, const double& a);
double bf_trapping_fraction(bf_escape_integral_fn integral, const bf_escape_params& params, const double& tau);
double bb_trapping_fraction(bb_escape_integral_fn integral, const double& a, const double& tau);

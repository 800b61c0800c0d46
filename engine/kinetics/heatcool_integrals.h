#pragma once
// Integrals over one bin of a photon-energy grid, restricted to a window,
// for the radiative heating and cooling rates.
//
// integrate_loglin_overlap(e_lo, e_hi, e1, e2, f1, f2, result): the
//   integral over [max(e_lo, e1), min(e_hi, e2)] of the curve through
//   (e1, f1) and (e2, f2) that is linear in ln f (exact for f = c e^(bE)).
//   0 for an empty bin or overlap, or when f1 or f2 is below 1e-100; f2
//   times the overlap when |f2 - f1| <= 1e-4 f2 (single-precision factor);
//   the linear rule when an exponent of the closed form would exceed 199.
// integrate_linear_overlap(...): the same bin and window, trapezoidal in the
//   end values: overlap width times (f1 + f2) / 2.

void integrate_loglin_overlap(const double& e_lo, const double& e_hi, const double& e1, const double& e2,
                              const double& f1, const double& f2, double& result);
void integrate_linear_overlap(const double& e_lo, const double& e_hi, const double& e1, const double& e2,
                              const double& f1, const double& f2, double& result);

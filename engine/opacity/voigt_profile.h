#pragma once
// The Voigt function H(a, v), normalised so that H(0, v) = e^(-v^2), from
// tables and closed forms (no quadrature), split into the line core and
// the rest.
//
// voigt(a, v, x, w, r, core, rest):
//   a  damping parameter (Lorentz over Doppler width, >= 0);
//   v  detuning in Doppler units (its absolute value V is used);
//   x  relative detuning |E - E0| / E0;
//   w  E0 / Te (0 when no split is wanted);
//   r  E / E0.
//   H comes from, in this order: e^(-V^2) for a = 0; the Lorentz wing
//   a / (sqrt(pi)(a^2 + V^2)) cut off by 1 / (1 + (W/5)^6), W = max(r, 1/r),
//   for V >= 5 or a >= 10; bilinear interpolation in a table over log10 a
//   and V for a above 0.1; the first-order expansion in a with a tabulated
//   Dawson integral otherwise.
//   When the line-wing split switch is 1, core = H / (1 + e^z) with
//   z = 1000 (x - 0.3 / w), 0 once z >= 100 or H <= 0; rest = H - core.
//   Otherwise core = H, rest = 0. No failure path: a NaN argument gives NaN
//   in H and the rest, for the callers' clamps.
//
// A pure function of its arguments and the split switch: safe to call from
// parallel loops.

// Line widths are carried as 4 pi times the width in eV.
inline constexpr double line_width_scale = 12.5663706144;  // 4 pi
inline constexpr double sqrt_pi = 1.772453851;

void voigt(const double& a, const double& v, const double& x, const double& w, const double& r, double& core,
           double& rest);

#pragma once
// Per-zone line shapes of the active atomic model and the profile of one
// line at one photon energy. Widths are 4 pi times the width in eV: a
// Doppler value D gives the detuning v = 4 pi (E - E0) / D.
//
// calc_avoigt_phinu0(Te, Ti, ne): for every bound-bound transition (types
//   1..5) with energy and oscillator strength above 0: D and the Lorentz
//   value G from calc_trans_line_widths, avoigt = G / D, phinu0 = H(a, 0)
//   and proflc = phinu0 / ((D / h) / (4 pi) sqrt(pi)) (s, the profile per
//   Hz at line centre), both single precision. Other transitions keep their
//   values. Every implicit transition whose exit channel is used gets
//   D = widdop_impl sqrt(Ti) + utawdth_impl and G = widstk_impl ne / sqrt(Te)
//   + widnat_impl, the others 0. A D that is not finite and above 0 sets
//   the three values of that line to 0.
// calc_line_profile_values(E, E0, m, Te, s, a, cD, cU, phi0, p, q,
//   out1, out2, out3): with D = cD s + cU (s the square root of Ti; cD, cU
//   and phi0 single-precision values), voigt(a, v, |E - E0| / E0, |E0 / Te|,
//   E / E0) gives core and rest; out1 = core / phi0 p, out2 = core / phi0 q m,
//   out3 = rest / phi0 p, each at least 0 (NaN gives 0). p is the line's
//   absorption factor, q its emission factor, m the emission factor P(E).
//
// calc_line_profile_values is a pure function of its arguments;
// calc_avoigt_phinu0 writes the module's line arrays.

#include <cstdint>

void calc_avoigt_phinu0(const double& te, const double& ti, const double& ne);
void calc_line_profile_values(const double& energy, const double& line_energy, const double& m, const double& te,
                              const double& sqrt_ti, const double& a, const double& doppler_coefficient,
                              const double& extra_width, const double& phi0, const double& p, const double& q,
                              double& out1, double& out2, double& out3);

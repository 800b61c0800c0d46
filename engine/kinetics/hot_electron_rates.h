#pragma once
// Electron-impact rates of one transition from the hot (non-thermal)
// electrons of a zone, given as densities in energy bins
// (energy_elec_bin_bd, hot_elec_density). Rates are per target ion (1/s).
//
// coll_strength(g, it, E): collision strength from the gas's normalised
//   grid times the transition's threshold (the second half generated with
//   the transition's log step for relativistic-format gases), log-log
//   interpolated, linear in ln E where an end is <= 0, 0 at or below the
//   first point, log-log extrapolated above the last (0 if either of the
//   last two values is <= 0).
// coll_exc_xsec / coll_ioniz_xsec: sigma = pi a0^2 Omega / (g_l E / Ry).
// coll_deexc_xsec(it, E, w): sigma_exc(E+dE) w (E+dE)/E; 0 for E <= 0.
// coll_exc_rate_coef_nonmax(k, it, w, up, down): trapezoidal sums of
//   sigma v over the bins; the upward sum starts at the threshold (partial
//   threshold bin), and is 0 only when dE lies at or above the last bin
//   boundary; the downward sum covers every bin.
// coll_ioniz_rate_coef_nonmax(k, it, w, up, down, Teff): the same for
//   ionisation, with three-body recombination by detailed balance at
//   Teff = 2/3 of the mean hot-electron energy, times the hot density.
//   Teff is 0 on every early return.
// electron_speed(E): cm/s, relativistic from 51.1 eV on.

#include <cstdint>

double electron_speed(double energy);
double coll_strength(std::int32_t gas, std::int32_t it, double energy);
double coll_exc_xsec(std::int32_t it, double energy);
double coll_ioniz_xsec(std::int32_t it, double energy);
double coll_deexc_xsec(std::int32_t it, double energy, double weight_ratio);
void coll_exc_rate_coef_nonmax(const std::int32_t& zone, const std::int32_t& it, const double& weight_ratio,
                               double& up, double& down);
void coll_ioniz_rate_coef_nonmax(const std::int32_t& zone, const std::int32_t& it, const double& weight_ratio,
                                 double& up, double& down, double& teff);

#pragma once
// Collisional and autoionisation rate coefficients of every transition of
// the active atomic model for one zone.
//
// set_rate_coefs(k, T, n): T the zone's electron temperature (finite, > 0),
//   n the ion density of its modelled gases (selects the density point of
//   the dielectronic tables), k the zone (selects its hot-electron
//   densities). Fills colldn, collup, radrec, autoiz, elcapt, dielrc and,
//   with hot electrons, collup_he and colldn_he, per transition of types
//   1..9 whose upper/lower weight ratio exceeds 1e-10; other transitions
//   keep their values. Reverse rates follow by detailed balance (Boltzmann
//   for excitation, Saha with 1.66e-22 cm^3 eV^1.5 for ionisation and
//   dielectronic capture). An overflow of the guarded exponential leaves
//   engine error 9999 set; the caller tests it.
//
// Table routines: the tables hold ln of a rate coefficient on the gas's
// temperature grid (uniform in log10); in the grid the value is e^(linear
// interpolation), outside it a physical law extrapolates from the end
// point, and the result carries the run's multiplier of the process:
//   de-excitation          ~ T^-1/2 on both sides
//   three-body recomb.     (Te/T)^2, or the ionisation-threshold form
//   radiative recomb.      ~ T^-1/2 x e^x E1(x) (x = dE/T), 0 for dE <= 0
//   dielectronic recomb.   0 below, ~ T^-3/2 e^(-|dE|/T) above the grid
//
// x_exp_e1(x) = x e^x E1(x): 0 below 1e-8, exactly 1 above 100.

#include <cstdint>

void set_rate_coefs(const std::int32_t& zone, const double& te, const double& n_ions);

double coll_deexc_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                            std::int32_t it2);
double coll_recomb_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                             std::int32_t it2);
double rad_recomb_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                            std::int32_t it2);
double diel_recomb_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                             std::int32_t it2, double wd, std::int32_t id1, std::int32_t id2);

double x_exp_e1(double x);
double expint_e1(double x);

// Position of a value on a grid uniform in log10: the two points and the
// weight of the first, clamped to the grid's first and last interval.
struct grid_position {
    std::int32_t first = 1;
    std::int32_t second = 2;
    double weight = 1.0;
};
grid_position locate_on_log_grid(double value, double grid_min, double log_step, std::int32_t points);

// Saha constant h^3/(2 pi m_e)^1.5 in cm^3 eV^1.5, held in single precision.
inline constexpr double saha_constant = static_cast<double>(1.66e-22F);

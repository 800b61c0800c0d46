#pragma once
// The cumulative Planck and Rosseland weight integrals in the reduced
// photon energy x = E/T:
//   P(x) = integral from 0 to x of t^3 / (e^t - 1) dt       (-> pi^4/15)
//   R(x) = integral from 0 to x of t^4 e^t / (e^t - 1)^2 dt (-> 4 pi^4/15)
//
// init_planck_rosseland_tables() fills ln P and ln R at the 1000 reduced
// energies x_i = 0.005 * 6000^((i - 1) / 999); the run's initialisation
// calls it once, before any regrouping.
// planck_integral(x), rosseland_integral(x): x^3/3 below x = 0.00505,
// three-point Lagrange interpolation of the logarithm in the tables up to
// x = 20, and the closed form of the first asymptotic term above.
// gint(kind, x1, x2): the integral from x1 to x2 (x1 <= x2) of the Planck
// (kind 5) or the Rosseland (kind 6) weight; any other kind raises engine
// error 1 "FATAL ERROR:  Bad value for integral specifier <kind
// in I3>[Exception thrown in -gint-]" and returns 0.

#include <array>
#include <cstdint>

inline constexpr int planck_table_points = 1000;

struct planck_rosseland_tables_type {
    std::array<double, planck_table_points> log_planck_integral{};
    std::array<double, planck_table_points> log_rosseland_integral{};
};
planck_rosseland_tables_type& planck_rosseland_tables();

void init_planck_rosseland_tables();
double planck_integral(const double& x);
double rosseland_integral(const double& x);
double gint(const std::int32_t& kind, const double& x1, const double& x2);

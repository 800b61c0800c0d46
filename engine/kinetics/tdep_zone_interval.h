#pragma once
// One interval of the population time grid for one zone: every gas of the
// zone is integrated from the populations at t0 to t1 with rates held at
// their values for t0.
//
// advance_zone_populations(rates, zone, t0, t1, Te, Ti, n_dca, f, ne_other,
//                          y_t0, y_t1, ne):
//   1. The zone's rates are prepared (level windows, escape factors, rate
//      coefficients) with the electron density of the populations at t0,
//      which is recomputed first: the ne handed in may belong to another
//      zone or not be set yet.
//   2. For every gas with fraction f[g-1] >= 1e-14 its photo-rates of the
//      non-local field are loaded (load_nonlocal_rad_rates), its matrix is
//      built and, when t1 > t0, its populations integrated
//      (solve_ode_eq_for_pops);
//      otherwise, and for the gases below that fraction, the t0 populations
//      of the gas are copied, so that every gas of y_t1 sums to 1.
//   3. ne is recomputed from y_t1 and the rate matrix released.
// y_t0 and y_t1 hold the populations of all levels of the active model
// (1-based), f the fraction of every gas. The first engine error ends the
// call (the matrix is released). Timed under engine timer 24.

#include <cstdint>

// The rate builders the interval relies on.
class tdep_rate_services {
public:
    virtual ~tdep_rate_services() = default;
    // Level windows, escape factors and rate coefficients of the zone, for
    // the populations y and electron density ne at the interval's start.
    virtual void prepare_zone(std::int32_t zone, const double* y, double te, double ti, double n_dca, double ne) = 0;
    // The rate matrix of one gas (with the gas's own escape corrections),
    // made the matrix of tdep_rate_system.h.
    virtual void build_gas_matrix(std::int32_t zone, std::int32_t gas, const double* y, double ne, double te,
                                  double n_dca, const double* fractions) = 0;
    virtual void release_zone() = 0;
};

inline constexpr double smallest_modelled_gas_fraction = 1.0e-14;

void advance_zone_populations(tdep_rate_services& rates, std::int32_t zone, double t0, double t1, double te,
                              double ti, double n_dca, const double* fractions, double ne_other, const double* y_t0,
                              double* y_t1, double& ne);

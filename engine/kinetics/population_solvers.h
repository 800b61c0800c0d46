#pragma once
// The collisional-radiative solvers as the zone population driver reaches
// them: solve_stat_eq_eqns and solve_tdep_rate_eqns in a run; tests put
// recording doubles in their place.
//
// steady_state(k, Te, Ti, n_dca, f, ne_other, P, ne)
// time_dependent(k, t0, t1, Te, Ti, n_dca, f, ne_other, P0, P, ne)
// Both return the populations as fractions of their own gas and the zone's
// electron density, and report failures through the engine error state.

#include <cstdint>

using steady_state_solver = void (*)(const std::int32_t& zone, const double& te, const double& ti, const double& n_dca,
                                     const double* fractions, const double& ne_other, double* populations, double& ne);
using time_dependent_solver = void (*)(const std::int32_t& zone, const double& t0, const double& t1, const double& te,
                                       const double& ti, const double& n_dca, const double* fractions,
                                       const double& ne_other, const double* initial, double* populations,
                                       double& ne);

struct population_solvers_type {
    steady_state_solver steady_state;
    time_dependent_solver time_dependent;
};
population_solvers_type& population_solvers();
// The entries a run starts with.
population_solvers_type default_population_solvers();

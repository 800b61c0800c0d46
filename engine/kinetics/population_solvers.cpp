#include "engine/kinetics/population_solvers.h"

#include "engine/state/engine_error.h"

namespace {

void steady_state_unavailable(const std::int32_t&, const double&, const double&, const double&, const double*,
                              const double&, double*, double&)
{
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -solve_stat_eq_eqns-:  population method not available yet");
}

void time_dependent_unavailable(const std::int32_t&, const double&, const double&, const double&, const double&,
                                const double&, const double*, const double&, const double*, double*, double&)
{
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -solve_tdep_rate_eqns-:  population method not available yet");
}

}  // namespace

population_solvers_type default_population_solvers()
{
    return {&steady_state_unavailable, &time_dependent_unavailable};
}

population_solvers_type& population_solvers()
{
    static population_solvers_type solvers = default_population_solvers();
    return solvers;
}

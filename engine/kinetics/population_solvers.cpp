#include "engine/kinetics/population_solvers.h"

#include "engine/kinetics/tdep_rate_eqns.h"
#include "engine/state/engine_error.h"

namespace {

void steady_state_unavailable(const std::int32_t&, const double&, const double&, const double&, const double*,
                              const double&, double*, double&)
{
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -solve_stat_eq_eqns-:  population method not available yet");
}

}  // namespace

population_solvers_type default_population_solvers()
{
    return {&steady_state_unavailable, &solve_tdep_rate_eqns};
}

population_solvers_type& population_solvers()
{
    static population_solvers_type solvers = default_population_solvers();
    return solvers;
}

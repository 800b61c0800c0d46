/*
 * Holds one shared, modifiable table of solver entries, set to the defaults on first use; a
 * replaced entry stays until changed again.
 */
#include "engine/kinetics/population_solvers.h"

#include "engine/kinetics/steady_state_populations.h"
#include "engine/kinetics/tdep_rate_eqns.h"

population_solvers_type default_population_solvers()
{
    return {&solve_stat_eq_eqns, &solve_tdep_rate_eqns};
}

population_solvers_type& population_solvers()
{
    static population_solvers_type solvers = default_population_solvers();
    return solvers;
}

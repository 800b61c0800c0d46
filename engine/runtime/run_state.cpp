/*
 * Holds the run switches and the run state as function-local statics, each built on first use and
 * shared by all callers.
 */
#include "engine/runtime/run_state.h"

run_switches_type& run_switches()
{
    static run_switches_type switches;
    return switches;
}

run_state_type& run_state()
{
    static run_state_type state;
    return state;
}

void clear_population_flags()
{
    run_state_type& state = run_state();
    state.nonlocal_pops_computed = false;
    state.local_pops_computed = false;
    state.local_pops_ready = false;
}

#pragma once
// One gas whose levels 1..n all take part in the zone's kinetics, made the
// active atomic model: the gas behind the time-dependent population tests
// and their benchmark.

#include "engine/state/active_atomic_model.h"
#include "engine/state/module_atomic.h"

inline void set_up_single_gas_window(int n)
{
    module_atomic& atomic = atomic_module();
    atomic.num_atomic_species = 1;
    alloc_initial_module_atomic();
    atomic.num_levels_group_pop = n;
    atomic.lkmin_group_pop(1) = 1;
    atomic.lkmax_group_pop(1) = n;
    atomic.lminzn(1) = 1;
    atomic.lmaxzn(1) = n;
    atomic.nlevzn(1) = n;
    set_active_atomic_model(0);
}

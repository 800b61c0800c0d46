/*
 * Each routine sets its zone count before the allocation that depends on it, and binds the view
 * last, once the storage exists. The allocation is requested by the function's own name, so
 * renaming a function changes the request.
 */
#include "engine/kinetics/population_stores.h"

#include "engine/runtime/run_state.h"
#include "engine/state/module_registry.h"

void allocate_dcazone_pop_arrays()
{
    module_population_stores& s = population_stores_module();
    s.num_dca_store_zones = run_state().num_dca_zones;
    run_allocation_routine(__func__);
    s.dca_zone_populs.associate(s.dca_zone_populs_group_pop);
}

void allocate_local_popul_arrays()
{
    module_population_stores& s = population_stores_module();
    s.num_local_store_zones = run_state().num_intersected_zones;
    run_allocation_routine(__func__);
    s.stored_local_pop.associate(s.stored_local_pop_group_pop);
}

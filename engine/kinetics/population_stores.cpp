#include "engine/kinetics/population_stores.h"

#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_atomic.h"

population_stores_type& population_stores()
{
    static population_stores_type stores;
    return stores;
}

nonlocal_zone_maps_type& nonlocal_zone_maps()
{
    static nonlocal_zone_maps_type maps;
    return maps;
}

void allocate_dcazone_pop_arrays()
{
    constexpr const char* owner = "allocate_dcazone_pop_arrays";
    population_stores_type& s = population_stores();
    const module_atomic& a = atomic_module();
    allocate_r8_2d(s.dca_zone_populs_level, "dca_zone_populs_level", owner, a.num_levels_level,
                   run_state().num_dca_zones, 0.0);
    allocate_r8_2d(s.dca_zone_populs_group_pop, "dca_zone_populs_group_pop", owner, a.num_levels_group_pop,
                   run_state().num_dca_zones, 0.0);
    allocate_r8_2d(s.dca_zone_populs_group_spec, "dca_zone_populs_group_spec", owner, a.num_levels_group_spec,
                   run_state().num_dca_zones, 0.0);
    s.dca_zone_populs.associate(s.dca_zone_populs_group_pop);
}

void allocate_local_popul_arrays()
{
    constexpr const char* owner = "allocate_local_popul_arrays";
    population_stores_type& s = population_stores();
    const module_atomic& a = atomic_module();
    allocate_r8_2d(s.stored_local_pop_level, "stored_local_pop_level", owner, a.num_levels_level,
                   run_state().num_intersected_zones, 0.0);
    allocate_r8_2d(s.stored_local_pop_group_pop, "stored_local_pop_group_pop", owner, a.num_levels_group_pop,
                   run_state().num_intersected_zones, 0.0);
    allocate_r8_2d(s.stored_local_pop_group_spec, "stored_local_pop_group_spec", owner, a.num_levels_group_spec,
                   run_state().num_intersected_zones, 0.0);
    allocate_r8_1d(s.stored_local_e_dens, "stored_local_e_dens", owner, run_state().num_intersected_zones, 0.0);
    s.stored_local_pop.associate(s.stored_local_pop_group_pop);
}

#pragma once
// Zones of both kinds for the tests of the population stores: count DCA
// zones and count intersected zones, zone z on hydro zone first_hydro + z - 1,
// with the stores allocated for the active counts.

#include "engine/kinetics/population_stores.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"

#include <cstdint>

inline void set_population_zones(std::int32_t count, std::int32_t first_hydro)
{
    run_state().num_dca_zones = count;
    run_state().num_intersected_zones = count;
    allocate_i4_1d(run_state().intersected_zone_index, "intersected_zone_index", "test", count, 0);
    allocate_i4_1d(population_stores_module().hydro_zone_from_dca, "hydro_zone_from_dca", "test", count, 0);
    for (std::int32_t z = 1; z <= count; ++z)
        run_state().intersected_zone_index(z) = population_stores_module().hydro_zone_from_dca(z) = first_hydro + z - 1;
    allocate_local_popul_arrays();
    allocate_dcazone_pop_arrays();
}

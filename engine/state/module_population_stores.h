#pragma once
// module_population_stores: the population stores of a step and the zone
// maps of the non-local zones. Counts and arrays are declared once, in
// module_population_stores_arrays.def; the kinetics allocate the stores
// (allocate_dcazone_pop_arrays, allocate_local_popul_arrays) and point the
// two views at the population-model stores, re-pointing them when they
// switch to the spectral model.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_population_stores {
    // dca_zone_populs: a DCA zone store; stored_local_pop: a local store.
    engine_array_view<double, 2> dca_zone_populs{"dca_zone_populs"};
    engine_array_view<double, 2> stored_local_pop{"stored_local_pop"};
#include "engine/state/module_members_begin.h"
#include "engine/state/module_population_stores_arrays.def"
#include "engine/state/module_table_end.h"
};

module_population_stores& population_stores_module();

#pragma once
// The population stores of a step and the zone maps of the non-local zones.
//
// Stores are laid out group by zone: column z holds the populations of one
// zone, so a zone's populations are contiguous.
//   dca_zone_populs_*     non-local (DCA) zone z = 1..num_dca_zones, by full
//                         level, by population-model group and by spectral
//                         group; `dca_zone_populs` views the group_pop one.
//   stored_local_pop_*    intersected zone z = 1..num_intersected_zones, the
//                         same three; `stored_local_pop` views the group_pop
//                         one.
//   stored_local_e_dens   electron density per intersected zone.
//
// allocate_dcazone_pop_arrays and allocate_local_popul_arrays (re)allocate
// them zero-filled for the current counts and point the two views at the
// population-model stores (the kinetics re-points them when it switches the
// active model); failures go through report_alloc_error (error 9000).

#include "engine/state/engine_array.h"

#include <cstdint>

struct population_stores_type {
    engine_array<double, 2> dca_zone_populs_level{"dca_zone_populs_level"};
    engine_array<double, 2> dca_zone_populs_group_pop{"dca_zone_populs_group_pop"};
    engine_array<double, 2> dca_zone_populs_group_spec{"dca_zone_populs_group_spec"};
    engine_array<double, 2> stored_local_pop_level{"stored_local_pop_level"};
    engine_array<double, 2> stored_local_pop_group_pop{"stored_local_pop_group_pop"};
    engine_array<double, 2> stored_local_pop_group_spec{"stored_local_pop_group_spec"};
    engine_array<double, 1> stored_local_e_dens{"stored_local_e_dens"};
    engine_array_view<double, 2> dca_zone_populs{"dca_zone_populs"};
    engine_array_view<double, 2> stored_local_pop{"stored_local_pop"};
};
population_stores_type& population_stores();

// Zone maps of the non-local zones (filled by their set-up; the counts of
// the rate zones and photo transitions are those of module_photon_grid).
struct nonlocal_zone_maps_type {
    engine_array<std::int32_t, 1> dca_zone_index{"dca_zone_index"};            // per zone: its DCA zone
    engine_array<std::int32_t, 1> hydro_zone_from_dca{"hydro_zone_from_dca"};  // per DCA zone: its zone
    engine_array<std::int32_t, 1> rr_dca_zone_index{"rr_dca_zone_index"};      // per zone: non-local zone, <= 0 none
};
nonlocal_zone_maps_type& nonlocal_zone_maps();

void allocate_dcazone_pop_arrays();
void allocate_local_popul_arrays();

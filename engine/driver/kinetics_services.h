#pragma once
// Services of the atomic kinetics that the phases of a step call, and the
// population storage they share with the phases. Defined in
// standins_kinetics.cpp until the kinetics code is built.

#include "engine/state/engine_array.h"

#include <cstdint>

inline constexpr std::int32_t population_kind_local = 0;
inline constexpr std::int32_t population_kind_nonlocal = 1;

// Local populations are stored per intersected zone (row z of a store is
// the zone intersected_zone_index(z)); non-local ones per zone.
struct popul_storage_type {
    engine_array<double, 1> stored_local_e_dens{"stored_local_e_dens"};
    engine_array<double, 2> stored_local_pop_level{"stored_local_pop_level"};
    engine_array<double, 2> stored_local_pop_group_pop{"stored_local_pop_group_pop"};
    engine_array<double, 2> stored_local_pop_group_spec{"stored_local_pop_group_spec"};
    engine_array<double, 2> dca_zone_populs_group_pop{"dca_zone_populs_group_pop"};
    engine_array_view<double, 2> stored_local_pop{"stored_local_pop"};
    engine_array_view<double, 2> dca_zone_populs{"dca_zone_populs"};
};
popul_storage_type& popul_storage();

void allocate_popul_storage_arrays();
// Populations of one zone (num_levels values of the active model) and its
// electron density.
void calc_pops_n_elec_dens(const std::int32_t& zone, double& elec_density, double* populations);
void init3();

// Population files of the step's time index.
void read_populations(std::int32_t kind, std::int32_t unused, bool& found);
void write_populations(std::int32_t kind);

// Carry-over of the populations from the population model to the spectral one.
void expand_dca_zone_pops_to_levels();
void collapse_dca_zone_pops_to_spec_groups();
void expand_local_pops_to_levels();
void collapse_local_pops_to_spec_groups();

// Non-local zones.
void init_nonlocal_dca_params();
void init_pops_for_all_zones();
void update_dca_zone_elec_dens();
void compute_nonlocal_dca_populs();
// Marks the zones whose populations the kinetics computes; count receives
// their number. is_dca_zone has one entry per zone.
void mark_dca_zones(std::int32_t& count, engine_array<engine_logical, 1>& is_dca_zone);

void save_max_iz_fracs_nonlocal();
void save_max_iz_fracs_local();
void calc_heatcool_rates(std::int32_t time_index);

// STAND-IN: the atomic kinetics as the phases of a step reach it.
// Replaced by the issues "LTE populations and continuum lowering"
// (allocate_popul_storage_arrays, calc_pops_n_elec_dens, init3), "Population
// files, carry-over to the spectral model, non-local zone set-up and line
// strengths" (population files, carry-over, non-local zone set-up, line
// strengths) and the non-local transport batch (compute_nonlocal_dca_populs,
// calc_heatcool_rates). Neutral: nothing found, nothing marked, zero
// populations, unless standin_script() says otherwise.

#include "engine/driver/active_counts.h"
#include "engine/driver/kinetics_services.h"
#include "engine/driver/run_state.h"
#include "engine/driver/standin_script.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"

#include <algorithm>

popul_storage_type& popul_storage()
{
    static popul_storage_type storage;
    return storage;
}

void allocate_popul_storage_arrays()
{
    constexpr std::string_view owner = "allocate_popul_storage_arrays";
    popul_storage_type& storage = popul_storage();
    const module_atomic& atomic = atomic_module();
    allocate_r8_1d(storage.stored_local_e_dens, "stored_local_e_dens", owner, num_intersected_zones, 0.0);
    allocate_r8_2d(storage.stored_local_pop_level, "stored_local_pop_level", owner, atomic.num_levels_level,
                   num_intersected_zones, 0.0);
    allocate_r8_2d(storage.stored_local_pop_group_pop, "stored_local_pop_group_pop", owner,
                   atomic.num_levels_group_pop, num_intersected_zones, 0.0);
    allocate_r8_2d(storage.stored_local_pop_group_spec, "stored_local_pop_group_spec", owner,
                   atomic.num_levels_group_spec, num_intersected_zones, 0.0);
    allocate_r8_2d(storage.dca_zone_populs_group_pop, "dca_zone_populs_group_pop", owner,
                   atomic.num_levels_group_pop, plasma_module().num_zones, 0.0);
}

void calc_pops_n_elec_dens(const std::int32_t& /*zone*/, double& elec_density, double* populations)
{
    const standin_script_type& script = standin_script();
    std::fill_n(populations, std::max(active_num_levels(), 0), script.local_population);
    elec_density = script.local_elec_density;
}

void init3() {}

void read_populations(std::int32_t kind, std::int32_t /*unused*/, bool& found)
{
    const standin_script_type& script = standin_script();
    found = kind == population_kind_local ? script.local_populations_found : script.nonlocal_populations_found;
}

void write_populations(std::int32_t /*kind*/) {}

void expand_dca_zone_pops_to_levels() {}
void collapse_dca_zone_pops_to_spec_groups() {}
void expand_local_pops_to_levels() {}
void collapse_local_pops_to_spec_groups() {}

void init_nonlocal_dca_params() {}
void init_pops_for_all_zones() {}
void update_dca_zone_elec_dens() {}
void compute_nonlocal_dca_populs() {}

void mark_dca_zones(std::int32_t& count, engine_array<engine_logical, 1>& is_dca_zone)
{
    is_dca_zone.fill(false);
    count = 0;
    for (const std::int32_t zone : standin_script().dca_zones) {
        if (zone < 1 || zone > is_dca_zone.extent(1) || is_dca_zone(zone))
            continue;
        is_dca_zone(zone) = true;
        ++count;
    }
}

void save_max_iz_fracs_nonlocal() {}
void save_max_iz_fracs_local() {}
void calc_heatcool_rates(std::int32_t /*time_index*/) {}

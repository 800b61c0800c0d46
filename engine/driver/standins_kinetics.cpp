// STAND-IN: the atomic kinetics as the phases of a step reach it.
// Replaced by the issue "Population files, carry-over to the spectral model,
// non-local zone set-up and line strengths" (population files, carry-over,
// non-local zone set-up, line strengths) and the non-local transport batch
// (compute_nonlocal_dca_populs, calc_heatcool_rates). Neutral: nothing
// found, nothing marked, unless standin_script() says otherwise.

#include "engine/driver/kinetics_services.h"
#include "engine/driver/standin_script.h"

void read_populations(const std::int32_t& kind, bool& found)
{
    const standin_script_type& script = standin_script();
    found = kind == population_kind_local ? script.local_populations_found : script.nonlocal_populations_found;
}

void write_populations(std::int32_t /*kind*/) {}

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

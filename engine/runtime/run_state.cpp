#include "engine/runtime/run_state.h"

run_switches_type& run_switches()
{
    static run_switches_type switches;
    return switches;
}

std::string workspace_copy_path;

bool nonlocal_pops_computed = false;
bool local_pops_computed = false;
bool local_pops_ready = false;
bool nonlocal_phase_active = false;

void clear_population_flags()
{
    nonlocal_pops_computed = false;
    local_pops_computed = false;
    local_pops_ready = false;
}

std::int32_t num_tdep_pop_times = 0;
engine_array<double, 1> tdep_pop_simulation_time{"tdep_pop_simulation_time"};

std::int32_t num_intersected_zones = 0;
std::int32_t num_dca_zones = 0;
engine_array<std::int32_t, 1> intersected_zone_index{"intersected_zone_index"};
engine_array<std::int32_t, 1> intersected_zone_index_reverse{"intersected_zone_index_reverse"};

double distance_to_detector = 0.0;
double detector_view_distance = 0.0;

std::array<std::int32_t, engine_warning_slots> engine_warning_counts{};

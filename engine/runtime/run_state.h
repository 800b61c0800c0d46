#pragma once
// Engine values of the run driver and its phase frames.
//
//   run_switches()        the settings that choose the phases of a step;
//                         the store of the run input sets them.
//   run_state():
//   workspace-copy path   the run's copy of the workspace (.swc).
//   population flags      whether populations of an earlier step are kept
//                         (time-dependent runs) and whether the local
//                         populations of the step are in storage.
//   ionisation time grid  num_tdep_pop_times and tdep_pop_simulation_time
//                         (num_tdep_pop_times + 1 entries).
//   intersected zones     the zones the lines of sight cross (1-based zone
//                         numbers) and the reverse index (0 elsewhere).
//   detector distances    computed by init2.
//   warning counts        how often each numbered warning was posted in
//                         the run.

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <string>

struct run_switches_type {
    std::int32_t nonlocal_dca_population_model = 0;  // 1: non-local populations
    bool keep_local_populs = false;                  // populations zone by zone
    bool tdep_populations = false;                   // populations follow time
    std::int32_t popul_soln_method = 1;              // 2: ionisation time grid
    bool write_heatcool_rates = false;
    std::int32_t photoexcitation_model = 0;
    std::int32_t photoionization_model = 0;
    bool write_level_tables = false;                 // level tables in the .etd
};
run_switches_type& run_switches();

// Limits how often each numbered warning is repeated in a run.
inline constexpr int engine_warning_slots = 100;

struct run_state_type {
    std::string workspace_copy_path;

    bool nonlocal_pops_computed = false;
    bool local_pops_computed = false;
    bool local_pops_ready = false;
    bool nonlocal_phase_active = false;

    std::int32_t num_tdep_pop_times = 0;
    engine_array<double, 1> tdep_pop_simulation_time{"tdep_pop_simulation_time"};

    std::int32_t num_intersected_zones = 0;
    std::int32_t num_dca_zones = 0;
    engine_array<std::int32_t, 1> intersected_zone_index{"intersected_zone_index"};
    engine_array<std::int32_t, 1> intersected_zone_index_reverse{"intersected_zone_index_reverse"};

    double distance_to_detector = 0.0;
    double detector_view_distance = 0.0;

    std::array<std::int32_t, engine_warning_slots> engine_warning_counts{};
};
run_state_type& run_state();

// Clears the three flags that let a step reuse populations of an earlier one.
void clear_population_flags();

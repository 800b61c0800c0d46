#pragma once
// The simulation-data model that every loader leaves behind: the mesh, the
// zone arrays beside the plasma module's, the hot-electron data and the
// data-set times. Engine units: cm, g/cm^3, eV, s.

#include "engine/state/engine_array.h"

#include <cstdint>

// Mesh of the loaded data set.
struct module_hydro_grid_type {
    std::int32_t num_dimensions = 0;  // 1, 2 or 3
    std::int32_t num_nodes = 0;
    std::int32_t num_blocks = 0;
    std::int32_t max_nodes_per_element = 0;  // at most 8 once a load has finished
    // (num_nodes, num_dimensions), cm
    engine_array<float, 2> node_position{"node_position"};
    // (max_nodes_per_element, num_zones): 1-based node numbers, -1 beyond
    // the zone's own nodes
    engine_array<std::int32_t, 2> node_indices_for_element{"node_indices_for_element"};
    engine_array<std::int32_t, 1> num_nodes_for_element{"num_nodes_for_element"};
    // zones of block 1 come first, then those of block 2, ...
    engine_array<std::int32_t, 1> num_zones_in_block{"num_zones_in_block"};
};

// Per-zone results of later stages and the hot-electron data.
struct module_hydro_zone_type {
    engine_array<double, 1> cooling_rate{"cooling_rate"};
    engine_array<double, 1> heating_rate{"heating_rate"};
    engine_array<double, 1> rad_energy_density{"rad_energy_density"};
    engine_array<double, 1> mean_intensity{"mean_intensity"};
    engine_array<double, 1> mean_flux{"mean_flux"};  // num_zones + 1

    bool include_hot_electrons = true;
    std::int32_t num_energy_bins = 0;
    engine_array<float, 1> hot_elec_fraction{"hot_elec_fraction"};
    engine_array<float, 2> hot_elec_density{"hot_elec_density"};  // (bins, zones)
    engine_array<double, 1> energy_elec_bin_bd{"energy_elec_bin_bd"};  // bins + 1
    engine_array<double, 1> vel_elec_bin_bd{"vel_elec_bin_bd"};        // bins + 1

    // 1 where a zone holds an opaque-emitter material.
    engine_array<std::int32_t, 1> zone_is_opaque{"zone_is_opaque"};
};

// The data-set times and the one loaded.
struct module_hydro_times_type {
    engine_array<double, 1> hydro_sim_times{"hydro_sim_times"};  // s, file order
    std::int32_t num_hydro_sim_times = 0;
    double hydro_sim_time = 0.0;  // s
    std::int32_t time_index = 0;  // data set of the current step, from 1
    // Set by a file whose title begins "Didudirad"; stays set for the process.
    bool didudirad_mesh_flag = false;
    // Lower data set of the last time interpolation: the step's hot-electron
    // bins are read there.
    std::int32_t interpolation_lower_data_set = 0;
};

// The radiation field that the non-local transport keeps from its previous
// iteration; forgotten whenever a new mesh is allocated.
struct module_nonlocal_memory_type {
    engine_array<double, 2> rad_en_dens_all_zones_old{"rad_en_dens_all_zones_old"};
    std::int32_t num_stored_photon_energies = 0;
};

module_hydro_grid_type& module_hydro_grid();
module_hydro_zone_type& module_hydro_zone();
module_hydro_times_type& module_hydro_times();
module_nonlocal_memory_type& module_nonlocal_memory();

#pragma once
// Run-input values that the simulation-data input reads and that the store
// of the run input sets from the workspace. Declared here until that store
// exists; tests set them directly.
//
// Texts keep the engine's fixed-length semantics loosely: a name ends at its
// first NUL and trailing blanks do not count (see hydro_text.h).

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <string>

// The grid settings that the store of the spatial-grid parameters keeps and
// that the simulation-data phase restores at every call (a conversion to one
// dimension rewrites the working geometry code).
struct spatial_grid_settings {
    std::int32_t geometry_type = 0;  // 111 .. 311; hundreds digit = dimensions
    std::int32_t num_repeating_sectors = 0;
    // 1 EXODUS-II, 2 PDB (refused), 3 uniform cell, 4 none, 5 LSP, 6 LSP-2.
    std::int32_t input_data_type = 0;
    std::int32_t convert_to_1d_flag = 0;  // 3: run 2-D RZ data as 1-D spherical
    std::array<double, 6> grid_cutoffs{};  // x min, x max, y min, y max, z min, z max
};

struct hydro_input_settings_type {
    std::string datafile_name = "null";
    // 0 coordinates, 1 coordinates plus displacements, 2 nodal positions.
    std::int32_t node_position_read_mode = 0;
    // 0 material variables are partial densities, 1 volume fractions.
    std::int32_t density_lookup_mode = 0;
    std::array<std::string, 3> kw_coord;
    std::array<std::string, 3> kw_displ;
    std::string kw_elec_temperature;
    std::string kw_ion_temperature;
    std::string kw_rad_temperature;
    std::string kw_total_density;
    engine_text_array kw_volume_fraction{"kw_volume_fraction"};  // 33 characters x num_materials
    std::string distance_units = "cm";
    std::string density_units = "g/cm^3";
    std::string temperature_units = "eV";

    // Working grid settings, and the copy the store made of them
    // (keep_spatial_grid_settings).
    spatial_grid_settings grid;
    spatial_grid_settings stored_grid;

    std::int32_t time_dependent_run = 0;  // 0 steady state, 1 time dependent
    engine_array<double, 1> time_dependent_sim_times{"time_dependent_sim_times"};  // s
};

hydro_input_settings_type& hydro_input_settings();

// stored_grid := grid, as the store of the spatial-grid parameters does.
void keep_spatial_grid_settings();

#pragma once
// Readers of LSP particle-in-cell files (input type 5). Each opens the
// file, reads what it needs from the start and leaves its results in the
// engine state; failures raise engine error 9999 (9000 for allocation)
// and return. Paths are the engine's blank-padded texts; data-set indices
// count from 1 and must lie inside the file's data sets.
//
// get_lsp_grid, get_lsp_temp_dens and get_lsp_species_masses read with the
// counts that get_lsp_info left for the same file.

#include <cstdint>
#include <span>
#include <string>

// Header and first block: num_hydro_sim_times, species and their kinds,
// grid cells, zones, energy bins; num_dimensions 2 and num_blocks 1.
void get_lsp_info(const std::string& path);
// num_hydro_sim_times and hydro_sim_times (s).
void get_lsp_dataset_times(const std::string& path);
void get_lsp_dataset_time(const std::string& path, std::int32_t index, double& time);
// Mass of every species in electron masses, -1.0 for an electron species.
void get_lsp_species_masses(const std::string& path, std::span<double> masses);
// num_nodes and node_position (file units) of data set `index`.
void get_lsp_grid(const std::string& path, std::int32_t index);
// Connectivity of the structured grid the header reader found (LSP and LSP-2).
void get_lsp_connectivity();
// material_density (g/cm^3 once the run's atomic weights are applied),
// ion_temperature and elec_temperature of data set `index`.
void get_lsp_temp_dens(const std::string& path, std::int32_t index);

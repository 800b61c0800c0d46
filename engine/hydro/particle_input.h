#pragma once
// The LSP and LSP-2 particle-in-cell sources (input types 5 and 6): loading
// one data set into the simulation-data model, the grid of the set-up
// application's grid query, and the time interpolation between two data
// sets. LSP values are converted from the run's unit settings; LSP-2 values
// have the fixed units of their format.

#include <cstdint>
#include <string>

// Mesh, connectivity, time (returned in hydro_sim_time), zone state and
// hot electrons of data set `time_index`. `status` is left alone: failures
// go to the engine error state.
void get_lsp_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                        std::int32_t& status, double& hydro_sim_time);
void get_lsp2_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                         std::int32_t& status, double& hydro_sim_time);

// node_position of data set `index` of datafile_name for input types 5 and
// 6 (nothing for others); status 1 after a reported failure.
void get_lsp_hydro_grid_data(std::int32_t index, std::int32_t& status);

// Zone state between data sets i1 and i2 (w the weight of i2), with the
// hot-electron densities when the run includes them.
void interpolate_lsp_temp_dens(std::int32_t i1, std::int32_t i2, double w);
void interpolate_lsp2_temp_dens(std::int32_t i1, std::int32_t i2, double w);
void interpolate_lsp_hot_elec_dens(std::int32_t i1, std::int32_t i2, double w);
void interpolate_lsp2_hot_elec_dens(std::int32_t i1, std::int32_t i2, double w);

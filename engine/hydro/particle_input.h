#pragma once
// The LSP and LSP-2 particle-in-cell sources (input types 5 and 6).
//
// NOT BUILT YET: every entry raises engine error 1 "LSP input is not built
// yet" until the particle-in-cell readers replace these bodies.

#include <cstdint>
#include <string>

void get_lsp_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                        std::int32_t& status, double& hydro_sim_time);
void get_lsp2_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                         std::int32_t& status, double& hydro_sim_time);
// Hot-electron bin boundaries of data set `time_index`.
void get_lsp_elec_bin_bd(const std::string& datafile_name, std::int32_t time_index);
void get_lsp2_elec_bin_bd(const std::string& datafile_name, std::int32_t time_index);
void interpolate_lsp_temp_dens(std::int32_t j1, std::int32_t j2, double w);
void interpolate_lsp2_temp_dens(std::int32_t j1, std::int32_t j2, double w);

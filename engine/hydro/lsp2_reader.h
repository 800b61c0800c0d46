#pragma once
// Readers of LSP-2 particle-in-cell files (input type 6): one data set, or
// a concatenated list of them. Units are fixed by the format (ps, µm, eV,
// cm^-3); failures raise engine error 9999 (9000 for allocation) and
// return. The block readers rely on get_lsp2_info having read the same
// file first.

#include <cstdint>
#include <span>
#include <string>

// Header: data-set times (s), species and their masses (atomic mass units,
// into `masses`, which holds at least the file's species), dimensions,
// grid cells along axes 1 and 3, zones and energy bins. Only cylindrical
// geometry is accepted.
void get_lsp2_info(const std::string& path, std::span<double> masses);
void get_lsp2_dataset_time(const std::string& path, std::int32_t index, double& time);
// num_nodes and node_position (cm) of data set `index`.
void get_lsp2_grid(const std::string& path, std::int32_t index);
// material_density (g/cm^3), ion_temperature and elec_temperature (equal).
void get_lsp2_temp_dens(const std::string& path, std::int32_t index);

#pragma once
// Hot electrons of LSP and LSP-2 data sets: the bin boundaries in energy
// and velocity, the densities per bin of every zone, and those of one zone
// for the set-up application's plot. The header reader of the same file
// must have run first. Failures raise engine error 9999 (9000 for
// allocation) and return.

#include <cstdint>
#include <span>
#include <string>

// energy_elec_bin_bd (eV) and vel_elec_bin_bd (cm/s, non-relativistic).
void get_lsp_elec_energy_bin_bd(const std::string& path, std::int32_t index);
// energy_elec_bin_bd (eV) and vel_elec_bin_bd (fraction of c) from the
// bin centres in momentum per electron rest mass and c.
void get_lsp2_elec_bin_bd(const std::string& path, std::int32_t index);

// hot_elec_density (bins, zones), num_energy_bins, and hot_elec_model (3
// when the run includes hot electrons, else 0).
void get_lsp_hot_elec_dens(const std::string& path, std::int32_t index);
void get_lsp2_hot_elec_dens(const std::string& path, std::int32_t index);

// The densities per bin of zone `zone` (from 0) into `values` (at least
// lsp_num_energy_bins entries).
void get_lsp_zone_hot_elec_dens(const std::string& path, std::int32_t index, std::int32_t zone,
                                std::span<double> values);
void get_lsp2_zone_hot_elec_dens(const std::string& path, std::int32_t index, std::int32_t zone,
                                 std::span<double> values);

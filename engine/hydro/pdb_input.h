#pragma once
// PDB simulation files are refused: the loader and every query raise
// engine error 1 "Error: PDB datasets are not supported on this platform.".

#include "engine/hydro/exodus_loader.h"

#include <cstdint>
#include <string>

class engine_text_array;

// Same arguments as get_exodus_hydro_data; none is read.
void get_pdb_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                        std::int32_t node_position_read_mode, std::int32_t density_lookup_mode,
                        exodus_name_triple& kw_coord, exodus_name_triple& kw_displ,
                        const std::string& kw_elec_temperature,
                        const std::string& kw_ion_temperature,
                        const std::string& kw_rad_temperature, const std::string& kw_total_density,
                        const engine_text_array& kw_volume_fraction, double& hydro_sim_time);
void get_pdb_connectivity(const std::string& path);
void get_pdb_dataset_times(const std::string& path);
void get_pdb_info(const std::string& path);
// Zeroes the count and the first num_materials entries of both arrays first.
void get_pdb_material_info(std::int32_t& count, double* reals, std::int32_t* integers);

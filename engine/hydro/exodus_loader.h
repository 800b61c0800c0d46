#pragma once
// Loading one EXODUS-II data set into the simulation-data model, and the
// three field readers that the time interpolation also uses. The field
// readers leave values in the file's units; only get_exodus_hydro_data
// converts to cm, eV and g/cm^3.

#include <array>
#include <cstdint>
#include <string>

class engine_text_array;

using exodus_name_triple = std::array<std::string, 3>;

void get_exodus_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                           std::int32_t node_position_read_mode, std::int32_t density_lookup_mode,
                           exodus_name_triple& kw_coord, exodus_name_triple& kw_displ,
                           const std::string& kw_elec_temperature,
                           const std::string& kw_ion_temperature,
                           const std::string& kw_rad_temperature,
                           const std::string& kw_total_density,
                           const engine_text_array& kw_volume_fraction, double& hydro_sim_time);

// node_position of data set t: mode 0 from "coord", 1 "coord" plus the
// nodal variables, 2 the nodal variables alone.
void get_hydro_grid(const std::string& path, std::int32_t t, std::int32_t mode,
                    exodus_name_triple& coordinate_names, exodus_name_triple& nodal_names);

// The temperature array of `kind` ("elec", "ion" or "rad") for data set t.
void get_hydro_temp(const std::string& path, std::int32_t t, const std::string& name,
                    const std::string& kind);

// material_density for data set t; mode 0 partial densities, 1 volume
// fractions of the total density.
void get_hydro_den(const std::string& path, std::int32_t t, const std::string& total_name,
                   const engine_text_array& material_names, std::int32_t mode);

// Process-wide count of density warnings (at most 99 of them print a line).
std::int32_t density_warning_count();

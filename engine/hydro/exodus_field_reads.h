#pragma once
// What the EXODUS-II readers read of a file's time-dependent variables at
// data set t, decided as each reader decides what it reads: from the names
// it is given and the file's name tables in exodus_reader() (name_elem_var
// from get_exodus_file_info, name_nod_var from get_hydro_grid or
// get_exodus_coord_nodal_names). A reader declares these to the file check
// (netcdf_file_check.h) and reads no other variable; a run declares every
// reader's reads of every data set it uses at once. A name the file does not
// hold is read by no reader, which refuses it with its own message, and is
// declared by none; so is anything at a data-set index below 1, which every
// reader refuses first.

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/netcdf_file_check.h"

#include <cstdint>
#include <string_view>
#include <vector>

class engine_text_array;

// Whether the file holds an element variable named `name`: get_hydro_temp
// then reads it, get_hydro_den reads it as the total density.
bool file_holds_element_variable(std::string_view name);

// get_hydro_temp's read of `name`.
std::vector<didevod::hydro::netcdf_field_read> temperature_reads(std::int32_t t, std::string_view name);

// get_hydro_den's reads: the total density when the file holds it, and the
// variable of each of the first `materials` materials that it holds.
std::vector<didevod::hydro::netcdf_field_read> density_reads(std::int32_t t, std::string_view total_name,
                                                             const engine_text_array& material_names,
                                                             std::int32_t materials);

// get_hydro_grid's reads in `mode`: with positions from nodal variables
// (mode above 0), every nodal variable named for one of the mesh's
// dimensions; the coordinates belong to the mesh.
std::vector<didevod::hydro::netcdf_field_read> position_reads(std::int32_t t, std::int32_t mode,
                                                              const exodus_name_triple& nodal_names);

// Everything the loader or the time interpolation reads of data set t with
// the run's settings: positions, the named temperatures (a blank name is
// none) and densities.
std::vector<didevod::hydro::netcdf_field_read> field_reads_at(std::int32_t t);

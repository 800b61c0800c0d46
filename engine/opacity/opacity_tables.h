#pragma once
// The equation-of-state and opacity tables of the tabular materials (their
// description is engine/state/module_opacity_tables.h).
//
//   allocate_initial_kolm_arrays(m)  the per-material (m of them) and
//       per-table arrays of opacity_tables_module(); failures are engine
//       error 9000 naming "allocate_initial_kolm_arrays".
//   read_eos_opacity_table_header(file, k, header)  the header of table k,
//       read from file (a blank-padded text of 320 characters).
//   allocate_tab_opacity_arrays(...)  the table arrays, with the largest
//       point counts over all tables, the group count and the table count.
//   init_planck_rosseland_tables     the Planck and Rosseland mean tables.
//   load_tabular_opacities           reads every table of the run.
// Failures are engine errors.

#include "engine/state/module_opacity_tables.h"

#include <array>
#include <cstdint>
#include <string_view>

// The header of one equation-of-state and opacity table file.
struct eos_opacity_table_header {
    std::int32_t n_temp_eos_tbl = 0;
    std::int32_t n_dens_eos_tbl = 0;
    std::int32_t n_temp_opc_tbl = 0;
    std::int32_t n_dens_opc_tbl = 0;
    std::int32_t num_groups = 0;
    std::array<float, max_opacity_groups + 1> group_boundaries{};  // eV
    std::array<float, 6> header_reals{};
    std::int32_t opacity_present_kolm = 0;
    std::int32_t header_integer = 0;
};

void allocate_initial_kolm_arrays(const std::int32_t& num_materials);
void read_eos_opacity_table_header(std::string_view file, const std::int32_t& table,
                                   eos_opacity_table_header& header);
void allocate_tab_opacity_arrays(const std::int32_t& max_temp_eos, const std::int32_t& max_dens_eos,
                                 const std::int32_t& max_temp_opc, const std::int32_t& max_dens_opc,
                                 const std::int32_t& num_groups, const std::int32_t& num_tables);
void init_planck_rosseland_tables();
void load_tabular_opacities();

// The header reader the store of the run input asks:
// read_eos_opacity_table_header unless a test installs a scripted one
// (nullptr restores it).
using table_header_reader = decltype(&read_eos_opacity_table_header);
void set_table_header_reader(table_header_reader reader);
table_header_reader installed_table_header_reader();

#pragma once
// The equation-of-state and opacity tables of the tabular materials (their
// arrays are engine/state/module_opacity_tables.h).
//
//   allocate_initial_kolm_arrays(m)  the settings of m materials (and
//       allocate_initial_kolm_ion_fr(m), the counts and flags of each
//       table's header).
//   allocate_tab_opacity_arrays(...)  the tables, with the largest grids
//       over all tables, the common group count and the table count (and
//       allocate_tab_ion_fr_arrays, the ion-fraction and per-element
//       arrays, sized by the counts summed over the headers).
//   get_opacity_table_grid(...)      scans the header of one table file:
//       eosopa_file.h.
//   init_planck_rosseland_tables     planck_rosseland_tables.h.
//   load_tabular_opacities           loads every table of the run:
//       tabular_opacity_load.h.
// An allocation failure is engine error 9000 naming the routine; the
// routine then allocates nothing further.

#include "engine/opacity/eosopa_file.h"
#include "engine/opacity/planck_rosseland_tables.h"
#include "engine/opacity/tabular_opacity_load.h"
#include "engine/opacity/tabular_opacity_lookup.h"
#include "engine/state/module_opacity_tables.h"

#include <cstdint>

void allocate_initial_kolm_arrays(const std::int32_t& num_materials);
void allocate_initial_kolm_ion_fr(const std::int32_t& num_materials);
void allocate_tab_opacity_arrays(const std::int32_t& max_temp_eos, const std::int32_t& max_dens_eos,
                                 const std::int32_t& max_temp_opc, const std::int32_t& max_dens_opc,
                                 const std::int32_t& num_groups, const std::int32_t& num_tables);
void allocate_tab_ion_fr_arrays(const std::int32_t& max_temp_opc, const std::int32_t& max_dens_opc,
                                const std::int32_t& max_temp_eos, const std::int32_t& max_dens_eos,
                                const std::int32_t& num_tables);

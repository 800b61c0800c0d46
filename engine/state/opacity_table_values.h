#pragma once
// The equation-of-state and opacity tables of the tabular materials as the
// store of the run input describes them: which material uses which table,
// the tables' point counts and the common photon-group grid. The kinetics
// (mean charges of tabular materials), the photon-energy mesh (the groups
// a grid touches) and the opacity code read them; allocate_initial_kolm_arrays
// (engine/opacity) sizes the arrays.

#include "engine/state/engine_array.h"

#include <cstdint>

inline constexpr std::int32_t max_opacity_tables = 20;
inline constexpr std::int32_t max_opacity_groups = 10000;

// Per material (m) or per table (k).
struct opacity_table_values_type {
    std::int32_t num_opacity_tables = 0;
    std::int32_t num_reference_groups = 0;  // groups of the reference table
    bool single_table_file = false;
    engine_text_array tabular_group_opacity_filename{"tabular_group_opacity_filename"};  // k
    engine_array<std::int32_t, 1> use_tabular_group_opacities{"use_tabular_group_opacities"};  // m
    engine_array<std::int32_t, 1> opacity_table_format_type{"opacity_table_format_type"};    // k
    engine_array<std::int32_t, 1> opacity_present_kolm{"opacity_present_kolm"};              // k
    engine_array<std::int32_t, 1> num_fr_groups_in_mat{"num_fr_groups_in_mat"};              // k
    engine_array<engine_logical, 1> regroup_opacities_for_material{"regroup_opacities_for_material"};  // k
    engine_array<std::int32_t, 1> tabular_opac_table_id{"tabular_opac_table_id"};            // m
    engine_array<double, 1> table_opacity_multiplier{"table_opacity_multiplier"};            // k
    engine_array<double, 1> hnu_table_grid{"hnu_table_grid"};  // 10001 group boundaries, eV
    engine_array<double, 1> hnu_table_avg{"hnu_table_avg"};    // 10000 group mid-points, eV
    engine_array<std::int32_t, 1> n_temp_eos_tbl{"n_temp_eos_tbl"};  // k
    engine_array<std::int32_t, 1> n_dens_eos_tbl{"n_dens_eos_tbl"};
    engine_array<std::int32_t, 1> n_temp_opc_tbl{"n_temp_opc_tbl"};
    engine_array<std::int32_t, 1> n_dens_opc_tbl{"n_dens_opc_tbl"};
};
opacity_table_values_type& opacity_table_values();

#pragma once
// STAND-IN services of two later batches that the stores call: the opacity
// tables (replaced by the opacity batch) and the line-of-sight and detector
// arrays (replaced by the lines-of-sight batch). Neutral: no error, no
// output; a test scripts the opacity-table headers through
// store_standin_script(). Defined in standins_store_opacity.cpp and
// standins_store_los.cpp.

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

inline constexpr std::int32_t max_opacity_tables = 20;
inline constexpr std::int32_t max_opacity_groups = 10000;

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

// Per material (m) or per table (k), sized by allocate_initial_kolm_arrays.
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

void allocate_initial_kolm_arrays(const std::int32_t& num_materials);
// file: a blank-padded text of 320 characters.
void read_eos_opacity_table_header(std::string_view file, const std::int32_t& table,
                                   eos_opacity_table_header& header);
void allocate_tab_opacity_arrays(const std::int32_t& max_temp_eos, const std::int32_t& max_dens_eos,
                                 const std::int32_t& max_temp_opc, const std::int32_t& max_dens_opc,
                                 const std::int32_t& num_groups, const std::int32_t& num_tables);

// Filter-response arrays beside those of detector_values().
struct detector_filter_arrays_type {
    engine_array<double, 1> flxxrd{"flxxrd"};
    engine_array<double, 1> intensity_xrd{"intensity_xrd"};
    engine_array<double, 1> flxffc{"flxffc"};
    engine_array<double, 1> intensity_ffc{"intensity_ffc"};
    engine_text_array ffc_frf_filename{"ffc_frf_filename"};
};
detector_filter_arrays_type& detector_filter_arrays();

// Number of image-plane lines of sight into detector_values().num_los; a
// count beyond the 32-bit range raises error 9999.
void allocate_los_param_arrays();
void allocate_detector_param_arrays();

struct store_standin_script_type {
    // Opacity-table headers by file name (trailing blanks removed); any
    // other file reads as a header without groups.
    std::map<std::string, eos_opacity_table_header> opacity_headers;
};
store_standin_script_type& store_standin_script();

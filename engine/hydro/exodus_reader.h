#pragma once
// The EXODUS-II file reader: operations that each open the file read-only,
// read what they need into engine state, and close it again on every path.
// Failures raise engine error 1 (reading, opening, counts out of range) and
// return; callers test engine_error_state.error_flag.
//
// Every count and index read from the file is checked before it sizes or
// indexes an array: 1..3 dimensions, 1..num_elem blocks, block element
// counts adding up to "num_elem", 1..27 nodes per element, node numbers
// inside 1..num_nodes, data-set index inside 1..(number of times), name
// tables of the shape their counts give. The counts of variables, blocks
// and times are otherwise the file's own: the tables are sized from it.

#include "engine/state/engine_array.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t exodus_max_nodes_per_element = 27;
inline constexpr std::int32_t exodus_name_length = 33;
inline constexpr std::size_t exodus_title_length = 256;

struct exodus_reader_type {
    std::string title;  // at most 256 characters, or "didevod" for a longer one
    std::int32_t num_dim_len = 0;
    std::int32_t num_nodes_len = 0;
    std::int32_t num_nod_var_len = 0;  // num_dim_len when the file has none
    std::int32_t num_elem_var_len = 0;
    engine_array<std::int32_t, 1> num_nod_per_el_len{"num_nod_per_el_len"};
    engine_array<std::int32_t, 1> num_el_in_blk_len{"num_el_in_blk_len"};
    engine_array<std::int32_t, 1> node_num_map{"node_num_map"};
    engine_array<std::int32_t, 1> elem_num_map{"elem_num_map"};
    engine_text_array name_elem_var{"name_elem_var"};  // 33 characters each
    engine_text_array name_nod_var{"name_nod_var"};
    engine_text_array coor_names{"coor_names"};
    float time_selected_srk = 0.0f;
};

exodus_reader_type& exodus_reader();

// Title, sizes, blocks, number maps and element-variable names. Sets
// num_dimensions, num_nodes, num_blocks and the plasma module's num_zones.
void get_exodus_file_info(const std::string& path);
// Connectivity of every zone, block by block.
void get_exodus_connectivity(const std::string& path);
// All data-set times into hydro_sim_times.
void get_exodus_dataset_times(const std::string& path);
// The time of data set t (from 1); -1 when it cannot be read.
void get_exodus_dataset_time(const std::string& path, std::int32_t t, double& time);
// Coordinate and nodal-variable names of datafile_name.
void get_exodus_coord_nodal_names();
// Element variable v of data set t, zone by zone, into elec_temperature.
void get_exodus_data(std::int32_t t, std::int32_t v);

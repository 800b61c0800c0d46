#pragma once
// The dimensions the EXODUS-II format gives each variable the readers take,
// by name and in order (the slowest first). A variable whose dimensions are
// others, even of the same lengths (a "connect1" declared (num_nod_per_el1,
// num_el_in_blk1)), would be read in an order its values do not have: its
// lookup refuses it (exodus_file::variable_id).
//
// time_whole (time_step); node_num_map (num_nodes); elem_num_map (num_elem);
// coor_names (num_dim, *); name_elem_var (num_elem_var, *); name_nod_var
// (num_nod_var, *); elem_var_tab (num_el_blk, num_elem_var); coord (num_dim,
// num_nodes); coordx, coordy, coordz (num_nodes); vals_nod_var (time_step,
// num_nod_var, num_nodes); vals_nod_var<j> (time_step, num_nodes);
// vals_elem_var<v>eb<b> (time_step, num_el_in_blk<b>); connect<b>
// (num_el_in_blk<b>, num_nod_per_el<b>). "*" is the length of a name, whose
// dimension the format's versions name differently. The numbers <b>, <v>
// and <j> are of any length: the readers count blocks and variables up to
// the file's own counts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace didevod::hydro {

// A dimension of any name.
inline constexpr std::string_view any_dimension = "*";

// The dimension names of `variable`, slowest first; nullopt for a variable
// the readers do not take.
std::optional<std::vector<std::string>> exodus_variable_dimensions(std::string_view variable);

// "(num_el_in_blk1, num_nod_per_el1)", as a message lists dimensions.
std::string dimension_list_text(const std::vector<std::string>& names);

}  // namespace didevod::hydro

/*
 * Loads node positions, temperatures and material densities of one data set from an EXODUS-II file
 * into the engine's arrays. Each loader opens the file anew, allocates its target, finds its
 * variables by name in the exodus_reader() tables and then copies the values. Failures raise an
 * engine error and return early, which can leave a target allocated but not fully filled.
 * get_hydro_grid reads the nodal name table itself when it needs it, while the temperature and
 * density loaders rely on name_elem_var being filled beforehand.
 */
#include "engine/hydro/exodus_loader.h"

#include "engine/hydro/engine_warning.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_state.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/driver/output_files.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using didevod::hydro::exodus_file;
using didevod::hydro::netcdf_no_such_variable;

namespace {

constexpr const char* grid_failure = "Exception throw in -get_hydro_grid- reading NetCDF file:";

// How the positions of one source fill node_position.
enum class grid_source { coordinates, nodal_variables };

// An empty name is shown as one blank, and d % 10 keeps the dimension to a single digit in the
// text.
void raise_keyword_mismatch(grid_source source, std::int32_t d, const std::string& name) {
    const std::string which = source == grid_source::coordinates ? "original" : "displaced";
    std::string shown = clean_name(name);
    if (shown.empty()) shown = " ";
    const std::string message = "Bad value for keyword used to specify " + which +
                                " node positions for dimension(" + std::to_string(d % 10) +
                                "):   Keyword =  " + shown +
                                "   [Exception thrown in -get_hydro_grid-]";
    // Cut once, before both uses, so that the main output and the error state carry the same text
    // of at most 200 characters.
    const std::string stored = message.substr(0, 200);
    write_main_output(stored);
    raise_engine_error(1, stored);
}

// Fills or adds to node_position from the entries of `table` named by
// `wanted`, reading each matching entry's slice of `varid`.
bool place_positions(const exodus_file& file, grid_source source, int varid, std::int32_t t,
                     bool add, exodus_name_triple& wanted, const engine_text_array& table,
                     std::int32_t entries) {
    auto& grid = module_hydro_grid();
    const auto nodes = static_cast<std::size_t>(grid.num_nodes);
    std::int32_t matches = 0;
    std::vector<float> slice;
    for (std::int32_t d = 1; d <= grid.num_dimensions; ++d) {
        // The caller's triple is rewritten with the cleaned name, so the change outlives this
        // call.
        wanted[static_cast<std::size_t>(d - 1)] = clean_name(wanted[static_cast<std::size_t>(d - 1)]);
        const std::string& name = wanted[static_cast<std::size_t>(d - 1)];
        bool matched = false;
        // Both limits are needed: entries is the caller's count and need not agree with the
        // table's own extent.
        for (std::int32_t j = 1; j <= entries && j <= table.extent(); ++j) {
            if (clean_name(table(j)) != name) continue;
            matched = true;
            ++matches;
            const auto entry = static_cast<std::size_t>(j - 1);
            // Coordinates are laid out as dimension by node, nodal variables as data set by
            // variable by node, all counted from zero. For t = 3 and j = 2 the nodal slice starts
            // at {2, 1, 0}. t must be at least 1 here, which get_hydro_grid has checked before it
            // asks for nodal variables.
            const int status =
                source == grid_source::coordinates
                    ? file.read_float_slice(varid, {entry, 0}, {1, nodes}, slice)
                    : file.read_float_slice(varid, {static_cast<std::size_t>(t - 1), entry, 0},
                                            {1, 1, nodes}, slice);
            if (status != NC_NOERR) {
                raise_netcdf_failure(grid_failure, status, 200);
                return false;
            }
            for (std::int32_t n = 1; n <= grid.num_nodes; ++n) {
                const float value = slice[static_cast<std::size_t>(n - 1)];
                // This runs for every matching entry, so with add set a name that the table holds
                // twice is added twice. The match count after the loop turns that case into an
                // error, but node_position has been changed by then.
                grid.node_position(n, d) = add ? grid.node_position(n, d) + value : value;
            }
        }
        if (!matched) {
            raise_keyword_mismatch(source, d, name);
            return false;
        }
    }
    // Each dimension has matched at least once by now, so a difference means that some name
    // matched more than one entry. With three dimensions and a table that lists the first name
    // twice, matches is 4 and the load fails.
    if (matches != grid.num_dimensions) {
        raise_engine_error(1, free_format_message({source == grid_source::coordinates
                                                       ? "Dimension of coordinate wrong - check kw_coord"
                                                       : "Dimension of displacement wrong - check kw_displ"},
                                                  200));
        return false;
    }
    return true;
}

// With may_miss set, only the absence of the variable is forgiven; other failures still come back.
// get_hydro_grid allows it in mode 0, where the nodal ids are not used afterwards.
int variable_or_missing(const exodus_file& file, const char* name, int& varid, bool may_miss) {
    const int status = file.variable_id(name, varid);
    return status == netcdf_no_such_variable && may_miss ? NC_NOERR : status;
}

}  // namespace

// Mode 0 takes the coordinates alone, mode 1 adds the nodal variables to the coordinates as
// displacements, and mode 2 takes the positions from the nodal variables alone. Either name triple
// may come back cleaned by place_positions.
void get_hydro_grid(const std::string& path, std::int32_t t, std::int32_t mode,
                    exodus_name_triple& coordinate_names, exodus_name_triple& nodal_names) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return;
    int coord_id = -1, coord_names_id = -1, nodal_id = -1, nodal_names_id = -1;
    // Each lookup runs only if the one before it succeeded, so the status reported is that of the
    // first failure.
    int status = file.variable_id("coord", coord_id);
    if (status == NC_NOERR) status = file.variable_id("coor_names", coord_names_id);
    if (status == NC_NOERR) status = variable_or_missing(file, "vals_nod_var", nodal_id, mode == 0);
    if (status == NC_NOERR) status = variable_or_missing(file, "name_nod_var", nodal_names_id, mode == 0);
    if (status != NC_NOERR) return raise_netcdf_failure(grid_failure, status, 200);

    auto& grid = module_hydro_grid();
    auto& reader = exodus_reader();
    // Allocation waits until the variables are found, so a file that lacks a required one is
    // refused before node_position is touched.
    allocate_r4_2d(grid.node_position, "node_position", "get_hydro_grid", reader.num_nodes_len,
                   reader.num_dim_len, 0.0);
    if (engine_error_state.error_flag || !allocate_name_tables("get_hydro_grid")) return;

    // The coordinates have to come first, because in mode 1 the nodal pass adds to what this pass
    // stored.
    if (mode <= 1) {
        status = read_name_table(file, coord_names_id, reader.num_dim_len, reader.coor_names);
        if (status != NC_NOERR) return raise_netcdf_failure(grid_failure, status, 200);
        if (!place_positions(file, grid_source::coordinates, coord_id, t, false, coordinate_names,
                             reader.coor_names, reader.num_nod_var_len))
            return;
    }
    // Only nodal variables depend on the data set, so t is checked here and has no effect in mode
    // 0. The check must precede place_positions, which uses t - 1 as an index.
    if (mode > 0) {
        if (!check_data_set_index(file, t, "get_hydro_grid", path)) return;
        status = read_name_table(file, nodal_names_id, reader.num_nod_var_len, reader.name_nod_var);
        if (status != NC_NOERR) return raise_netcdf_failure(grid_failure, status, 200);
        // The result can be ignored: a failure has already raised its error, and nothing follows.
        place_positions(file, grid_source::nodal_variables, nodal_id, t, mode != 2, nodal_names,
                        reader.name_nod_var, reader.num_nod_var_len);
    }
}

namespace {

// Returns nullptr for a kind that is none of the three after clean_name; get_hydro_temp turns that
// into an error before it allocates anything.
engine_array<float, 1>* temperature_array(const std::string& kind) {
    const std::string k = clean_name(kind);
    if (k == "elec") return &plasma_elec_temperature();
    if (k == "ion") return &plasma_ion_temperature();
    if (k == "rad") return &plasma_rad_temperature();
    return nullptr;
}

// Finds element variable `name` and checks its number; raises the routine's
// texts and returns 0 on failure.
std::int32_t element_variable_number(const std::string& name, const char* routine,
                                     const char* not_found, const char* out_of_range) {
    auto& reader = exodus_reader();
    const std::int32_t v = find_name(reader.name_elem_var, reader.num_elem_var_len, name);
    // Variable numbers count from 1, which leaves 0 free to mean that the name was not found.
    if (v == 0) {
        raise_engine_error(1, free_format_message({"Exception thrown in -", routine, "-:", not_found}, 200));
        return 0;
    }
    if (v > exodus_max_variable_number) {
        raise_engine_error(1, free_format_message({"Exception throw in -", routine, "-:", out_of_range}, 200));
        return 0;
    }
    return v;
}

}  // namespace

void get_hydro_temp(const std::string& path, std::int32_t t, const std::string& name,
                    const std::string& kind) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return;
    engine_array<float, 1>* target = temperature_array(kind);
    if (target == nullptr)
        return raise_engine_error(1, free_format_message({"Exception throw in -get_hydro_temp-:",
                                                          "  Bad value for <kw_temperature_type>"},
                                                         200));
    // The kind is settled before this point but the variable name only after it, so a wrong kind
    // leaves the arrays alone, while a wrong name is reported with the target already allocated
    // anew.
    allocate_r4_1d(*target, std::string(target->name()), "get_hydro_temp", plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return;
    const std::int32_t v = element_variable_number(name, "get_hydro_temp", "  Temperature name is wrong.",
                                                   "  Elememt variable ID out of range.");
    if (v == 0 || !check_data_set_index(file, t, "get_hydro_temp", path)) return;
    // Values are read into a local vector first, so a read that fails or stops midway puts no
    // partial data into the plasma array.
    std::vector<float> values;
    if (!read_element_variable(file, t, v, "Exception throw in -get_hydro_temp- reading NetCDF file:",
                               values))
        return;
    // The target was sized to plasma_num_zones(), so values must not hold more entries than that.
    std::copy(values.begin(), values.end(), target->data());
}

namespace {

constexpr const char* density_failure = "Exception throw in -get_hydro_den- reading NetCDF file:";
// Counts mismatches over all calls of get_hydro_den; nothing sets it back to zero.
std::int32_t density_warnings = 0;

void raise_density_failure(const char* detail) {
    raise_engine_error(1, free_format_message({density_failure, detail}, 200));
}

// Reads element variable `name` (all blocks) or reports why it cannot.
bool read_density_variable(const exodus_file& file, std::int32_t t, const std::string& name,
                           const char* out_of_range, std::vector<float>& values) {
    const auto& reader = exodus_reader();
    const std::int32_t v = find_name(reader.name_elem_var, reader.num_elem_var_len, name);
    // One text serves both cases here, a name that is not found (0) and a number above the limit,
    // unlike element_variable_number, which tells them apart.
    if (v == 0 || v > exodus_max_variable_number) {
        raise_density_failure(out_of_range);
        return false;
    }
    return read_element_variable(file, t, v, density_failure, values);
}

void warn_density_mismatch(std::int32_t block, std::int32_t element, std::int32_t zone,
                           float total, double sum) {
    leave_engine_warning(3, free_format_message(
                                {"WARNING:  Sum of Material Densities does not equal Total Density. ",
                                 " Materials might not be correctly mapped to hydro variables. ",
                                 " Do you want to continue?"},
                                1024));
    ++density_warnings;
    // The first 99 mismatches print their details. From the 100th on, a mismatch still leaves the
    // warning and is counted, but prints no line.
    if (density_warnings >= 100) return;
    static const didevod::fortran::Format line(
        "(' block=',I3,3X,'element=',I6,3X,'# materials=',I3,3X,'total density=',1PE12.4,3X,"
        "'sum of material densities=',1PE12.4,3X,'rho(m): ',20(1PE12.4))");
    const auto& density = plasma_material_density();
    const std::int32_t materials = plasma_num_materials();
    // The span relies on the material index varying fastest, so that one zone's densities lie next
    // to each other. The format has room for 20 values, so further materials are not printed,
    // though sum includes them.
    const std::span<const float> rho(&density(1, zone), static_cast<std::size_t>(std::min(materials, 20)));
    didevod::fortran::write_formatted(didevod::fortran::preconnected_output_unit, line,
                                      {block, element, materials, total, sum, rho});
}

}  // namespace

std::int32_t density_warning_count() { return density_warnings; }

// In mode 0 the material variables are densities and are stored as read. In mode 1 they are volume
// fractions, and each is multiplied by the zone's total density.
void get_hydro_den(const std::string& path, std::int32_t t, const std::string& total_name,
                   const engine_text_array& material_names, std::int32_t mode) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return;
    auto& density = plasma_material_density();
    const std::int32_t materials = plasma_num_materials();
    allocate_r4_2d(density, "material_density", "get_hydro_den", materials, plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag || !check_data_set_index(file, t, "get_hydro_den", path)) return;

    const auto& reader = exodus_reader();
    std::vector<float> total;
    // Mode 1 cannot work without the total, whereas mode 0 needs it only for the comparison at the
    // end and skips that when the file has none.
    const bool has_total = find_name(reader.name_elem_var, reader.num_elem_var_len, total_name) != 0;
    if (!has_total && mode == 1)
        return raise_density_failure("  No total density when density_lookup_mode =1. (volume fraction)");
    if (!has_total && mode != 0) return raise_density_failure("  Invalid density_lookup_mode.");
    if (has_total &&
        !read_density_variable(file, t, total_name, "  Element variable out of range <id_name_density>", total))
        return;

    std::vector<float> values;
    for (std::int32_t m = 1; m <= materials; ++m) {
        const std::string name = m <= material_names.extent() ? std::string(material_names(m)) : "";
        if (!read_density_variable(file, t, name,
                                   "  Element variable out of range <id_name_volfrc>", values))
            return;
        for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
            const float value = values[static_cast<std::size_t>(z - 1)];
            // In mode 1 a fraction of 0.25 in a zone of total density 8.0 is stored as 2.0.
            density(m, z) = mode == 1 ? value * total[static_cast<std::size_t>(z - 1)] : value;
        }
    }
    if (!has_total) return;
    // Zones are numbered through all blocks in order, so zone must not restart with each block.
    // With blocks of 3 and 2 elements, element 1 of block 2 is zone 4.
    std::int32_t zone = 0;
    for (std::int32_t b = 1; b <= module_hydro_grid().num_blocks; ++b) {
        for (std::int32_t i = 1; i <= reader.num_el_in_blk_len(b); ++i) {
            ++zone;
            const float zone_total = total[static_cast<std::size_t>(zone - 1)];
            double sum = 0.0;
            for (std::int32_t m = 1; m <= materials; ++m) sum += density(m, zone);
            // The tolerance is relative, 0.1 % of the total: for a total of 10, a sum of 10.02
            // warns and 10.005 does not. Zones with a total of zero or less are passed over, which
            // also avoids dividing by zero. In mode 1 this amounts to testing that the fractions
            // add up to one.
            if (zone_total > 0.0f && std::abs(sum - zone_total) / zone_total > 0.001)
                warn_density_mismatch(b, i, zone, zone_total, sum);
        }
    }
}

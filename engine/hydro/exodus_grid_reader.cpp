/*
 * Fills node_position for one data set from the mesh coordinates, from nodal variables, or from
 * the sum of both. get_hydro_grid looks up the variables, allocates the array and the name tables,
 * and calls place_positions once for each source the mode asks for. place_positions matches the
 * wanted names with the file's name table and reads each match through the layout. The counts come
 * from the reader record and the grid module, so get_exodus_file_info must have run for the file
 * first.
 */
#include "engine/hydro/exodus_loader.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_field_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_node_layout.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_warning.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <netcdf.h>

#include <vector>

using didevod::hydro::exodus_file;
using didevod::hydro::exodus_node_layout;
using didevod::hydro::netcdf_no_such_variable;

namespace {

constexpr const char* grid_failure = "Exception throw in -get_hydro_grid- reading NetCDF file:";

// How the positions of one source fill node_position.
enum class grid_source { coordinates, nodal_variables };

void raise_keyword_mismatch(grid_source source, std::int32_t d, const std::string& name) {
    const std::string which = source == grid_source::coordinates ? "original" : "displaced";
    std::string shown = clean_name(name);
    // A name that is empty after cleaning is shown as one blank, so the message keeps its shape.
    if (shown.empty()) shown.push_back(' ');
    const std::string message = "Bad value for keyword used to specify " + which +
                                " node positions for dimension(" + std::to_string(d % 10) +
                                "):   Keyword =  " + shown +
                                "   [Exception thrown in -get_hydro_grid-]";
    // Cut once and used twice, so that the printed line and the raised error hold the same text.
    const std::string stored = message.substr(0, 200);
    write_main_output(stored);
    raise_engine_error(1, stored);
}

// Fills or adds to node_position from the entries of `table` named by
// `wanted`, reading each matching entry's values through the file's layout.
bool place_positions(const exodus_node_layout& layout, grid_source source, std::int32_t t, bool add,
                     exodus_name_triple& wanted, const engine_text_array& table, std::int32_t entries) {
    auto& grid = hydro_grid_module();
    const auto nodes = static_cast<std::size_t>(grid.num_nodes);
    std::int32_t matches = 0;
    std::vector<float> slice;
    // The place of a name in the file's table need not be its dimension, so the table is searched
    // for each one. With x, y wanted and a table of y, x, dimension 1 takes entry 2 and dimension
    // 2 takes entry 1.
    for (std::int32_t d = 1; d <= grid.num_dimensions; ++d) {
        // The cleaned name is written back into the caller's triple, so the caller holds the
        // cleaned form afterwards.
        wanted[static_cast<std::size_t>(d - 1)] = clean_name(wanted[static_cast<std::size_t>(d - 1)]);
        const std::string& name = wanted[static_cast<std::size_t>(d - 1)];
        bool matched = false;
        // Both name tables are sized by the larger of the two counts, so the table can be longer
        // than this source's own list; `entries` keeps the search off the blank rest. The loop
        // goes on after a match so that duplicates are counted.
        for (std::int32_t j = 1; j <= entries && j <= table.extent(); ++j) {
            if (clean_name(table(j)) != name) continue;
            matched = true;
            ++matches;
            const int status = source == grid_source::coordinates ? layout.read_coordinate(j, nodes, slice)
                                                                  : layout.read_nodal_variable(t, j, nodes, slice);
            if (status != NC_NOERR) {
                raise_netcdf_failure(grid_failure, status, 200);
                return false;
            }
            // The slice counts from 0 and node_position from 1, hence k + 1. With `add` the value
            // goes on top of what is there: a coordinate of 1.5 and a nodal value of 0.25 give
            // 1.75.
            const bool placed = in_pieces_unless_stopped(nodes, [&](std::size_t first, std::size_t end) {
                for (std::size_t k = first; k < end; ++k) {
                    const auto n = static_cast<std::int32_t>(k) + 1;
                    grid.node_position(n, d) = add ? grid.node_position(n, d) + slice[k] : slice[k];
                }
            });
            // A stop leaves the nodes placed so far as they are and raises no error here.
            if (!placed) return false;
        }
        if (!matched) {
            raise_keyword_mismatch(source, d, name);
            return false;
        }
    }
    // Every dimension has matched at least once by now, so the counts differ only when the table
    // holds a wanted name more than once: x, y wanted from a table of x, x, y gives 3 matches for
    // 2 dimensions. The positions have already been written when this is refused.
    if (matches != grid.num_dimensions) {
        raise_engine_error(1, free_format_message({source == grid_source::coordinates
                                                       ? "Dimension of coordinate wrong - check kw_coord"
                                                       : "Dimension of displacement wrong - check kw_displ"},
                                                  200));
        return false;
    }
    return true;
}

// Only the missing-variable status is turned into success, and only where the caller allows it.
// The id is then not usable, so the caller must not read through it.
int accepted_when_missing(int status, bool may_miss) {
    return status == netcdf_no_such_variable && may_miss ? NC_NOERR : status;
}

int variable_or_missing(const exodus_file& file, const char* name, int& varid, bool may_miss) {
    return accepted_when_missing(file.variable_id(name, varid), may_miss);
}

}  // namespace

void get_hydro_grid(const std::string& path, std::int32_t t, std::int32_t mode,
                    exodus_name_triple& coordinate_names, exodus_name_triple& nodal_names) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text, 200)) return;
    const exodus_node_layout layout(file);
    int coord_names_id = -1, nodal_names_id = -1;
    // Each lookup runs only while the status is good, so the first failure reaches the single
    // raise below. The coordinates and their names must exist in every mode; the nodal variables
    // may be missing only in mode 0, which does not read them.
    int status = layout.coordinates_status();
    if (status == NC_NOERR) status = file.variable_id("coor_names", coord_names_id);
    if (status == NC_NOERR) status = accepted_when_missing(layout.nodal_variables_status(), mode == 0);
    if (status == NC_NOERR) status = variable_or_missing(file, "name_nod_var", nodal_names_id, mode == 0);
    if (status != NC_NOERR) return raise_netcdf_failure(grid_failure, status, 200);

    auto& grid = hydro_grid_module();
    auto& reader = exodus_reader();
    allocate_r4_2d(grid.node_position, "node_position", "get_hydro_grid", reader.num_nodes_len,
                   reader.num_dim_len, 0.0);
    if (engine_error_state.error_flag || !allocate_name_tables("get_hydro_grid")) return;

    // The coordinates go first because they overwrite the array; in mode 1 the nodal values are
    // then added to them.
    if (mode <= 1) {
        status = read_name_table(file, coord_names_id, reader.num_dim_len, reader.coor_names);
        if (status != NC_NOERR) return raise_netcdf_failure(grid_failure, status, 200);
        // A file names one coordinate per dimension, whatever its nodal variables.
        if (!place_positions(layout, grid_source::coordinates, t, false, coordinate_names, reader.coor_names,
                             reader.num_dim_len))
            return;
    }
    if (mode > 0) {
        // The index is checked only on this path, since t has no effect on the coordinates:
        // place_positions hands it to read_nodal_variable alone.
        if (!check_data_set_index(file, t, "get_hydro_grid", path)) return;
        status = read_name_table(file, nodal_names_id, reader.num_nod_var_len, reader.name_nod_var);
        if (status != NC_NOERR) return raise_netcdf_failure(grid_failure, status, 200);
        // Which nodal variables are read is known from the file's names only now.
        if (!check_exodus_reads(file, path, position_reads(t, mode, nodal_names))) return;
        // In mode 1 the nodal values are displacements added to the coordinates; in mode 2 they
        // are the positions themselves and overwrite the zeros of the allocation.
        place_positions(layout, grid_source::nodal_variables, t, mode != 2, nodal_names, reader.name_nod_var,
                        reader.num_nod_var_len);
    }
}

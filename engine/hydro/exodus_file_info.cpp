/*
 * Fills the process-wide reader record, the grid module and the zone count with the sizes, block
 * sizes, number maps and element-variable names of one EXODUS-II file. get_exodus_file_info opens
 * the file once and runs the steps in a fixed order, as later steps use counts that earlier ones
 * stored: the block arrays are sized by the block count, the maps by the node and element counts.
 * A step that fails or is stopped returns false and the rest are skipped. Values stored before
 * that stay in place, so a caller has to look at the error state before it uses them.
 */
#include "engine/hydro/exodus_reader.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <netcdf.h>

#include <algorithm>
#include <limits>
#include <vector>

using didevod::hydro::exodus_file;
using didevod::hydro::netcdf_no_such_dimension;
using didevod::hydro::netcdf_no_such_variable;

// One record for the whole process, built on the first call. What get_exodus_file_info stores here
// outlives the file object it was read through, and the grid and name readers take their counts
// from it.
exodus_reader_type& exodus_reader() {
    static exodus_reader_type reader;
    return reader;
}

namespace {

constexpr const char* file_info_text = "Exception throw in -get_hydro_info- reading NetCDF file:  ";

void raise_file_info_failure(const char* item, int status) {
    raise_netcdf_failure(std::string(file_info_text) + item + "  ", status, 200);
}

// The length of a dimension that has been found; a failure raises the reading
// failure with the bracketed item of the file-information texts.
bool info_dimension_length(const exodus_file& file, int dimid, const char* name, const char* length_item,
                           std::int32_t& length) {
    // The library gives a size_t while the record holds 32-bit counts, so the value goes through
    // store_count, whose false ends the step like a failed read.
    std::size_t value = 0;
    const int status = file.dimension_length(dimid, value);
    if (status != 0) {
        raise_file_info_failure(length_item, status);
        return false;
    }
    return store_count(value, name, length);
}

// Reads one dimension into `length`; a missing dimension and a failed length
// each raise the reading failure with their own bracketed item.
bool info_dimension(const exodus_file& file, const char* name, const char* id_item, const char* length_item,
                    std::int32_t& length) {
    int dimid = -1;
    const int status = file.dimension_id(name, dimid);
    if (status != 0) {
        raise_file_info_failure(id_item, status);
        return false;
    }
    return info_dimension_length(file, dimid, name, length_item, length);
}

// The length is asked first because a title longer than exodus_title_length is not read at all:
// "didevod" takes its place and the step still succeeds. A title of exactly that length is read. A
// failed length query, as for a file without the attribute, ends the load.
bool read_title(const exodus_file& file, exodus_reader_type& reader) {
    std::size_t length = 0;
    int status = file.attribute_length(exodus_file::global_attribute, "title", length);
    if (status != 0) {
        raise_netcdf_failure(
            "Exception throw in -get_hydro_info- getting information of NetCDF file:  <title>  ",
            status, 200);
        return false;
    }
    if (length > exodus_title_length) {
        reader.title = "didevod";
        return true;
    }
    status = file.read_attribute_text(exodus_file::global_attribute, "title", reader.title);
    if (status != 0) {
        raise_netcdf_failure(std::string(file_info_text) + "<title>  ", status, 200);
        return false;
    }
    // get_exodus_hydro_data compares the beginning of this cleaned title with a fixed word, so a
    // change in the cleaning can change which files it recognises.
    reader.title = clean_name(reader.title);
    return true;
}

// The order of the sizes matters: num_nod_var may fall back on num_dim, and the block count is
// bounded by the zone count. grid.num_nodes is set only once every size has passed, while the
// dimension, zone and block counts are stored on the way and keep their new values when a later
// size fails.
bool read_sizes(const exodus_file& file, const std::string& path, exodus_reader_type& reader) {
    auto& grid = hydro_grid_module();
    if (!info_dimension(file, "num_dim", "<num_dim_id>", "<num_dim_len>", reader.num_dim_len)) return false;
    // The name triples hold three entries and place_positions indexes them with 1 to
    // num_dimensions, so a larger count must not get past this point.
    if (!check_range(reader.num_dim_len, 1, 3, "num_dim", path)) return false;
    grid.num_dimensions = reader.num_dim_len;
    if (!info_dimension(file, "num_nodes", "<num_nodes_id>", "<num_nodes_len>", reader.num_nodes_len))
        return false;
    if (!check_range(reader.num_nodes_len, 1, std::numeric_limits<std::int32_t>::max(), "num_nodes",
                     path))
        return false;

    int nodal_variables = -1;
    const int status = file.dimension_id("num_nod_var", nodal_variables);
    // Only a missing dimension is forgiven. The count then equals the number of dimensions, so a
    // three-dimensional file without num_nod_var gets 3. Any other failure raises the error.
    if (status == netcdf_no_such_dimension) {
        reader.num_nod_var_len = reader.num_dim_len;
    } else if (status != 0) {
        raise_file_info_failure("<num_nod_var_len>", status);
        return false;
    } else if (!info_dimension_length(file, nodal_variables, "num_nod_var", "<num_nod_var_len>",
                                      reader.num_nod_var_len)) {
        return false;
    }

    // Read into a local first, so that a count outside the range never reaches plasma_num_zones().
    std::int32_t zones = 0;
    if (!info_dimension(file, "num_elem", "<num_elem_id>", "<num_zones>", zones)) return false;
    if (!check_range(zones, 1, std::numeric_limits<std::int32_t>::max(), "num_elem", path))
        return false;
    plasma_num_zones() = zones;
    if (!info_dimension(file, "num_elem_var", "<num_elem_var_id>", "<num_elem_var_len>",
                        reader.num_elem_var_len))
        return false;
    // The blocks' element counts add up to num_elem (checked with the block
    // sizes), so no file holds more blocks than elements.
    if (!info_dimension(file, "num_el_blk", "<num_el_blk_id>", "<num_blocks>", grid.num_blocks)) return false;
    if (!check_range(grid.num_blocks, 1, zones, "num_el_blk", path)) return false;
    grid.num_nodes = reader.num_nodes_len;
    return true;
}

// Block b has index b in both arrays and number b in the two dimension names asked of the file,
// counting from 1. Both dimensions must exist for every block; the first one missing ends the
// step.
bool read_block_sizes(const exodus_file& file, const std::string& path,
                      exodus_reader_type& reader) {
    const auto& grid = hydro_grid_module();
    allocate_i4_1d(reader.num_nod_per_el_len, "num_nod_per_el_len", "get_exodus_file_info",
                   grid.num_blocks, 0);
    allocate_i4_1d(reader.num_el_in_blk_len, "num_el_in_blk_len", "get_exodus_file_info",
                   grid.num_blocks, 0);
    // The allocations report failure through the error flag alone, so it is looked at before the
    // arrays are indexed.
    if (engine_error_state.error_flag) return false;
    // The sum is kept in 64 bits because each count may fill 32: two blocks of 2,000,000,000
    // elements would already overflow a 32-bit total.
    std::int64_t total = 0;
    for (std::int32_t b = 1; b <= grid.num_blocks; ++b) {
        const std::string per_element = numbered_name("num_nod_per_el", b);
        const std::string in_block = numbered_name("num_el_in_blk", b);
        if (!info_dimension(file, per_element.c_str(), "<num_nod_per_el_id>", "<num_nod_per_el_len>",
                            reader.num_nod_per_el_len(b)) ||
            !info_dimension(file, in_block.c_str(), "<num_el_in_blk_id>", "<num_el_in_blk_id>",
                            reader.num_el_in_blk_len(b)))
            return false;
        if (!check_range(reader.num_nod_per_el_len(b), 1, exodus_max_nodes_per_element,
                         per_element.c_str(), path))
            return false;
        total += reader.num_el_in_blk_len(b);
    }
    // Blocks of 40 and 60 elements agree with a num_elem of 100; blocks of 40 and 50 give 90 and
    // are refused.
    if (total != plasma_num_zones()) {
        raise_engine_error(1, free_format_message({"Exception thrown in -get_hydro_info-:  ",
                                                   "the element blocks hold ", std::to_string(total),
                                                   " elements, num_elem is ",
                                                   std::to_string(plasma_num_zones()),
                                                   " in file ", clean_name(path)},
                                                  1024));
        return false;
    }
    return true;
}

// A number map, or 1, 2, ..., n when the file has none. False when it
// cannot be read (raised) or a stop of the reading ends it.
bool read_number_map(const exodus_file& file, const char* name, engine_array<std::int32_t, 1>& map,
                     std::int32_t entries) {
    allocate_i4_1d(map, name, "get_exodus_file_info", entries, 0);
    if (engine_error_state.error_flag) return false;
    int varid = -1;
    int status = file.variable_id(name, varid);
    if (status == netcdf_no_such_variable) {
        // Entry i becomes i, so four nodes get 1, 2, 3, 4. The stop is looked at before each
        // entry, and the false it gives comes without an error raised here.
        for (std::int32_t i = 1; i <= entries; ++i) {
            if (reading_stop_requested()) return false;
            map(i) = i;
            reading_work_done(1);
        }
        return true;
    }
    // The bracket is left open so that the two failures read differently: a failed lookup shows
    // "<node_num_map_id>", a failed read "<node_num_map>".
    const std::string item = std::string("<") + name;
    if (status != 0) {
        raise_netcdf_failure(std::string(file_info_text) + item + "_id>  ", status, 200);
        return false;
    }
    std::vector<int> values;
    status = file.read_ints(varid, values);
    // The copy below takes its length from the values read. A longer map would run past the
    // allocated array and a shorter one would leave zeros at its end, so a different length
    // becomes a failure. A status the read itself returned is kept.
    if (status == 0 && values.size() != static_cast<std::size_t>(entries)) status = NC_EEDGE;
    if (status != 0) {
        raise_netcdf_failure(std::string(file_info_text) + item + ">  ", status, 200);
        return false;
    }
    std::copy(values.begin(), values.end(), map.data());
    return true;
}

// Unlike a number map, the name table has no default: a file without name_elem_var fails here. The
// entries start blank, and get_exodus_data later picks one of them by its index.
bool read_element_variable_names(const exodus_file& file, exodus_reader_type& reader) {
    int varid = -1;
    int status = file.variable_id("name_elem_var", varid);
    if (status != 0) {
        raise_netcdf_failure(std::string(file_info_text) + "<name_elem_var_id>  ", status, 200);
        return false;
    }
    allocate_char_1d(reader.name_elem_var, exodus_name_length, "name_elem_var",
                     "get_exodus_file_info", reader.num_elem_var_len, " ");
    if (engine_error_state.error_flag) return false;
    status = read_name_table(file, varid, reader.num_elem_var_len, reader.name_elem_var);
    if (status != 0) {
        raise_netcdf_failure(std::string(file_info_text) + "<name_elem_var>  ", status, 200);
        return false;
    }
    return true;
}

}  // namespace

void get_exodus_file_info(const std::string& path) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return;
    auto& reader = exodus_reader();
    // The || operators run left to right and stop at the first false. The counts passed to
    // read_number_map are therefore evaluated only after read_sizes has set them; taking them into
    // variables beforehand would pass old values.
    if (!read_title(file, reader) || !read_sizes(file, path, reader) ||
        !read_block_sizes(file, path, reader) ||
        !read_number_map(file, "node_num_map", reader.node_num_map, reader.num_nodes_len) ||
        !read_number_map(file, "elem_num_map", reader.elem_num_map, plasma_num_zones()))
        return;
    // The result is dropped because no step follows; a failure stays in the error state for the
    // caller.
    read_element_variable_names(file, reader);
}

/*
 * Reads the coordinate and nodal-variable name tables, and loads one element variable, chosen by
 * index, into the electron temperature array for display. Both readers take the path from the
 * input settings and the counts from the reader record, so get_exodus_file_info must have filled
 * the record for that file before. allocate_name_tables also serves the grid reader, so both size
 * the tables alike.
 */
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"

#include <netcdf.h>

#include <algorithm>
#include <vector>

using didevod::hydro::exodus_file;
using didevod::hydro::netcdf_field_read;
using didevod::hydro::netcdf_no_such_variable;

bool allocate_name_tables(const char* owner) {
    auto& reader = exodus_reader();
    // Room for the coordinate names and for every nodal-variable name,
    // whichever is more; entries the file does not fill stay blank.
    const std::int32_t entries = std::max(reader.num_dim_len, reader.num_nod_var_len);
    // With 3 dimensions and 5 nodal variables both tables get 5 entries, and the last 2 coordinate
    // names stay blank.
    allocate_char_1d(reader.coor_names, exodus_name_length, "coor_names", owner, entries, " ");
    allocate_char_1d(reader.name_nod_var, exodus_name_length, "name_nod_var", owner, entries, " ");
    return !engine_error_state.error_flag;
}

void get_exodus_coord_nodal_names() {
    const std::string& path = hydro_input_settings().datafile_name;
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return;
    const std::string failure =
        "Exception throw in -get_exodus_coord_nodal_names- reading NetCDF file:";
    int coord_names_id = -1;
    int nodal_names_id = -1;
    int status = file.variable_id("coor_names", coord_names_id);
    if (status != NC_NOERR) return raise_netcdf_failure(failure, status, 200);
    // Kept apart from `status` because it is used twice: a missing table is no failure here, and
    // further down it decides between reading the names and filling in a placeholder.
    const int nodal_status = file.variable_id("name_nod_var", nodal_names_id);
    if (nodal_status != NC_NOERR && nodal_status != netcdf_no_such_variable)
        return raise_netcdf_failure(failure, nodal_status, 200);
    if (!allocate_name_tables("get_exodus_coord_nodal_names")) return;
    auto& reader = exodus_reader();
    status = read_name_table(file, coord_names_id, reader.num_dim_len, reader.coor_names);
    if (status != NC_NOERR) return raise_netcdf_failure(failure, status, 200);
    if (nodal_status == NC_NOERR) {
        status = read_name_table(file, nodal_names_id, reader.num_nod_var_len, reader.name_nod_var);
        if (status != NC_NOERR) return raise_netcdf_failure(failure, status, 200);
    } else {
        // A NUL takes the place of the blanks left by the allocation, so a file without nodal
        // names differs from one whose names are blank.
        reader.name_nod_var.fill(std::string(1, '\0'));
    }
}

void get_exodus_data(std::int32_t t, std::int32_t v) {
    const std::string& path = hydro_input_settings().datafile_name;
    const auto& reader = exodus_reader();
    std::vector<netcdf_field_read> reads;
    // The variable is announced to the opening only when v is a valid index. With 4 variables, a v
    // of 0 or 5 leaves the list empty; the file is still opened and v is refused below.
    if (v >= 1 && v <= reader.num_elem_var_len && v <= reader.name_elem_var.extent())
        reads.push_back({netcdf_field_read::variable_kind::element, clean_name(reader.name_elem_var(v)), t});
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text, 200, reads)) return;
    auto& temperature = plasma_elec_temperature();
    // Allocated before v and t are checked, so a refused request leaves zeros and not the values
    // of an earlier display.
    allocate_r4_1d(temperature, "elec_temperature", "get_exodus_data", plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return;
    // Zero has a message of its own; the test below then refuses negative values and those above
    // the variable count.
    if (v == 0)
        return raise_engine_error(1, free_format_message({"Exception thrown in -get_exodus_data-:",
                                                          "  Variable name is wrong."},
                                                         200));
    if (v < 0 || v > exodus_reader().num_elem_var_len)
        return raise_engine_error(1, free_format_message({"Exception throw in -get_exodus_data-:",
                                                          "  Element variable ID out of range."},
                                                         200));
    if (!check_data_set_index(file, t, "get_exodus_data", path)) return;
    // The display shows a variable as zero on the blocks that do not define it.
    std::vector<float> values;
    if (!read_element_variable(file, t, v, "get_exodus_data", undefined_block::reads_as_zero, values)) return;
    // The copy takes its length from `values`, which must not hold more than the
    // plasma_num_zones() entries allocated above.
    std::copy(values.begin(), values.end(), temperature.data());
}

#include "engine/hydro/netcdf_file_check.h"
#include "engine/hydro/netcdf_library_calls.h"

#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_node_layout.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/netcdf_dimension_lengths.h"
#include "engine/hydro/netcdf_openings.h"
#include "engine/state/engine_error.h"

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// The checking process's read. It uses the readers' own routines, so that it
// reads the mesh and the variables as a run reads them, and it reads nothing
// else: a variable the run never reads can be of any size.

namespace didevod::hydro {

namespace {

bool is_readable_type(nc_type type) { return type >= NC_BYTE && type <= NC_STRING; }

// Reads one attribute; strings are handed back to the library.
bool read_attribute(int ncid, int varid, int index) {
    std::array<char, NC_MAX_NAME + 1> name{};
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (netcdf_call(nc_inq_attname, ncid, varid, index, name.data()) != NC_NOERR ||
        netcdf_call(nc_inq_att, ncid, varid, name.data(), &type, &length) != NC_NOERR)
        return false;
    if (!is_readable_type(type) || length == 0) return true;
    if (type == NC_STRING) {
        std::vector<char*> texts(length, nullptr);
        const int status = netcdf_call(nc_get_att_string, ncid, varid, name.data(), texts.data());
        if (status == NC_NOERR) netcdf_call(nc_free_string, length, texts.data());
        return status == NC_NOERR;
    }
    std::size_t size = 0;
    if (netcdf_call(nc_inq_type, ncid, type, nullptr, &size) != NC_NOERR) return false;
    std::vector<unsigned char> values(length * size);
    return netcdf_call(nc_get_att, ncid, varid, name.data(), values.data()) == NC_NOERR;
}

bool read_attributes(int ncid, int varid, int count) {
    bool readable = true;
    for (int a = 0; a < count; ++a) readable = read_attribute(ncid, varid, a) && readable;
    return readable;
}

// Every variable's description and attributes; no data.
bool describe_variables(int ncid, netcdf_dimension_lengths& lengths) {
    int variables = 0;
    if (netcdf_call(nc_inq_nvars, ncid, &variables) != NC_NOERR) return false;
    bool readable = true;
    for (int varid = 0; varid < variables; ++varid) {
        int attributes = 0;
        std::vector<std::size_t> shape;
        if (netcdf_call(nc_inq_varnatts, ncid, varid, &attributes) != NC_NOERR ||
            lengths.variable_shape(ncid, varid, shape) != NC_NOERR)
            return false;
        readable = read_attributes(ncid, varid, attributes) && readable;
        netcdf_check_progressed();
    }
    return readable;
}

// The group's dimensions, attributes and variable descriptions, then its
// subgroups.
bool describe_group(int ncid, netcdf_dimension_lengths& lengths) {
    int dimensions = 0;
    int attributes = 0;
    if (netcdf_call(nc_inq, ncid, &dimensions, nullptr, &attributes, nullptr) != NC_NOERR) return false;
    std::vector<int> dimids(static_cast<std::size_t>(std::max(dimensions, 0)));
    if (netcdf_call(nc_inq_dimids, ncid, &dimensions, dimids.data(), 0) != NC_NOERR) return false;
    bool readable = true;
    for (const int dimid : dimids) {
        std::size_t length = 0;
        readable = lengths.length(ncid, dimid, length) == NC_NOERR && readable;
    }
    readable = read_attributes(ncid, NC_GLOBAL, attributes) && readable;
    readable = describe_variables(ncid, lengths) && readable;
    int groups = 0;
    if (netcdf_call(nc_inq_grps, ncid, &groups, nullptr) != NC_NOERR) return false;
    std::vector<int> groupids(static_cast<std::size_t>(std::max(groups, 0)));
    if (groups > 0 && netcdf_call(nc_inq_grps, ncid, nullptr, groupids.data()) != NC_NOERR) return false;
    for (const int group : groupids) readable = describe_group(group, lengths) && readable;
    return readable;
}

// Opens the file and reads its description; `opened` tells whether the
// library opened it at all.
bool structure_reads(const std::string& path, bool& opened) {
    int status = NC_NOERR;
    const std::shared_ptr<netcdf_opening> opening = open_netcdf(path, status);
    opened = opening != nullptr;
    return opened && describe_group(opening->ncid(), opening->lengths());
}

constexpr const char* check_routine = "check_netcdf_file";

// Clears what a failed read left, so that the next part is read afresh.
bool read_succeeded() {
    const bool succeeded = !engine_error_state.error_flag;
    engine_error_state.error_flag = false;
    return succeeded;
}

// The coordinate and nodal-variable names and every coordinate.
bool coordinates_read(const std::string& path) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return false;
    auto& reader = exodus_reader();
    if (!allocate_name_tables(check_routine)) return false;
    int names = -1;
    if (file.variable_id("coor_names", names) != NC_NOERR ||
        read_name_table(file, names, reader.num_dim_len, reader.coor_names) != NC_NOERR)
        return false;
    if (file.variable_id("name_nod_var", names) == NC_NOERR &&
        read_name_table(file, names, reader.num_nod_var_len, reader.name_nod_var) != NC_NOERR)
        return false;
    const exodus_node_layout layout(file);
    std::vector<float> values;
    for (std::int32_t j = 1; j <= reader.num_dim_len; ++j)
        if (layout.read_coordinate(j, static_cast<std::size_t>(reader.num_nodes_len), values) != NC_NOERR)
            return false;
    return true;
}

// The sizes, names, maps, connectivity, times and coordinates. False when
// the sizes and names themselves do not read: nothing else can be found
// without them.
bool mesh_reads(const std::string& path, bool& complete) {
    get_exodus_file_info(path);
    if (!read_succeeded()) return false;
    get_exodus_connectivity(path);
    complete = read_succeeded();
    get_exodus_dataset_times(path);
    complete = read_succeeded() && complete;
    const bool coordinates = coordinates_read(path);
    complete = read_succeeded() && coordinates && complete;
    return true;
}

// Why a field cannot be checked: the file holds no variable of its name.
std::string missing_variable(const netcdf_field_read& field) {
    const char* kind = field.kind == netcdf_field_read::variable_kind::nodal ? "nodal" : "element";
    return std::string("the file holds no ") + kind + " variable named \"" + clean_name(field.name) + "\"";
}

// The positions in the file's name table of every variable named as `field`.
std::vector<std::int32_t> variables_named(const netcdf_field_read& field) {
    const auto& reader = exodus_reader();
    if (field.kind == netcdf_field_read::variable_kind::nodal)
        return find_names(reader.name_nod_var, reader.num_nod_var_len, field.name);
    return find_names(reader.name_elem_var, reader.num_elem_var_len, field.name);
}

// Variable `v` of the field's kind at the field's data set.
bool variable_reads(const exodus_file& file, const netcdf_field_read& field, std::int32_t v) {
    std::vector<float> values;
    if (field.kind == netcdf_field_read::variable_kind::nodal)
        return exodus_node_layout(file).read_nodal_variable(
                   field.data_set, v, static_cast<std::size_t>(exodus_reader().num_nodes_len), values) == NC_NOERR;
    return read_element_variable(file, field.data_set, v, check_routine, undefined_block::reads_as_zero, values);
}

// Every variable of the field's name at its data set; `missing` tells that
// the file holds none.
bool field_reads(const exodus_file& file, const std::string& path, const netcdf_field_read& field, bool& missing) {
    const std::vector<std::int32_t> variables = variables_named(field);
    missing = variables.empty();
    if (missing || !check_data_set_index(file, field.data_set, check_routine, path)) return false;
    bool complete = true;
    for (const std::int32_t v : variables) complete = variable_reads(file, field, v) && complete;
    return complete;
}

// The data sets the file holds, by the length of its times; 0 when that
// does not read.
std::int32_t data_set_count(const exodus_file& file) {
    int varid = -1;
    std::vector<std::size_t> shape;
    if (file.variable_id("time_whole", varid) != NC_NOERR || file.variable_shape(varid, shape) != NC_NOERR ||
        shape.size() != 1)
        return 0;
    return static_cast<std::int32_t>(std::min<std::size_t>(shape[0], std::numeric_limits<std::int32_t>::max()));
}

// The fields of `where_held` that the file holds, one at each data set for
// one at every data set; the others go to `not_read`.
std::vector<netcdf_field_read> fields_held(const exodus_file& file, const std::vector<netcdf_field_read>& where_held,
                                           std::vector<netcdf_field_read>& not_read) {
    std::vector<netcdf_field_read> held;
    for (const netcdf_field_read& field : where_held) {
        const std::int32_t data_sets =
            field.data_set == netcdf_field_read::every_data_set ? data_set_count(file) : 1;
        if (variables_named(field).empty() || data_sets < 1) {
            not_read.push_back(field);
        } else if (field.data_set != netcdf_field_read::every_data_set) {
            held.push_back(field);
        } else {
            for (std::int32_t t = 1; t <= data_sets; ++t) held.push_back({field.kind, field.name, t});
        }
    }
    return held;
}

netcdf_walk_result fields_read(const std::string& path, const netcdf_run_reads& reads, std::string& why,
                               std::vector<netcdf_field_read>& not_read) {
    exodus_file file;
    const bool opened = open_exodus_file(file, path, open_failure_text);
    if (!read_succeeded() || !opened) return netcdf_walk_result::parts_unreadable;
    std::vector<netcdf_field_read> fields = reads.fields;
    const std::vector<netcdf_field_read> held = fields_held(file, reads.where_held, not_read);
    fields.insert(fields.end(), held.begin(), held.end());
    bool complete = read_succeeded();
    for (const netcdf_field_read& field : fields) {
        bool missing = false;
        const bool read = field_reads(file, path, field, missing);
        complete = read_succeeded() && read && complete;
        if (missing) {
            why = missing_variable(field);
            return netcdf_walk_result::not_checked;
        }
    }
    return complete ? netcdf_walk_result::readable : netcdf_walk_result::parts_unreadable;
}

}  // namespace

netcdf_walk_result read_as_the_run_reads(const std::string& path, const netcdf_run_reads& reads, std::string& why,
                                         std::vector<netcdf_field_read>& not_read) {
    const kept_netcdf_openings one_opening;
    bool opened = false;
    const bool described = structure_reads(path, opened);
    if (!opened) return netcdf_walk_result::cannot_open;
    bool complete = described;
    if (!mesh_reads(path, complete)) return netcdf_walk_result::parts_unreadable;
    const netcdf_walk_result fields_result = fields_read(path, reads, why, not_read);
    return fields_result == netcdf_walk_result::readable && !complete ? netcdf_walk_result::parts_unreadable
                                                                       : fields_result;
}

netcdf_walk_result read_as_the_run_reads(const std::string& path, const std::vector<netcdf_field_read>& fields,
                                         std::string& why) {
    std::vector<netcdf_field_read> not_read;
    return read_as_the_run_reads(path, netcdf_run_reads{fields, {}}, why, not_read);
}

}  // namespace didevod::hydro

#include "engine/hydro/exodus_node_layout.h"

#include "engine/hydro/exodus_file.h"

#include <netcdf.h>

#include <array>
#include <string>

namespace didevod::hydro {

namespace {

constexpr std::array<const char*, 3> separate_coordinates{"coordx", "coordy", "coordz"};

std::string separate_nodal_variable(std::int32_t j) { return "vals_nod_var" + std::to_string(j); }

// The id of the combined array in `combined_id`, or -1 there when the file
// holds the separate arrays instead (`first_separate` present). A separate
// array found but refused (of other dimensions than the format gives it)
// gives its refusal; without either array, the combined array's lookup
// status, asked last so that the refusal names it.
int find_layout(const exodus_file& file, const char* combined, const std::string& first_separate,
                int& combined_id) {
    const int status = file.variable_id(combined, combined_id);
    if (status != netcdf_no_such_variable) return status;
    combined_id = -1;
    int separate_id = -1;
    const int separate = file.variable_id(first_separate.c_str(), separate_id);
    if (separate != netcdf_no_such_variable) return separate;
    int missing_id = -1;
    return file.variable_id(combined, missing_id);
}

}  // namespace

exodus_node_layout::exodus_node_layout(const exodus_file& file) : file_(file) {
    coordinates_status_ = find_layout(file, "coord", separate_coordinates[0], combined_coordinates_);
    nodal_status_ = find_layout(file, "vals_nod_var", separate_nodal_variable(1), combined_nodal_);
}

int exodus_node_layout::read_coordinate(std::int32_t j, std::size_t nodes, std::vector<float>& values) const {
    if (coordinates_status_ != NC_NOERR) return coordinates_status_;
    const auto entry = static_cast<std::size_t>(j - 1);
    if (combined_coordinates_ >= 0)
        return file_.read_float_slice(combined_coordinates_, {entry, 0}, {1, nodes}, values);
    if (j < 1 || entry >= separate_coordinates.size()) return NC_ENOTVAR;
    int varid = -1;
    const int status = file_.variable_id(separate_coordinates[entry], varid);
    return status != NC_NOERR ? status : file_.read_float_slice(varid, {0}, {nodes}, values);
}

int exodus_node_layout::read_nodal_variable(std::int32_t t, std::int32_t j, std::size_t nodes,
                                            std::vector<float>& values) const {
    if (nodal_status_ != NC_NOERR) return nodal_status_;
    const auto data_set = static_cast<std::size_t>(t - 1);
    if (combined_nodal_ >= 0)
        return file_.read_float_slice(combined_nodal_, {data_set, static_cast<std::size_t>(j - 1), 0},
                                      {1, 1, nodes}, values);
    int varid = -1;
    const int status = file_.variable_id(separate_nodal_variable(j).c_str(), varid);
    return status != NC_NOERR ? status : file_.read_float_slice(varid, {data_set, 0}, {1, nodes}, values);
}

}  // namespace didevod::hydro

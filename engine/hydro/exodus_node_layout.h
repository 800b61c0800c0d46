#pragma once
// Where an EXODUS-II file keeps its node coordinates and nodal variables.
//
// The format's library writes two layouts. The normal one holds all
// coordinates in one array, "coord" (num_dim, num_nodes), and all nodal
// variables in one, "vals_nod_var" (time_step, num_nod_var, num_nodes). The
// large one, which the library writes unless asked for the normal one,
// holds one array per coordinate, "coordx", "coordy", "coordz" (num_nodes),
// and one per nodal variable, "vals_nod_var1", "vals_nod_var2", ...
// (time_step, num_nodes). A file may mix them: each of the two is decided
// once per file, from the arrays the file holds.
//
// Every operation returns the netCDF status (0 = success). A file that holds
// neither form answers NC_ENOTVAR (-49), as a missing "coord" or
// "vals_nod_var" did.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace didevod::hydro {

class exodus_file;

class exodus_node_layout {
public:
    // Looks both up in `file`; the statuses are kept for the reads.
    explicit exodus_node_layout(const exodus_file& file);

    // Status of the coordinates' and the nodal variables' lookup.
    int coordinates_status() const { return coordinates_status_; }
    int nodal_variables_status() const { return nodal_status_; }

    // Coordinate j (from 1) of the first `nodes` nodes.
    int read_coordinate(std::int32_t j, std::size_t nodes, std::vector<float>& values) const;
    // Nodal variable j (from 1) of data set t (from 1), first `nodes` nodes.
    int read_nodal_variable(std::int32_t t, std::int32_t j, std::size_t nodes,
                            std::vector<float>& values) const;

private:
    const exodus_file& file_;
    int coordinates_status_ = 0;
    int nodal_status_ = 0;
    int combined_coordinates_ = -1;  // "coord", or -1 for one array per coordinate
    int combined_nodal_ = -1;        // "vals_nod_var", or -1 for one array per variable
};

}  // namespace didevod::hydro

#pragma once
// The CDL declarations of a one-block EXODUS-II mesh with the two element
// variables a run reads, for the tests that write large meshes with ncgen.

#include <sstream>
#include <string>

namespace didevod::test {

struct OneBlockMeshShape {
    const char* name;         // the netCDF data set's name
    const char* title;
    int dimensions;
    long nodes;
    long zones;
    int nodesPerZone;
    const char* elementType;  // BAR2, QUAD4, ...
};

// The text up to and including "data:", after which the caller gives
// time_whole, coor_names, coord, connect1, name_elem_var and the two
// variables' values.
inline std::string OneBlockMeshDeclarations(const OneBlockMeshShape& mesh)
{
    std::ostringstream cdl;
    cdl << "netcdf " << mesh.name << " {\ndimensions:\n\tlen_string = 33 ;\n\ttime_step = UNLIMITED ;\n"
        << "\tnum_dim = " << mesh.dimensions << " ;\n\tnum_nodes = " << mesh.nodes << " ;\n"
        << "\tnum_elem = " << mesh.zones << " ;\n\tnum_el_blk = 1 ;\n\tnum_el_in_blk1 = " << mesh.zones << " ;\n"
        << "\tnum_nod_per_el1 = " << mesh.nodesPerZone << " ;\n\tnum_elem_var = 2 ;\n"
        << "variables:\n\tfloat time_whole(time_step) ;\n\tchar coor_names(num_dim, len_string) ;\n"
        << "\tfloat coord(num_dim, num_nodes) ;\n\tint connect1(num_el_in_blk1, num_nod_per_el1) ;\n"
        << "\t\tconnect1:elem_type = \"" << mesh.elementType << "\" ;\n"
        << "\tchar name_elem_var(num_elem_var, len_string) ;\n"
        << "\tfloat vals_elem_var1eb1(time_step, num_el_in_blk1) ;\n"
        << "\tfloat vals_elem_var2eb1(time_step, num_el_in_blk1) ;\n"
        << "\t:title = \"" << mesh.title << "\" ;\ndata:\n";
    return cdl.str();
}

}  // namespace didevod::test

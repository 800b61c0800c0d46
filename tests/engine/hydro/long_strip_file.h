#pragma once
// The CDL text of a long R-Z strip, for the tests that need a mesh of many
// values to read in pieces; ncgen writes it at test time.

#include <sstream>
#include <string>
#include <utility>

// An R-Z strip of `zones` unit squares along the r axis at 100 eV and
// 1 g/cm^3, then at 200 eV and 2 g/cm^3 one nanosecond later, written by ncgen: nodes 1 .. zones + 1 on the axis,
// the others above them, so that it converts to one dimension.
inline std::string strip_cdl(int zones) {
    const int nodes = 2 * (zones + 1);
    std::ostringstream cdl;
    cdl << "netcdf long_strip {\ndimensions:\n\tlen_string = 33 ;\n\ttime_step = UNLIMITED ;\n\tnum_dim = 2 ;\n"
        << "\tnum_nodes = " << nodes << " ;\n\tnum_elem = " << zones << " ;\n\tnum_el_blk = 1 ;\n"
        << "\tnum_el_in_blk1 = " << zones << " ;\n\tnum_nod_per_el1 = 4 ;\n\tnum_elem_var = 2 ;\n"
        << "variables:\n\tfloat time_whole(time_step) ;\n\tchar coor_names(num_dim, len_string) ;\n"
        << "\tfloat coord(num_dim, num_nodes) ;\n\tint connect1(num_el_in_blk1, num_nod_per_el1) ;\n"
        << "\t\tconnect1:elem_type = \"QUAD4\" ;\n\tchar name_elem_var(num_elem_var, len_string) ;\n"
        << "\tfloat vals_elem_var1eb1(time_step, num_el_in_blk1) ;\n"
        << "\tfloat vals_elem_var2eb1(time_step, num_el_in_blk1) ;\n"
        << "\n\t:title = \"long strip\" ;\ndata:\n time_whole = 0, 1e-9 ;\n coor_names = \"r\", \"z\" ;\n coord = ";
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k <= zones; ++k) cdl << k << ", ";
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k <= zones; ++k) cdl << row << (row == 1 && k == zones ? " ;\n" : ", ");
    cdl << " connect1 = ";
    for (int z = 1; z <= zones; ++z)
        cdl << z << ", " << z + 1 << ", " << z + zones + 2 << ", " << z + zones + 1 << (z == zones ? " ;\n" : ",\n");
    cdl << " name_elem_var = \"te\", \"rho\" ;\n";
    const std::pair<const char*, int> values[] = {{"vals_elem_var1eb1", 100}, {"vals_elem_var2eb1", 1}};
    for (const auto& [variable, value] : values) {
        cdl << " " << variable << " = ";
        for (int data_set = 1; data_set <= 2; ++data_set)
            for (int z = 1; z <= zones; ++z)
                cdl << data_set * value << (data_set == 2 && z == zones ? " ;\n" : ", ");
    }
    cdl << "}\n";
    return cdl.str();
}


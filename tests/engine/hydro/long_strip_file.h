#pragma once
// The CDL text of a long R-Z strip, for the tests that need a mesh of many
// values to read in pieces; ncgen writes it at test time.

#include "tests/support/one_block_mesh_cdl.h"

#include <sstream>
#include <string>
#include <utility>

// An R-Z strip of `zones` unit squares along the r axis at 100 eV and
// 1 g/cm^3, then at 200 eV and 2 g/cm^3 one nanosecond later, written by ncgen: nodes 1 .. zones + 1 on the axis,
// the others above them, so that it converts to one dimension.
inline std::string strip_cdl(int zones) {
    const int nodes = 2 * (zones + 1);
    std::ostringstream cdl;
    cdl << didevod::test::OneBlockMeshDeclarations({"long_strip", "long strip", 2, nodes, zones, 4, "QUAD4"})
        << " time_whole = 0, 1e-9 ;\n coor_names = \"r\", \"z\" ;\n coord = ";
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


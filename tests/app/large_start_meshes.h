#pragma once
// Large meshes for the examples' workspaces, whose reading at the start of a
// run lasts long enough for a stop to land in it: the 1-D example's slab in
// many zones, and the pie example's quarter ring in many rings and sectors.
// Written as CDL text, which ncgen turns into the file.

#include "tests/support/one_block_mesh_cdl.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace didevod::test {

// The example's 50-micron CH slab in `zones` zones, 100 to 300 eV at the
// first data set and twice that at the second.
inline std::string PlanarSlab(long zones)
{
    std::ostringstream cdl;
    cdl << OneBlockMeshDeclarations({"exodus_1d", "planar CH slab", 1, zones + 1, zones, 2, "BAR2"})
        << " time_whole = 0, 1e-9 ;\n coor_names = \"x\" ;\n coord = ";
    const auto zone_count = static_cast<double>(zones);
    for (long k = 0; k <= zones; ++k)
        cdl << 0.005 * static_cast<double>(k) / zone_count << (k == zones ? " ;\n connect1 = " : ",\n");
    for (long z = 1; z <= zones; ++z)
        cdl << z << ", " << z + 1 << (z == zones ? " ;\n" : ",\n");
    cdl << " name_elem_var = \"te\", \"rho_ch\" ;\n vals_elem_var1eb1 = ";
    for (int time = 1; time <= 2; ++time)
        for (long z = 0; z < zones; ++z)
            cdl << time * (100.0 + 200.0 * static_cast<double>(z) / zone_count)
                << (time == 2 && z + 1 == zones ? " ;\n" : ",\n");
    cdl << " vals_elem_var2eb1 = ";
    for (long value = 1; value <= 2 * zones; ++value)
        cdl << "0.01" << (value == 2 * zones ? " ;\n}\n" : ",\n");
    return cdl.str();
}

// The pie example's quarter of an aluminium ring, 5 to 30 microns in radius,
// in `rings` rings of `sectors` sectors each (quadrilaterals numbered
// along the radius first); four copies make the whole ring.
inline std::string QuarterRing(int rings, int sectors)
{
    const long nodesAlong = rings + 1;
    const long nodes = nodesAlong * (sectors + 1);
    const long zones = static_cast<long>(rings) * sectors;
    const auto radius = [rings](long i) { return 5e-4 + 25e-4 * static_cast<double>(i) / rings; };
    const auto angle = [sectors](long j) { return std::numbers::pi / 2 * static_cast<double>(j) / sectors; };
    std::ostringstream cdl;
    cdl << OneBlockMeshDeclarations({"pie_wedge", "aluminium ring quarter", 2, nodes, zones, 4, "QUAD4"})
        << " time_whole = 0 ;\n coor_names = \"x\", \"y\" ;\n coord = ";
    cdl.precision(9);
    for (long j = 0; j <= sectors; ++j)
        for (long i = 0; i < nodesAlong; ++i)
            cdl << radius(i) * std::cos(angle(j)) << ",\n";
    for (long j = 0; j <= sectors; ++j)
        for (long i = 0; i < nodesAlong; ++i)
            cdl << radius(i) * std::sin(angle(j)) << (j == sectors && i == rings ? " ;\n connect1 = " : ",\n");
    for (long j = 0; j < sectors; ++j)
        for (long i = 0; i < rings; ++i) {
            const long a = j * nodesAlong + i + 1;
            cdl << a << ", " << a + 1 << ", " << a + 1 + nodesAlong << ", " << a + nodesAlong
                << (j + 1 == sectors && i + 1 == rings ? " ;\n" : ",\n");
        }
    cdl << " name_elem_var = \"te\", \"rho_al\" ;\n vals_elem_var1eb1 = ";
    for (long z = 1; z <= zones; ++z)
        cdl << "1000" << (z == zones ? " ;\n" : ",\n");
    cdl << " vals_elem_var2eb1 = ";
    for (long z = 1; z <= zones; ++z)
        cdl << "0.01" << (z == zones ? " ;\n}\n" : ",\n");
    return cdl.str();
}

// `cdl` written by ncgen to `mesh` (netCDF-4 or classic); false when ncgen failed.
inline bool WriteMesh(const std::string& cdl, const std::filesystem::path& mesh, bool netcdf4)
{
    std::filesystem::path text = mesh;
    text.replace_extension(".cdl");
    std::ofstream(text) << cdl;
    const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\"" + (netcdf4 ? " -k nc4" : "") + " -o \"" +
                                mesh.string() + "\" \"" + text.string() + "\"";
    const bool written = std::system(command.c_str()) == 0;
    std::filesystem::remove(text);
    return written;
}

}  // namespace didevod::test

/*
 * Builds the CDL text, netCDF's readable notation, of a one-dimensional slab mesh divided into
 * blocks of equal zones. Text joins the dimensions, the declarations and the data in the order CDL
 * requires. The three parts take their sizes from the same block and zone counts, so a change to
 * the names or shapes in one must be made in the others.
 */
#include "tests/support/blocked_slab_mesh.h"

#include <sstream>

namespace didevod::test {

namespace {

// The slab's thickness, in cm.
constexpr double kThickness = 0.005;

}  // namespace

double BlockedSlab::Temperature(int zone) const
{
    // Rises linearly from 100 in the first zone to 300 in the last: five zones give 100, 150, 200,
    // 250, 300. A single zone is handled apart, as the divisor would be 0.
    return Zones() == 1 ? 100.0 : 100.0 + 200.0 * zone / (Zones() - 1);
}

std::string BlockedSlab::Dimensions() const
{
    std::ostringstream text;
    // Neighbouring zones share a node, so there is one node more than there are zones.
    text << "dimensions:\n\tlen_string = 33 ;\n\ttime_step = UNLIMITED ;\n\tnum_dim = 1 ;\n\tnum_nodes = "
         << Zones() + 1 << " ;\n\tnum_elem = " << Zones() << " ;\n\tnum_el_blk = " << blocks << " ;\n";
    for (int b = 1; b <= blocks; ++b)
        text << "\tnum_el_in_blk" << b << " = " << zonesPerBlock << " ;\n\tnum_nod_per_el" << b << " = 2 ;\n";
    text << "\tnum_elem_var = 2 ;\n";
    return text.str();
}

std::string BlockedSlab::Declarations() const
{
    std::ostringstream text;
    text << "variables:\n\tfloat time_whole(time_step) ;\n\tchar coor_names(num_dim, len_string) ;\n"
            "\tfloat coord(num_dim, num_nodes) ;\n\tchar name_elem_var(num_elem_var, len_string) ;\n";
    for (int b = 1; b <= blocks; ++b) {
        text << "\tint connect" << b << "(num_el_in_blk" << b << ", num_nod_per_el" << b << ") ;\n\t\tconnect" << b
             << ":elem_type = \"BAR2\" ;\n";
        for (int v = 1; v <= 2; ++v)
            text << "\tfloat vals_elem_var" << v << "eb" << b << "(time_step, num_el_in_blk" << b << ") ;\n";
    }
    text << "\n// global attributes:\n\t:title = \"planar CH slab of " << blocks << " blocks\" ;\n";
    return text.str();
}

std::string BlockedSlab::Data() const
{
    std::ostringstream text;
    text << "data:\n time_whole = 0, 1e-9 ;\n coor_names = \"x\" ;\n name_elem_var = \"te\", \"rho_ch\" ;\n coord = ";
    // Runs to Zones() inclusive to write both faces of the slab, from 0 to 0.005.
    for (int n = 0; n <= Zones(); ++n)
        text << (n > 0 ? ", " : "") << kThickness * n / Zones();
    text << " ;\n";
    for (int b = 1; b <= blocks; ++b) {
        // Zones count from 0 and nodes from 1, so zone z joins nodes z + 1 and z + 2. With 3 zones
        // per block, block 2 starts at zone 3 and lists 4, 5, 5, 6, 6, 7; node 4 also ends block
        // 1, which keeps the slab connected.
        const int first = (b - 1) * zonesPerBlock;
        text << " connect" << b << " = ";
        for (int z = first; z < first + zonesPerBlock; ++z)
            text << (z > first ? ", " : "") << z + 1 << ", " << z + 2;
        text << " ;\n vals_elem_var1eb" << b << " = ";
        // One pass for each of the two times, the second with doubled temperatures. Only the very
        // first value goes without a comma before it.
        for (int scale = 1; scale <= 2; ++scale)
            for (int z = first; z < first + zonesPerBlock; ++z)
                text << (scale > 1 || z > first ? ", " : "") << scale * Temperature(z);
        text << " ;\n vals_elem_var2eb" << b << " = ";
        // One value per zone for each of the two times.
        for (int k = 0; k < 2 * zonesPerBlock; ++k)
            text << (k > 0 ? ", " : "") << "0.01";
        text << " ;\n";
    }
    return text.str();
}

std::string BlockedSlab::Text() const
{
    return "netcdf blocked_slab {\n" + Dimensions() + Declarations() + Data() + "}\n";
}

}  // namespace didevod::test

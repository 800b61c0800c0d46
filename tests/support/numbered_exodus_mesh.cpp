/*
 * Builds the CDL text of a strip mesh by joining three sections: dimensions, declarations and
 * data. All three take their counts from the same members and helper functions, which keeps the
 * declared shapes and the listed values in step. The `separate` flag is tested in both the
 * declarations and the data, and the two must choose the same layout. Values do not change with
 * time, so one list is written once for each time step.
 */
#include "tests/support/numbered_exodus_mesh.h"

namespace didevod::test {

// The value may itself be a comma-separated list, which is how whole time steps are repeated; a
// count of zero gives an empty string.
std::string NumberedMesh::Repeated(const std::string& value, int count)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i > 0 ? ", " : "") + value;
    return list;
}

// For two blocks the r list is 0, 1, 2, 0, 1, 2 and the z list is 0, 0, 0, 1, 1, 1.
std::string NumberedMesh::Positions(int axis) const
{
    std::string list;
    for (int n = 1; n <= Nodes(); ++n)
        list += (n > 1 ? ", " : "") + std::to_string(Position(n, axis));
    return list;
}

// Variables before firstElement are zero fillers; in zone 3 the variable at firstElement is 103
// and the one after it 0.1.
std::string NumberedMesh::ElementValue(int v, int b) const
{
    if (v < firstElement)
        return "0";
    return v == firstElement ? std::to_string(100 + b) : "0.1";
}

std::string NumberedMesh::Dimensions() const
{
    // The unlimited time_step gets its length from the data section, which lists three times.
    std::string text = "dimensions:\n\tlen_string = 33 ;\n\ttime_step = UNLIMITED ;\n\tnum_dim = 2 ;\n";
    text += "\tnum_nodes = " + std::to_string(Nodes()) + " ;\n\tnum_elem = " + std::to_string(blocks) +
        " ;\n\tnum_el_blk = " + std::to_string(blocks) + " ;\n";
    for (int b = 1; b <= blocks; ++b)
        text += "\tnum_el_in_blk" + std::to_string(b) + " = 1 ;\n\tnum_nod_per_el" + std::to_string(b) + " = 4 ;\n";
    return text + "\tnum_elem_var = " + std::to_string(ElementVariables()) + " ;\n\tnum_nod_var = " +
        std::to_string(NodalVariables()) + " ;\n";
}

std::string NumberedMesh::Declarations() const
{
    std::string text = "variables:\n\tfloat time_whole(time_step) ;\n\tchar coor_names(num_dim, len_string) ;\n";
    text += separate ? "\tfloat coordx(num_nodes) ;\n\tfloat coordy(num_nodes) ;\n"
                     : "\tfloat coord(num_dim, num_nodes) ;\n";
    for (int b = 1; b <= blocks; ++b) {
        const std::string n = std::to_string(b);
        text += "\tint connect" + n + "(num_el_in_blk" + n + ", num_nod_per_el" + n + ") ;\n\t\tconnect" + n +
            ":elem_type = \"QUAD4\" ;\n";
    }
    text += "\tchar name_elem_var(num_elem_var, len_string) ;\n\tchar name_nod_var(num_nod_var, len_string) ;\n";
    if (separate)
        for (int j = 1; j <= NodalVariables(); ++j)
            text += "\tfloat vals_nod_var" + std::to_string(j) + "(time_step, num_nodes) ;\n";
    else
        text += "\tfloat vals_nod_var(time_step, num_nod_var, num_nodes) ;\n";
    // Variable 2 in block 3 is named vals_elem_var2eb3; the data section must form the same names.
    for (int v = 1; v <= ElementVariables(); ++v)
        for (int b = 1; b <= blocks; ++b)
            text += "\tfloat vals_elem_var" + std::to_string(v) + "eb" + std::to_string(b) +
                "(time_step, num_el_in_blk" + std::to_string(b) + ") ;\n";
    return text;
}

std::string NumberedMesh::Data() const
{
    // Three times here mean that every variable below needs its values repeated three times.
    std::string text = "data:\n time_whole = 0, 1e-9, 2e-9 ;\n coor_names = \"r\", \"z\" ;\n";
    text += separate ? " coordx = " + Positions(0) + " ;\n coordy = " + Positions(1) + " ;\n"
                     : " coord = " + Positions(0) + ", " + Positions(1) + " ;\n";
    // The corners run around the square: with three blocks, block 2 lists nodes 2, 3, 7, 6, at
    // (1,0), (2,0), (2,1), (1,1).
    for (int b = 1; b <= blocks; ++b)
        text += " connect" + std::to_string(b) + " = " + std::to_string(b) + ", " + std::to_string(b + 1) + ", " +
            std::to_string(blocks + 2 + b) + ", " + std::to_string(blocks + 1 + b) + " ;\n";
    const char* read[] = {"te", "rho"};
    text += " name_elem_var = ";
    // Since the count is firstElement + 1, the index into `read` stays at 0 or 1 once the fillers
    // end.
    for (int v = 1; v <= ElementVariables(); ++v)
        text += std::string(v > 1 ? ", " : "") + "\"" +
            (v < firstElement ? "e" + std::to_string(v) : read[v - firstElement]) + "\"";
    text += " ;\n name_nod_var = ";
    // With firstNodal = 3 the names are n1, n2, rn, zn.
    for (int j = 1; j <= NodalVariables(); ++j)
        text += std::string(j > 1 ? ", " : "") + "\"" +
            (j < firstNodal ? "n" + std::to_string(j) : j == firstNodal ? "rn" : "zn") + "\"";
    text += " ;\n";
    // The offset from firstNodal serves as the axis, so rn repeats the r coordinates and zn the z
    // coordinates.
    const auto nodal = [this](int j) {
        return j < firstNodal ? Repeated("0", Nodes()) : Positions(j - firstNodal);
    };
    if (separate) {
        for (int j = 1; j <= NodalVariables(); ++j)
            text += " vals_nod_var" + std::to_string(j) + " = " + Repeated(nodal(j), 3) + " ;\n";
    } else {
        // In the shared array the node index varies fastest, then the variable, then time, so one
        // step holds all variables in turn before it is repeated.
        std::string step;
        for (int j = 1; j <= NodalVariables(); ++j)
            step += (j > 1 ? ", " : "") + nodal(j);
        text += " vals_nod_var = " + Repeated(step, 3) + " ;\n";
    }
    for (int v = 1; v <= ElementVariables(); ++v)
        for (int b = 1; b <= blocks; ++b)
            text += " vals_elem_var" + std::to_string(v) + "eb" + std::to_string(b) + " = " +
                Repeated(ElementValue(v, b), 3) + " ;\n";
    return text;
}

std::string NumberedMesh::Text() const
{
    // The title is a global attribute and has to stand before the data section begins.
    return "netcdf numbered {\n" + Dimensions() + Declarations() + "\n:title = \"numbered test mesh\" ;\n" + Data() +
        "}\n";
}

}  // namespace didevod::test

// Writes an EXODUS-II mesh with the format's own library, as a hydro code
// does, so that the readers are tested on the files such codes write:
//
//   write_exodus_fixture OUTPUT MESH LAYOUT [FEATURE...]
//
// MESH    slab      1-D: the example slab of CH (examples/data/exodus_1d.cdl):
//                   6 nodes, 5 zones, data sets at 0 and 1 ns, and a third
//                   at 2 ns; element variables "te" (eV), "rho_ch" (g/cm^3)
//         cylinder  2-D R-Z: the example cylinder of aluminium
//                   (examples/data/exodus_rz.cdl): 12 nodes, 6 zones, one
//                   data set; "te", "rho_al"
// LAYOUT  normal    the library's normal layout (EX_NORMAL_MODEL): "coord",
//                   "vals_nod_var"
//         default   what the library writes unless told otherwise: one
//                   array per coordinate and per nodal variable
//         large     the same, asked for (EX_LARGE_MODEL)
//         netcdf4   the default layout in a netCDF-4 (HDF5) container
// FEATURE one-nodal-variable  2-D: one nodal variable "rn", the r positions
//         nodal-positions     nodal variables "rn", "zn": the node positions
//         two-blocks-full     the zones split into two blocks, and a partial
//                             density of each block's own material, "rho_a"
//                             on block 1 and "rho_b" on block 2, written on
//                             both blocks (zero on the other one)
//         two-blocks-sparse   the same, each material's density written on
//                             its own block only (a sparse truth table)
//         many-variables      58 further element variables "aux01".."aux58"
//                             ahead of the mesh's own, which become
//                             variables 59 and 60
//
// Exit status 0 on success; 1 with a message on standard error otherwise.

#include <exodusII.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct Mesh {
    int dimensions = 0;
    std::vector<float> x, y;  // node positions, cm
    const char* elementType = "";
    int nodesPerElement = 0;
    std::vector<int> connectivity;  // node numbers from 1, element after element
    std::vector<float> times;       // s
    // Per data set, one value per zone.
    std::vector<std::vector<float>> temperature;  // eV
    std::vector<std::vector<float>> density;      // g/cm^3
    const char* densityName = "";
    int zones() const { return static_cast<int>(connectivity.size()) / nodesPerElement; }
};

Mesh Slab()
{
    Mesh mesh;
    mesh.dimensions = 1;
    mesh.x = {0.0f, 0.001f, 0.002f, 0.003f, 0.004f, 0.005f};
    mesh.elementType = "BAR2";
    mesh.nodesPerElement = 2;
    mesh.connectivity = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    mesh.times = {0.0f, 1e-9f, 2e-9f};
    mesh.temperature = {{100, 150, 200, 250, 300}, {200, 300, 400, 500, 600}, {300, 450, 600, 750, 900}};
    mesh.density.assign(3, std::vector<float>(5, 0.01f));
    mesh.densityName = "rho_ch";
    return mesh;
}

Mesh Cylinder()
{
    Mesh mesh;
    mesh.dimensions = 2;
    mesh.x = {0, 0.001f, 0.002f, 0.003f, 0, 0.001f, 0.002f, 0.003f, 0, 0.001f, 0.002f, 0.003f};
    mesh.y = {0, 0, 0, 0, 0.001f, 0.001f, 0.001f, 0.001f, 0.002f, 0.002f, 0.002f, 0.002f};
    mesh.elementType = "QUAD4";
    mesh.nodesPerElement = 4;
    mesh.connectivity = {1, 2, 6, 5, 2, 3, 7, 6, 3, 4, 8, 7, 5, 6, 10, 9, 6, 7, 11, 10, 7, 8, 12, 11};
    mesh.times = {0.0f};
    mesh.temperature = {std::vector<float>(6, 1000.0f)};
    mesh.density = {std::vector<float>(6, 0.01f)};
    mesh.densityName = "rho_al";
    return mesh;
}

struct Options {
    std::string output;
    Mesh mesh;
    int mode = EX_CLOBBER;
    int nodalVariables = 0;
    bool twoBlocks = false;
    bool sparse = false;
    int paddingVariables = 0;
};

// One element variable: its name and, per data set, its value in every zone.
struct ElementVariable {
    std::string name;
    std::vector<std::vector<float>> values;
    std::set<int> blocks;  // the blocks the file defines it on
};

bool Fail(const char* what)
{
    std::fprintf(stderr, "write_exodus_fixture: %s\n", what);
    return false;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 4)
        return Fail("usage: write_exodus_fixture OUTPUT MESH LAYOUT [FEATURE...]");
    options.output = argv[1];
    const std::string mesh = argv[2];
    if (mesh != "slab" && mesh != "cylinder")
        return Fail("the mesh is slab or cylinder");
    options.mesh = mesh == "slab" ? Slab() : Cylinder();
    const std::string layout = argv[3];
    if (layout == "normal")
        options.mode = EX_CLOBBER | EX_NORMAL_MODEL;
    else if (layout == "large")
        options.mode = EX_CLOBBER | EX_LARGE_MODEL;
    else if (layout == "netcdf4")
        options.mode = EX_CLOBBER | EX_NETCDF4;
    else if (layout != "default")
        return Fail("the layout is normal, default, large or netcdf4");
    for (int i = 4; i < argc; ++i) {
        const std::string feature = argv[i];
        if (feature == "one-nodal-variable")
            options.nodalVariables = 1;
        else if (feature == "nodal-positions")
            options.nodalVariables = options.mesh.dimensions;
        else if (feature == "two-blocks-full" || feature == "two-blocks-sparse")
            options.twoBlocks = true, options.sparse = feature == "two-blocks-sparse";
        else if (feature == "many-variables")
            options.paddingVariables = 58;
        else
            return Fail("unknown feature");
    }
    return true;
}

// The zones of block b (from 1): all in one block, or the first two in
// block 1 and the rest in block 2.
int FirstZone(const Options& options, int b)
{
    return options.twoBlocks && b == 2 ? 2 : 0;
}

int ZonesInBlock(const Options& options, int b)
{
    const int zones = options.mesh.zones();
    if (!options.twoBlocks)
        return zones;
    return b == 1 ? 2 : zones - 2;
}

std::vector<ElementVariable> ElementVariables(const Options& options)
{
    const Mesh& mesh = options.mesh;
    const int blocks = options.twoBlocks ? 2 : 1;
    std::set<int> all;
    for (int b = 1; b <= blocks; ++b)
        all.insert(b);
    std::vector<ElementVariable> variables;
    for (int k = 1; k <= options.paddingVariables; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "aux%02d", k);
        variables.push_back({name, std::vector<std::vector<float>>(mesh.times.size(),
                                                                   std::vector<float>(mesh.zones(), float(k))),
                             all});
    }
    variables.push_back({"te", mesh.temperature, all});
    variables.push_back({mesh.densityName, mesh.density, all});
    if (!options.twoBlocks)
        return variables;
    // Each block's own material holds the whole density of its zones.
    for (int b = 1; b <= 2; ++b) {
        ElementVariable material{b == 1 ? "rho_a" : "rho_b", mesh.density, options.sparse ? std::set<int>{b} : all};
        for (auto& values : material.values) {
            for (int z = 0; z < mesh.zones(); ++z) {
                const bool own = z >= FirstZone(options, b) && z < FirstZone(options, b) + ZonesInBlock(options, b);
                if (!own)
                    values[static_cast<std::size_t>(z)] = 0.0f;
            }
        }
        variables.push_back(material);
    }
    return variables;
}

bool WriteMesh(int file, const Options& options, int blocks)
{
    const Mesh& mesh = options.mesh;
    const int zones = mesh.zones();
    if (ex_put_init(file, "library-written mesh", mesh.dimensions, static_cast<int>(mesh.x.size()), zones, blocks, 0,
                    0) < 0)
        return Fail("ex_put_init");
    const std::vector<std::string> coordinateNames = mesh.dimensions == 1 ? std::vector<std::string>{"x"}
                                                                           : std::vector<std::string>{"r", "z"};
    std::vector<char*> names;
    for (const std::string& name : coordinateNames)
        names.push_back(const_cast<char*>(name.c_str()));
    if (ex_put_coord(file, mesh.x.data(), mesh.y.empty() ? nullptr : mesh.y.data(), nullptr) < 0 ||
        ex_put_coord_names(file, names.data()) < 0)
        return Fail("ex_put_coord");
    for (int b = 1; b <= blocks; ++b) {
        const int* connect = mesh.connectivity.data() + FirstZone(options, b) * mesh.nodesPerElement;
        if (ex_put_elem_block(file, b, mesh.elementType, ZonesInBlock(options, b), mesh.nodesPerElement, 0) < 0 ||
            ex_put_elem_conn(file, b, connect) < 0)
            return Fail("ex_put_elem_block");
    }
    return true;
}

bool WriteVariableNames(int file, const Options& options, const std::vector<ElementVariable>& variables, int blocks)
{
    std::vector<char*> names;
    for (const ElementVariable& variable : variables)
        names.push_back(const_cast<char*>(variable.name.c_str()));
    if (ex_put_var_param(file, "e", static_cast<int>(variables.size())) < 0 ||
        ex_put_var_names(file, "e", static_cast<int>(variables.size()), names.data()) < 0)
        return Fail("ex_put_var_names (element)");
    std::vector<int> table;
    for (int b = 1; b <= blocks; ++b) {
        for (const ElementVariable& variable : variables)
            table.push_back(variable.blocks.count(b) != 0 ? 1 : 0);
    }
    if (options.sparse && ex_put_elem_var_tab(file, blocks, static_cast<int>(variables.size()), table.data()) < 0)
        return Fail("ex_put_elem_var_tab");
    if (options.nodalVariables == 0)
        return true;
    char rn[] = "rn", zn[] = "zn", xn[] = "xn";
    char* nodalNames[] = {options.mesh.dimensions == 1 ? xn : rn, zn};
    if (ex_put_var_param(file, "n", options.nodalVariables) < 0 ||
        ex_put_var_names(file, "n", options.nodalVariables, nodalNames) < 0)
        return Fail("ex_put_var_names (nodal)");
    return true;
}

bool WriteDataSets(int file, const Options& options, const std::vector<ElementVariable>& variables, int blocks)
{
    const Mesh& mesh = options.mesh;
    for (std::size_t t = 0; t < mesh.times.size(); ++t) {
        const int step = static_cast<int>(t) + 1;
        if (ex_put_time(file, step, &mesh.times[t]) < 0)
            return Fail("ex_put_time");
        for (std::size_t v = 0; v < variables.size(); ++v) {
            for (int b = 1; b <= blocks; ++b) {
                if (variables[v].blocks.count(b) == 0)
                    continue;
                const float* values = variables[v].values[t].data() + FirstZone(options, b);
                if (ex_put_elem_var(file, step, static_cast<int>(v) + 1, b, ZonesInBlock(options, b), values) < 0)
                    return Fail("ex_put_elem_var");
            }
        }
        const std::vector<float>* positions[] = {&mesh.x, &mesh.y};
        for (int j = 1; j <= options.nodalVariables; ++j) {
            const std::vector<float>& values = *positions[j - 1];
            if (ex_put_nodal_var(file, step, j, static_cast<int>(values.size()), values.data()) < 0)
                return Fail("ex_put_nodal_var");
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 1;
    int wordSize = sizeof(float);
    int ioWordSize = sizeof(float);
    const int file = ex_create(options.output.c_str(), options.mode, &wordSize, &ioWordSize);
    if (file < 0) {
        Fail("ex_create");
        return 1;
    }
    const int blocks = options.twoBlocks ? 2 : 1;
    const std::vector<ElementVariable> variables = ElementVariables(options);
    const bool written = WriteMesh(file, options, blocks) && WriteVariableNames(file, options, variables, blocks) &&
                         WriteDataSets(file, options, variables, blocks);
    const bool closed = ex_close(file) >= 0 || Fail("ex_close");
    return written && closed ? 0 : 1;
}

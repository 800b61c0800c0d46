// A variable whose dimensions are not those the EXODUS-II format gives it,
// even of the same lengths, is refused naming the file and the variable,
// and so is a variable or dimension the library cannot find or read,
// in the classic container and in netCDF-4 alike, in both layouts of the
// node coordinates and nodal variables: it is never read in an order its
// values do not have, whatever the number of its block or variable. The
// checking read of a netCDF-4 file reads the same refusal and leaves it to
// the reader.

#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/support/numbered_exodus_mesh.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::netcdf_check_result;
using didevod::hydro::netcdf_field_read;
using didevod::hydro::netcdf_walk_result;
using didevod::test::NumberedMesh;

// A replacement in the text of a mesh.
struct Edit {
    std::string from;
    std::string to;
};

// The mesh of the CDL text `cdl` with `edits` made, written by ncgen in the
// container `kind` ("classic", "nc4").
fs::path MeshOfText(const fs::path& dir, std::string cdl, const std::vector<Edit>& edits, const std::string& kind)
{
    for (const Edit& edit : edits) {
        const std::size_t at = cdl.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.from;
        if (at != std::string::npos)
            cdl.replace(at, edit.from.size(), edit.to);
    }
    const fs::path text = dir / "mesh.cdl";
    std::ofstream(text) << cdl;
    const fs::path mesh = dir / ("mesh_" + kind + ".exo");
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k " + kind + " -o \"" + mesh.string() + "\" \"" + text.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mesh;
}

// The small test mesh with `edits` made, in the container `kind`.
fs::path EditedMesh(const fs::path& dir, const std::vector<Edit>& edits, const std::string& kind)
{
    std::ifstream in(fs::path(DIDEVOD_SOURCE_DIR) / "tests/data/hydro/small.cdl");
    return MeshOfText(dir, std::string((std::istreambuf_iterator<char>(in)), {}), edits, kind);
}

// The small mesh in the layout of one array per coordinate and per nodal
// variable, the second coordinate declared (`coordinate`) and the second
// nodal variable (time_step, `nodal`), with a dimension of six entries that
// is not "num_nodes".
std::vector<Edit> SeparateArrays(const std::string& coordinate = "num_nodes", const std::string& nodal = "num_nodes")
{
    return {{"\tnum_nodes = 6 ;", "\tnum_nodes = 6 ;\n\tnum_corners = 6 ;"},
            {"\tfloat coord(num_dim, num_nodes) ;",
             "\tfloat coordx(num_nodes) ;\n\tfloat coordy(" + coordinate + ") ;"},
            {"\tfloat vals_nod_var(time_step, num_nod_var, num_nodes) ;",
             "\tfloat vals_nod_var1(time_step, num_nodes) ;\n\tfloat vals_nod_var2(time_step, " + nodal + ") ;"},
            {" coord = 0, 1, 2, 0, 1, 2,\n         0, 0, 0, 1, 1, 1 ;",
             " coordx = 0, 1, 2, 0, 1, 2 ;\n coordy = 0, 0, 0, 1, 1, 1 ;"},
            {" vals_nod_var =\n   0, 1, 2, 0, 1, 2,\n   0, 0, 0, 1, 1, 1,\n   0, 1, 2, 0, 1, 2,\n   0, 0, 0, 1, 1, 1,\n"
             "   0, 2, 4, 0, 2, 4,\n   0, 0, 0, 1, 1, 1 ;",
             " vals_nod_var1 = 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 2, 4, 0, 2, 4 ;\n"
             " vals_nod_var2 = 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1 ;"}};
}

std::vector<Edit> WithEdit(std::vector<Edit> edits, const Edit& edit)
{
    edits.push_back(edit);
    return edits;
}

// Registers, for the test's length, a check that reads in this process what
// the checking process reads, with the application's verdicts. The checking
// read opens the file as a reader does, which a checking process does with
// no check registered: here the check passes what the checking read opens.
struct CheckInThisProcess {
    CheckInThisProcess()
    {
        didevod::hydro::register_netcdf_file_check([](const std::string& path,
                                                      const std::vector<netcdf_field_read>& fields) {
            static bool checking = false;
            if (checking)
                return netcdf_check_result{};
            checking = true;
            std::string why;
            const netcdf_walk_result result = didevod::hydro::read_as_the_run_reads(path, fields, why);
            checking = false;
            engine_error_state.error_flag = false;
            if (result == netcdf_walk_result::readable || result == netcdf_walk_result::parts_unreadable)
                return netcdf_check_result{};
            return netcdf_check_result{result == netcdf_walk_result::cannot_open
                                           ? netcdf_check_result::verdict_kind::damaged
                                           : netcdf_check_result::verdict_kind::not_checked,
                                       why};
        });
    }
    ~CheckInThisProcess() { didevod::hydro::register_netcdf_file_check(nullptr); }
};

class ExodusVariableDimensions : public HydroTest {
protected:
    // Loads data set 2 with the node positions of "coord" displaced by the
    // nodal variables (read mode 1: the two are added).
    // The numbered meshes give the electron temperature and the density
    // of one material, no more: each variable read is an array a block.
    static void ReadTemperatureAndDensity()
    {
        auto& s = hydro_input_settings();
        s.kw_ion_temperature = "";
        s.kw_total_density = "";
        s.density_lookup_mode = 0;
        set_material_names({"rho"});
    }

    void Load(const fs::path& mesh)
    {
        auto& s = hydro_input_settings();
        s.datafile_name = mesh.string();
        s.node_position_read_mode = 1;
        double time = 0.0;
        get_exodus_hydro_data(s.datafile_name, 2, s.node_position_read_mode, s.density_lookup_mode, s.kw_coord,
                              s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature, s.kw_rad_temperature,
                              s.kw_total_density, s.kw_volume_fraction, time);
    }

    // Loads the small mesh with `edits` made, in the classic container and
    // in netCDF-4, and expects a refusal that holds named(mesh).
    void ExpectEitherContainerRefused(const std::vector<Edit>& edits,
                                      const std::function<std::string(const fs::path&)>& named)
    {
        for (const std::string kind : {"classic", "nc4"}) {
            SCOPED_TRACE(kind);
            didevod::test::TempDir dir;
            const fs::path mesh = EditedMesh(dir.path(), edits, kind);
            clear_error();
            Load(mesh);
            EXPECT_TRUE(engine_error_state.error_flag);
            EXPECT_EQ(engine_error_state.error_code, 1);
            EXPECT_NE(message().find(named(mesh)), std::string::npos) << message();
        }
    }
};

TEST_F(ExodusVariableDimensions, AVariableOfOtherDimensionsIsRefusedNamingTheFileAndTheVariable)
{
    const auto declared = [](const std::string& from, const std::string& to) { return std::vector<Edit>{{from, to}}; };
    const struct {
        const char* variable;
        std::vector<Edit> edits;
        std::string given;  // the format's dimensions
        std::string held;
    } cases[] = {
        {"connect1",
         declared("int connect1(num_el_in_blk1, num_nod_per_el1)", "int connect1(num_nod_per_el1, num_el_in_blk1)"),
         "(num_el_in_blk1, num_nod_per_el1)", "(num_nod_per_el1, num_el_in_blk1)"},
        {"connect2",
         declared("int connect2(num_el_in_blk2, num_nod_per_el2)", "int connect2(num_nod_per_el2, num_el_in_blk2)"),
         "(num_el_in_blk2, num_nod_per_el2)", "(num_nod_per_el2, num_el_in_blk2)"},
        {"coord", declared("float coord(num_dim, num_nodes)", "float coord(num_nodes, num_dim)"),
         "(num_dim, num_nodes)", "(num_nodes, num_dim)"},
        {"time_whole", declared("float time_whole(time_step)", "float time_whole(num_elem)"), "(time_step)",
         "(num_elem)"},
        {"vals_nod_var",
         declared("float vals_nod_var(time_step, num_nod_var, num_nodes)",
                  "float vals_nod_var(time_step, num_nodes, num_nod_var)"),
         "(time_step, num_nod_var, num_nodes)", "(time_step, num_nodes, num_nod_var)"},
        {"vals_elem_var1eb2",
         declared("float vals_elem_var1eb2(time_step, num_el_in_blk2)",
                  "float vals_elem_var1eb2(time_step, num_nod_per_el2)"),
         "(time_step, num_el_in_blk2)", "(time_step, num_nod_per_el2)"},
        {"coordy", SeparateArrays("num_corners"), "(num_nodes)", "(num_corners)"},
        {"vals_nod_var2", SeparateArrays("num_nodes", "num_corners"), "(time_step, num_nodes)",
         "(time_step, num_corners)"},
        // The first of the separate arrays, by which the layout is told.
        {"coordx", WithEdit(SeparateArrays(), {"\tfloat coordx(num_nodes) ;", "\tfloat coordx(num_corners) ;"}),
         "(num_nodes)", "(num_corners)"},
        {"vals_nod_var1",
         WithEdit(SeparateArrays(),
                  {"\tfloat vals_nod_var1(time_step, num_nodes) ;", "\tfloat vals_nod_var1(time_step, num_corners) ;"}),
         "(time_step, num_nodes)", "(time_step, num_corners)"},
    };
    const CheckInThisProcess check;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        ExpectEitherContainerRefused(c.edits, [&c](const fs::path& mesh) {
            return "variable " + std::string(c.variable) + " of file " + mesh.string() + " has the dimensions " +
                c.held + ", where the EXODUS-II format gives it " + c.given;
        });
    }
}

TEST_F(ExodusVariableDimensions, WhatTheLibraryCannotReadIsRefusedNamingItAndTheFile)
{
    const struct {
        const char* item;  // what the refusal names
        std::vector<Edit> edits;
    } cases[] = {
        {"variable connect2",
         {{"int connect2(", "int connectb("}, {"connect2:elem_type", "connectb:elem_type"},
          {" connect2 = ", " connectb = "}}},
        {"variable coord", {{"float coord(", "float coords("}, {" coord = ", " coords = "}}},
        {"variable vals_elem_var1eb2",
         {{"float vals_elem_var1eb2(", "char vals_elem_var1eb2("},
          {" vals_elem_var1eb2 = 200, 300, 210, 310, 220, 320 ;", " vals_elem_var1eb2 = \"ab\", \"cd\", \"ef\" ;"}}},
        {"dimension num_nod_per_el1",
         {{"\tnum_nod_per_el1 = 4 ;", "\tnum_nod_per_el01 = 4 ;"},
          {"connect1(num_el_in_blk1, num_nod_per_el1)", "connect1(num_el_in_blk1, num_nod_per_el01)"}}},
    };
    const CheckInThisProcess check;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // After the library's words, which name nothing.
        ExpectEitherContainerRefused(c.edits, [&c](const fs::path& mesh) {
            return "  (" + std::string(c.item) + " of file " + mesh.string() + ")";
        });
    }
}

TEST_F(ExodusVariableDimensions, TheMeshAsWrittenLoadsInEitherContainerAndLayout)
{
    const CheckInThisProcess check;
    for (const auto& layout : {std::vector<Edit>{}, SeparateArrays()}) {
        for (const std::string kind : {"classic", "nc4"}) {
            SCOPED_TRACE(kind + (layout.empty() ? " normal" : " separate"));
            didevod::test::TempDir dir;
            const fs::path mesh = EditedMesh(dir.path(), layout, kind);
            clear_error();
            Load(mesh);
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            EXPECT_EQ(plasma_num_zones(), 3);
        }
    }
}

// A mesh of 101 blocks, and one whose element and nodal variables the run
// reads are numbered from 100 on, in the layout `separate` says.
NumberedMesh ManyBlocks(bool separate)
{
    return {101, 1, 1, separate};
}
NumberedMesh ManyVariables(bool separate)
{
    return {2, 100, 100, separate};
}

TEST_F(ExodusVariableDimensions, AVariableNumberedPastTwoDigitsOfOtherDimensionsIsRefusedNamingIt)
{
    // The layouts each case is tried in: a nodal variable of its own is of
    // the separate layout alone.
    const std::vector<bool> both{false, true};
    const std::vector<bool> normal{false};
    const std::vector<bool> separate{true};
    const struct {
        const char* variable;
        NumberedMesh (*mesh)(bool separate);
        const std::vector<bool>& layouts;
        std::string given;
        std::string held;
    } cases[] = {
        {"connect100", ManyBlocks, both, "(num_el_in_blk100, num_nod_per_el100)",
         "(num_nod_per_el100, num_el_in_blk100)"},
        {"vals_elem_var1eb101", ManyBlocks, normal, "(time_step, num_el_in_blk101)", "(time_step, num_el_in_blk100)"},
        {"vals_elem_var100eb1", ManyVariables, separate, "(time_step, num_el_in_blk1)",
         "(time_step, num_el_in_blk2)"},
        {"vals_elem_var100eb1", ManyVariables, normal, "(time_step, num_el_in_blk1)",
         "(time_step, num_nod_per_el1)"},
        {"vals_elem_var100eb1", ManyVariables, both, "(time_step, num_el_in_blk1)",
         "(time_step, num_el_in_blk1, num_el_in_blk2)"},
        {"vals_nod_var100", ManyVariables, separate, "(time_step, num_nodes)", "(time_step, num_elem)"},
        {"vals_nod_var101", ManyVariables, separate, "(time_step, num_nodes)",
         "(time_step, num_nodes, num_el_in_blk1)"},
    };
    const auto declaration = [](const std::string& variable, const std::string& dimensions) {
        const std::string type = variable.starts_with("connect") ? "int " : "float ";
        return "\t" + type + variable + dimensions + " ;";
    };
    ReadTemperatureAndDensity();
    const CheckInThisProcess check;
    for (const auto& c : cases) {
        for (const bool separate : c.layouts) {
            for (const std::string kind : {"classic", "nc4"}) {
                SCOPED_TRACE(std::string(c.variable) + " " + c.held + " in " + kind +
                             (separate ? " separate" : " normal"));
                didevod::test::TempDir dir;
                const fs::path mesh = MeshOfText(dir.path(), c.mesh(separate).Text(),
                                                 {{declaration(c.variable, c.given), declaration(c.variable, c.held)}},
                                                 kind);
                clear_error();
                Load(mesh);
                EXPECT_TRUE(engine_error_state.error_flag);
                const std::string named = "variable " + std::string(c.variable) + " of file " + mesh.string() +
                    " has the dimensions " + c.held + ", where the EXODUS-II format gives it " + c.given;
                EXPECT_NE(message().find(named), std::string::npos) << message();
            }
        }
    }
}

TEST_F(ExodusVariableDimensions, BlocksAndVariablesNumberedPastTwoDigitsLoadInEitherContainerAndLayout)
{
    ReadTemperatureAndDensity();
    const CheckInThisProcess check;
    for (const auto make : {ManyBlocks, ManyVariables}) {
        for (const bool separate : {false, true}) {
            for (const std::string kind : {"classic", "nc4"}) {
                const NumberedMesh numbered = make(separate);
                SCOPED_TRACE(std::to_string(numbered.blocks) + " blocks in " + kind +
                             (separate ? " separate" : " normal"));
                didevod::test::TempDir dir;
                clear_error();
                Load(MeshOfText(dir.path(), numbered.Text(), {}, kind));
                ASSERT_FALSE(engine_error_state.error_flag) << message();
                ASSERT_EQ(plasma_num_zones(), numbered.blocks);
                for (std::int32_t z = 1; z <= numbered.blocks; ++z)
                    EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), static_cast<float>(100 + z)) << "zone " << z;
                const auto& grid = hydro_grid_module();
                ASSERT_EQ(grid.num_nodes, numbered.Nodes());
                for (std::int32_t n = 1; n <= numbered.Nodes(); ++n)
                    for (const int axis : {0, 1})
                        EXPECT_FLOAT_EQ(grid.node_position(n, axis + 1), 2.0f * numbered.Position(n, axis))
                            << "node " << n << " axis " << axis;
            }
        }
    }
}

}  // namespace

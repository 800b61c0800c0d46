// A variable whose dimensions are not those the EXODUS-II format gives it,
// even of the same lengths, is refused naming the file and the variable,
// in the classic container and in netCDF-4 alike, in both layouts of the
// node coordinates and nodal variables: it is never read in an order its
// values do not have. The checking read of a netCDF-4 file reads
// the same refusal and leaves it to the reader.

#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::netcdf_check_result;
using didevod::hydro::netcdf_field_read;
using didevod::hydro::netcdf_walk_result;

// A replacement in the text of a mesh.
struct Edit {
    std::string from;
    std::string to;
};

// The small test mesh with `edits` made, written by ncgen in the container
// `kind` ("classic", "nc4").
fs::path EditedMesh(const fs::path& dir, const std::vector<Edit>& edits, const std::string& kind)
{
    std::ifstream in(fs::path(DIDEVOD_SOURCE_DIR) / "tests/data/hydro/small.cdl");
    std::string cdl((std::istreambuf_iterator<char>(in)), {});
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
    // Loads data set 2 with the node positions read from the nodal variables.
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
    };
    const CheckInThisProcess check;
    for (const auto& c : cases) {
        for (const std::string kind : {"classic", "nc4"}) {
            SCOPED_TRACE(std::string(c.variable) + " in " + kind);
            didevod::test::TempDir dir;
            const fs::path mesh = EditedMesh(dir.path(), c.edits, kind);
            clear_error();
            Load(mesh);
            EXPECT_TRUE(engine_error_state.error_flag);
            EXPECT_EQ(engine_error_state.error_code, 1);
            const std::string named = "variable " + std::string(c.variable) + " of file " + mesh.string() +
                " has the dimensions " + c.held + ", where the EXODUS-II format gives it " + c.given;
            EXPECT_NE(message().find(named), std::string::npos) << message();
        }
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

}  // namespace

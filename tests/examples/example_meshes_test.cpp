// The example EXODUS-II meshes, made from their CDL with ncgen as a user
// would, load through the engine's EXODUS-II loader with the zones, nodes,
// data sets and fields their workspaces rely on.

#include "tests/engine/hydro/hydro_test_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/hydro_file_queries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using didevod::test::ReadFileText;

const fs::path kData = fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data";

// Tests go through the helpers in a set order: Generate makes the file, DataSets queries its
// header, UseMesh writes the engine settings, Load reads one data set. UseMesh has to come before
// Load, because Load takes everything except the time index from those settings.
class ExamplesMeshes : public HydroTest {
protected:
    // The mesh `name` made from its CDL into the temporary directory.
    std::string Generate(const std::string& name)
    {
        const fs::path exo = tmp.path() / (name + ".exo");
        // Every path is put in double quotes so that a directory name with spaces still reaches
        // ncgen as one argument.
        const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -o \"" + exo.string() + "\" \"" +
                                    (kData / (name + ".cdl")).string() + "\"";
        // This is EXPECT because gtest's ASSERT macros need a function returning void. After a
        // failed ncgen the path is still returned and the caller runs on.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return exo.string();
    }

    // Settings of a mesh in eV, g/cm^3 and cm whose one material is the
    // partial density `material`.
    void UseMesh(const std::string& path, int geometry, exodus_name_triple coordinates, const char* material)
    {
        // The electron temperature, radiation temperature and volume fraction names are not
        // assigned here, so Load passes on whatever the settings already hold.
        auto& s = hydro_input_settings();
        s.grid.geometry_type = geometry;
        keep_spatial_grid_settings();
        s.datafile_name = path;
        s.kw_coord = coordinates;
        s.kw_displ = {"", "", ""};
        s.kw_ion_temperature = "";
        s.kw_total_density = "";
        s.density_lookup_mode = 0;
        set_material_names({material});
    }

    // Returns the time the loader reports, or -1 if it leaves it unset. Errors are not checked
    // here: the caller must look at engine_error_state after each call.
    double Load(std::int32_t timeIndex)
    {
        auto& s = hydro_input_settings();
        double time = -1.0;
        get_exodus_hydro_data(s.datafile_name, timeIndex, s.node_position_read_mode, s.density_lookup_mode,
                              s.kw_coord, s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature,
                              s.kw_rad_temperature, s.kw_total_density, s.kw_volume_fraction, time);
        return time;
    }

    static int DataSets(const std::string& path)
    {
        clear_hydro_file_info();
        hydro_file_info().file_format = 1;
        hydro_file_info().file_path = path;
        // Starting from -1 makes a query that never sets its status count as a failure, so the
        // caller sees -1 instead of a count.
        std::int32_t status = -1;
        get_hydro_info(status);
        return status == 0 ? hydro_file_info().num_times : -1;
    }

    didevod::test::TempDir tmp;
};

TEST_F(ExamplesMeshes, CheckedInMeshesAreWhatNcgenMakesOfTheirCdl)
{
    // The comparison covers the whole file text, so a change to a CDL file also needs its .exo
    // file made again.
    for (const char* name : {"exodus_1d", "exodus_rz", "sphere_1d", "tenuous_sphere_1d", "foil_1d", "heated_1d",
                             "rz_layer", "xy_square", "pie_wedge", "crystal_target"})
        EXPECT_EQ(ReadFileText(Generate(name)), ReadFileText(kData / (std::string(name) + ".exo"))) << name;
}

TEST_F(ExamplesMeshes, PlanarSlabHasFiveZonesAndTwoDataSets)
{
    const std::string path = Generate("exodus_1d");
    ASSERT_EQ(DataSets(path), 2);
    UseMesh(path, 111, {"x", "", ""}, "rho_ch");
    struct DataSet {
        std::int32_t index;
        double time;  // s
        std::vector<float> te;
    };
    const DataSet sets[] = {{1, 0.0, {100, 150, 200, 250, 300}}, {2, 1e-9, {200, 300, 400, 500, 600}}};
    for (const DataSet& set : sets) {
        SCOPED_TRACE(set.index);
        const double time = Load(set.index);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        // The expected time is narrowed to float and widened again, since 1e-9 has no exact float
        // and would differ from the double 1e-9 by more than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(time, static_cast<double>(static_cast<float>(set.time)));
        const auto& grid = hydro_grid_module();
        // The counts are asserted because the loops below index nodes up to 6 and zones up to 5.
        ASSERT_EQ(plasma_num_zones(), 5);
        ASSERT_EQ(grid.num_nodes, 6);
        for (std::int32_t node = 1; node <= 6; ++node)
            EXPECT_FLOAT_EQ(grid.node_position(node, 1), 0.001f * static_cast<float>(node - 1));
        for (std::int32_t z = 1; z <= 5; ++z) {
            // Engine arrays count from 1 and the vector from 0, so zone 1 is compared with te[0].
            EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), set.te[static_cast<std::size_t>(z - 1)]);
            EXPECT_FLOAT_EQ(plasma_material_density()(1, z), 0.01f);
        }
    }
}

TEST_F(ExamplesMeshes, RzCylinderHasSixQuadrilateralsOnTwelveNodes)
{
    const std::string path = Generate("exodus_rz");
    ASSERT_EQ(DataSets(path), 1);
    UseMesh(path, 221, {"r", "z", ""}, "rho_al");
    Load(1);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& grid = hydro_grid_module();
    ASSERT_EQ(plasma_num_zones(), 6);
    EXPECT_EQ(grid.num_nodes, 12);
    EXPECT_EQ(grid.max_nodes_per_element, 4);
    for (std::int32_t z = 1; z <= 6; ++z) {
        EXPECT_EQ(grid.num_nodes_for_element(z), 4);
        EXPECT_FLOAT_EQ(plasma_elec_temperature()(z), 1000.0f);
        EXPECT_FLOAT_EQ(plasma_material_density()(1, z), 0.01f);
    }
    // A grid of 3 by 2 cells has 4 x 3 = 12 nodes. The last node has different r and z values, so
    // swapped coordinates would fail here.
    EXPECT_FLOAT_EQ(grid.node_position(12, 1), 0.003f);
    EXPECT_FLOAT_EQ(grid.node_position(12, 2), 0.002f);
}

}  // namespace

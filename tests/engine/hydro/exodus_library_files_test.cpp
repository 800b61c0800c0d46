// EXODUS-II files as the format's own library writes them, in each of its
// layouts and containers, load the same zones, positions, temperatures and
// densities as the same data in its normal layout, value for value.

#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/hydro_text.h"
#include "tests/support/exodus_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using didevod::test::ExodusFixture;

// Everything a load leaves for the rest of the engine.
struct LoadedDataSet {
    double time = -1.0;
    std::int32_t zones = 0;
    std::vector<std::int32_t> connectivity;
    std::vector<float> positions, electrons, ions, radiation, densities;

    bool operator==(const LoadedDataSet&) const = default;
};

class ExodusLibraryFiles : public HydroTest {
protected:
    std::string Write(const std::string& name, const ExodusFixture& fixture) {
        const std::string path = (dir_.path() / (name + ".exo")).string();
        EXPECT_TRUE(WriteExodusFixture(path, fixture)) << name;
        return path;
    }

    // The slab's settings: partial densities of one material, positions from "x".
    void UseSlab(std::initializer_list<const char*> materials) {
        auto& s = hydro_input_settings();
        s.grid.geometry_type = 111;
        keep_spatial_grid_settings();
        s.kw_coord = {"x", "", ""};
        s.kw_ion_temperature = "";
        s.kw_total_density = "rho_ch";
        s.density_lookup_mode = 0;
        set_material_names(materials);
    }

    void UseCylinder(std::int32_t read_mode) {
        auto& s = hydro_input_settings();
        s.kw_coord = {"r", "z", ""};
        s.kw_displ = {"rn", "zn", ""};
        s.node_position_read_mode = read_mode;
        s.kw_ion_temperature = "";
        s.kw_total_density = "rho_al";
        s.density_lookup_mode = 0;
        set_material_names({"rho_al"});
    }

    LoadedDataSet Load(const std::string& path, std::int32_t time_index) {
        clear_error();
        auto& s = hydro_input_settings();
        s.datafile_name = path;
        LoadedDataSet loaded;
        get_exodus_hydro_data(path, time_index, s.node_position_read_mode, s.density_lookup_mode, s.kw_coord,
                              s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature, s.kw_rad_temperature,
                              s.kw_total_density, s.kw_volume_fraction, loaded.time);
        EXPECT_FALSE(engine_error_state.error_flag) << path << ": " << message();
        if (engine_error_state.error_flag) return loaded;
        const auto& grid = hydro_grid_module();
        loaded.zones = plasma_num_zones();
        loaded.connectivity.assign(grid.node_indices_for_element.begin(), grid.node_indices_for_element.end());
        loaded.positions.assign(grid.node_position.begin(), grid.node_position.end());
        loaded.electrons.assign(plasma_elec_temperature().begin(), plasma_elec_temperature().end());
        loaded.ions.assign(plasma_ion_temperature().begin(), plasma_ion_temperature().end());
        loaded.radiation.assign(plasma_rad_temperature().begin(), plasma_rad_temperature().end());
        loaded.densities.assign(plasma_material_density().begin(), plasma_material_density().end());
        return loaded;
    }

    didevod::test::TempDir dir_;
};

TEST_F(ExodusLibraryFiles, EveryLayoutAndContainerLoadsAsTheNormalLayout) {
    struct Case {
        const char* name;
        const char* mesh;
        std::vector<std::string> features;  // of both files
        const char* layout;
        std::vector<std::string> extra_features;  // of the file compared with the normal one
        std::int32_t read_mode;
        const char* container = nullptr;  // another container the compared file is copied into
    };
    const Case cases[] = {
        {"slab_default", "slab", {}, "default", {}, 0},
        {"slab_large", "slab", {}, "large", {}, 0},
        {"slab_netcdf4", "slab", {}, "netcdf4", {}, 0},
        {"slab_cdf5", "slab", {}, "default", {}, 0, "cdf5"},
        {"slab_60_variables", "slab", {}, "default", {"many-variables"}, 0},
        {"cylinder_default", "cylinder", {}, "default", {}, 0},
        {"cylinder_netcdf4", "cylinder", {}, "netcdf4", {}, 0},
        {"cylinder_one_nodal_variable", "cylinder", {}, "default", {"one-nodal-variable"}, 0},
        {"cylinder_moving_grid", "cylinder", {"nodal-positions"}, "default", {}, 2},
        {"cylinder_moving_grid_netcdf4", "cylinder", {"nodal-positions"}, "netcdf4", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.mesh) == "slab") UseSlab({"rho_ch"});
        else UseCylinder(c.read_mode);
        const std::string normal = Write(std::string(c.name) + "_normal", {c.mesh, "normal", c.features});
        std::vector<std::string> features = c.features;
        features.insert(features.end(), c.extra_features.begin(), c.extra_features.end());
        std::string variant = Write(c.name, {c.mesh, c.layout, features});
        if (c.container != nullptr) {
            const std::string copy = (dir_.path() / (std::string(c.name) + "_copy.exo")).string();
            ASSERT_TRUE(didevod::test::CopyToNetcdfContainer(variant, copy, c.container));
            variant = copy;
        }
        const std::int32_t data_sets = std::string(c.mesh) == "slab" ? 3 : 1;
        for (std::int32_t t = 1; t <= data_sets; ++t) {
            const LoadedDataSet expected = Load(normal, t);
            ASSERT_GT(expected.zones, 0);
            EXPECT_EQ(Load(variant, t), expected) << "data set " << t;
        }
    }
}

// Each block's material is written on its own block only: elsewhere it
// reads as zero, as in the file that writes the zeros.
TEST_F(ExodusLibraryFiles, AMaterialThatABlockDoesNotDefineIsAbsentFromItsZones) {
    UseSlab({"rho_a", "rho_b"});
    const std::string full = Write("full", {"slab", "normal", {"two-blocks-full"}});
    const std::string sparse = Write("sparse", {"slab", "default", {"two-blocks-sparse"}});
    for (std::int32_t t = 1; t <= 3; ++t) {
        const LoadedDataSet loaded = Load(sparse, t);
        EXPECT_EQ(loaded, Load(full, t)) << "data set " << t;
        EXPECT_EQ(engine_error_state.error_code, 0) << "the materials add up to the total: " << message();
    }
    const auto& density = plasma_material_density();
    for (std::int32_t z = 1; z <= 5; ++z) {
        EXPECT_FLOAT_EQ(density(1, z), z <= 2 ? 0.01f : 0.0f) << z;
        EXPECT_FLOAT_EQ(density(2, z), z <= 2 ? 0.0f : 0.01f) << z;
    }
    // The display shows it as zero there too.
    get_exodus_file_info(sparse);
    hydro_input_settings().datafile_name = sparse;
    get_exodus_data(1, 4);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(std::vector<float>(plasma_elec_temperature().begin(), plasma_elec_temperature().end()),
              (std::vector<float>{0.0f, 0.0f, 0.01f, 0.01f, 0.01f}));
}

// A temperature, or the total density that volume fractions multiply, is
// needed in every zone: a block without it is refused by name. Partial
// densities are checked against a total only where a block defines it.
TEST_F(ExodusLibraryFiles, ATemperatureOrTotalDensityThatABlockDoesNotDefineIsRefused) {
    const std::string sparse = Write("sparse", {"slab", "netcdf4", {"two-blocks-sparse"}});
    set_material_names({"rho_ch"});
    get_exodus_file_info(sparse);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    get_hydro_temp(sparse, 1, "rho_b", "elec");
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), " Exception thrown in -get_hydro_temp-:  element variable rho_b is not defined on element block 1");

    clear_error();
    const auto& materials = hydro_input_settings().kw_volume_fraction;
    get_hydro_den(sparse, 1, "rho_a", materials, 1);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(message(), " Exception thrown in -get_hydro_den-:  element variable rho_a is not defined on element block 2");

    clear_error();
    get_hydro_den(sparse, 1, "rho_a", materials, 0);
    EXPECT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(engine_error_state.error_code, 0) << "block 2 has no total to check against";
}

// The set-up application's questions about a file: all 60 names, a
// coordinate name for every dimension beside the one nodal variable, the
// 60th variable's values and the node positions.
TEST_F(ExodusLibraryFiles, TheSetUpQueriesAnswerForEveryVariableOfTheFile) {
    const std::string path = Write("many", {"cylinder", "default", {"many-variables", "one-nodal-variable"}});
    clear_hydro_file_info();
    hydro_file_info().file_format = 1;
    hydro_file_info().file_path = path;
    std::int32_t status = -1;
    get_hydro_info(status);
    ASSERT_EQ(status, 0) << message();
    const auto& record = hydro_file_info();
    EXPECT_EQ(record.num_element_variables, 60);
    ASSERT_EQ(record.element_variable_names.size(), 60u);
    EXPECT_EQ(clean_name(record.element_variable_names[0]), "aux01");
    EXPECT_EQ(clean_name(record.element_variable_names[59]), "rho_al");
    EXPECT_EQ(record.num_nodal_variables, 1);
    EXPECT_EQ(clean_name(record.coordinate_names[1]), "z");
    EXPECT_EQ(clean_name(record.nodal_variable_names[0]), "rn");

    std::vector<double> values(6);
    get_hydro_data(1, 60, values, status);
    ASSERT_EQ(status, 0) << message();
    EXPECT_EQ(values, std::vector<double>(6, static_cast<double>(0.01f)));
    std::vector<double> positions(24);
    get_hydro_grid_data(1, 0, 12, positions, status);
    ASSERT_EQ(status, 0) << message();
    EXPECT_DOUBLE_EQ(positions[3], static_cast<double>(0.003f)) << "r of node 4";
    EXPECT_DOUBLE_EQ(positions[12 + 11], static_cast<double>(0.002f)) << "z of node 12";
}

// netCDF quiets HDF5's printing of the failures it expects only in the
// thread that first used it; a netCDF-4 file read in another thread (as a
// run reads it after the set-up application did) prints nothing either.
TEST_F(ExodusLibraryFiles, ANetcdf4FileIsReadQuietlyInEveryThread) {
    const std::string path = Write("quiet", {"cylinder", "netcdf4", {"nodal-positions"}});
    UseCylinder(2);
    Load(path, 1);
    const std::string captured = (dir_.path() / "stderr.txt").string();
    std::thread reader([&] {
        std::fflush(stderr);
        const int saved = dup(2);
        const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        Load(path, 1);
        std::fflush(stderr);
        dup2(saved, 2);
        close(file);
        close(saved);
    });
    reader.join();
    EXPECT_EQ(didevod::test::ReadFileText(captured), "");
}

}  // namespace

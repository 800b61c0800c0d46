/*
 * Brings the engine's global state to one known starting point before each test, because the input
 * settings, the plasma values and the error record outlive a test. SetUp writes the run input, and
 * a test then changes only what it is about before it calls a loader. Failures come back through
 * the error record, which message() reads as trimmed text.
 */
#pragma once
// Shared set-up of the simulation-data tests: a clean error record, unit 6
// captured, and the run input of an EXODUS-II run on the small mesh (two
// materials given as volume fractions of "rho").

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_hydro.h"
#include "tests/support/recording_spatial_grid.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

inline std::string hydro_fixture(std::string_view name) {
    return std::string(DIDEVOD_HYDRO_FIXTURE_DIR) + "/" + std::string(name) + ".exo";
}

// The material count is set first because the allocation takes its extent from it. Slots count
// from 1, so the pre-increment puts "vf1" in slot 1 and "vf2" in slot 2.
inline void set_material_names(std::initializer_list<const char*> names) {
    auto& settings = hydro_input_settings();
    plasma_num_materials() = static_cast<std::int32_t>(names.size());
    allocate_char_1d(settings.kw_volume_fraction, 33, "kw_volume_fraction", "test",
                     plasma_num_materials(), " ");
    std::int32_t m = 0;
    for (const char* name : names) settings.kw_volume_fraction.assign(++m, name);
}

class HydroTest : public ::testing::Test {
protected:
    void SetUp() override {
        clear_error();
        didevod::fortran::capture_standard_output(&output);
        auto& settings = hydro_input_settings();
        // Resets the whole grid record, so that fields not assigned below hold no values from an
        // earlier test.
        settings.grid = {};
        settings.grid.input_data_type = 1;
        settings.grid.geometry_type = 221;
        keep_spatial_grid_settings();
        settings.datafile_name = hydro_fixture("small");
        settings.node_position_read_mode = 0;
        settings.density_lookup_mode = 1;
        settings.kw_coord = {"r", "z", ""};
        settings.kw_displ = {"rn", "zn", ""};
        settings.kw_elec_temperature = "te";
        settings.kw_ion_temperature = "ti";
        settings.kw_rad_temperature = "";
        settings.kw_total_density = "rho";
        settings.distance_units = "cm";
        settings.temperature_units = "eV";
        settings.density_units = "g/cm^3";
        settings.time_dependent_run = 0;
        set_material_names({"vf1", "vf2"});
        plasma_hot_elec_model() = 0;
        plasma_num_opaque_emitters() = 0;
        current_time_index = -1;
    }
    // The capture holds a pointer to this fixture's output member, so it must be released before
    // the fixture is destroyed.
    void TearDown() override { didevod::fortran::capture_standard_output(nullptr); }

    static void clear_error() {
        engine_error_state.error_flag = false;
        engine_error_state.error_code = 0;
    }
    static std::string message() { return std::string(engine_error_state.trimmed_message()); }

    std::string output;

    recorded::spatial_grid_recorded grid_loader;
};

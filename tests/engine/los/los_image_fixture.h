#pragma once
// The image phase of one step on a planar slab x in [0, 0.01] cm of two
// zones (node at 0.005), limits +-1 cm, density 0.01 g/cm^3, seen by a 3x3
// orthographic detector of 0.004 cm at (1, 0, 0) looking at (-1, 0, 0).
// The spectral grid is {100, 300, 800} eV with weights {100, 350, 250};
// plot energy 300 eV; iso-surfaces 0.1, 0.4 and 1. Every zone has the
// scripted opacity, emissivity and scattering at every energy; the image
// files are written into a temporary directory as r_0001.dti and .ods.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_solid_angles.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_setup.h"
#include "engine/los/detector_values.h"
#include "engine/los/los_driver.h"
#include "engine/los/spectra_and_images.h"
#include "engine/los/zone_property_cache.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "tests/engine/los/detector_fixture.h"
#include "tests/engine/los/grid_fixtures.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace didevod::test {

struct scripted_zone {
    double opacity = 0.0;
    double emissivity = 0.0;
    double scattering = 0.0;
    // When set: every zone sets its electron density to 7 and writes a line
    // to the main output; this zone then raises an engine error.
    std::int32_t failing_zone = 0;
};

inline scripted_zone& scripted_zone_values()
{
    static scripted_zone values;
    return values;
}

inline void scripted_zone_properties(std::int32_t zone, zone_radiative_properties& p)
{
    if (zone > plasma_module().num_zones) {
        popopc(zone, p);  // the range check of the production source
        return;
    }
    const scripted_zone& z = scripted_zone_values();
    if (z.failing_zone != 0) {
        plasma_module().elec_density(zone) = 7.0F;
        didevod::fortran::write_line(main_output_unit, "zone " + std::to_string(zone) + " computed");
        if (zone == z.failing_zone) {
            raise_engine_error(engine_error_code_exception, "scripted failure of zone " + std::to_string(zone));
            return;
        }
    }
    p.opacity.assign(static_cast<std::size_t>(num_photon_energies), z.opacity);
    p.emissivity.assign(p.opacity.size(), z.emissivity);
    p.scattering.assign(p.opacity.size(), z.scattering);
}

// The Planck intensity in the engine's internal unit.
inline double planck_internal(double e, double t)
{
    return 1.301e8 * e * e * e / (std::exp(e / t) - 1.0);
}

class LosImageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        reset_engine_message_buffer();
        load_slab();
        detector_values().num_xrd_filter_files = 0;  // no filter channels
        detector_values().num_framing_camera_filter_files = 0;
        store_slab_detector();
        set_photon_grid();
        set_plasma();
        set_zone_property_source(&scripted_zone_properties);
        scripted_zone_values() = {};
        open_image_files();
    }

    void TearDown() override
    {
        close_output_units();
        set_banner_clock(nullptr);
        set_zone_property_source(nullptr);
        set_zone_property_caching(true);
        engine_error_state = engine_error_record{};
    }

    static void load_slab()
    {
        grid_test::GridMesh mesh;
        mesh.geometry = 111;
        mesh.dimensions = 1;
        mesh.inputType = 0;
        mesh.nodes = {{0, 0, 0}, {0.005, 0, 0}, {0.01, 0, 0}};
        mesh.elements = {{1, 2}, {2, 3}};
        mesh.limits = {-1e30, 1e30, -1, 1, -1, 1};
        ASSERT_FALSE(grid_test::Load(mesh).error.raised);
        spatial_grid_settings& grid = hydro_input_settings().grid;
        grid.input_data_type = 0;
        grid.num_repeating_sectors = 1;
    }

    static void store_slab_detector()
    {
        detector_case c;
        c.pixels_1 = 3;
        c.pixels_2 = 3;
        c.extent_1 = 0.004;
        c.extent_2 = 0.004;
        c.detector = {1, 0, 0};
        c.viewing = {-1, 0, 0};
        c.vertical = 2;
        store_detector(c);
        set_los_grid_positions();
        run_state().distance_to_detector = 1.0;
        run_state().detector_view_distance = 2.0;
        set_nonortho_los_scale_factor();
        set_solid_angles_rect_det();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }

    static void set_photon_grid()
    {
        module_photon_grid& grid = photon_grid_module();
        num_photon_energies = 3;
        allocate_r8_1d(grid.photen, "photen", "test", 3, 0.0);
        allocate_r8_1d(grid.photen_intgr_wt, "photen_intgr_wt", "test", 3, 0.0);
        const double energies[] = {100, 300, 800};
        const double weights[] = {100, 350, 250};
        for (std::int32_t i = 1; i <= 3; ++i) {
            grid.photen(i) = energies[i - 1];
            grid.photen_intgr_wt(i) = weights[i - 1];
        }
        spectral_settings_type& s = spectral_settings();
        s.min_photon_energy = 100;
        s.max_photon_energy = 800;
        s.num_extra_photon_energies = 1;
        s.extra_photon_energy[0] = 300;
        s.num_iso_surfaces = 3;
        s.iso_surface_optical_depth[0] = 0.1;
        s.iso_surface_optical_depth[1] = 0.4;
        s.iso_surface_optical_depth[2] = 1.0;
        detector_settings().write_spectrum_each_los = 0;
        allocate_detector_param_arrays();
        allocate_photon_energy_arrays();
        detector_spectra().extra_photon_energy_index[0] = 2;
        detector_values().total_detector_flux = 0.0;
    }

    static void set_plasma()
    {
        module_plasma& plasma = plasma_module();
        plasma.num_zones = 2;
        plasma.num_materials = 1;
        plasma.num_opaque_emitters = 0;
        allocate_r4_2d(plasma.material_density, "material_density", "test", 1, 2, 0.01f);
        allocate_r4_1d(plasma.elec_density, "elec_density", "test", 2, 0.0f);
    }

    // A continuum backlighter at the given temperature (eV).
    static void set_backlighter(double temperature)
    {
        const module_photon_grid& grid = photon_grid_module();
        for (std::int32_t i = 1; i <= 3; ++i)
            detector_spectra().spec_intens_back_boundary(i) = planck_internal(grid.photen(i), temperature);
    }

    // The step directory results/t0001 of a run directory (the .etd file
    // goes two levels up).
    void open_image_files()
    {
        set_banner_clock([] { return banner_date_time{2026, 1, 2, 3, 4, 5, 600}; });
        step_directory = directory.path() / "results" / "t0001";
        std::filesystem::create_directories(step_directory);
        std::filesystem::current_path(step_directory);
        step_output().run_name = "r";
        step_output().output_prefix = "./";
        step_output().spectrum_step = true;
        step_output().run_mode = 0;
        open_output_files(1);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        write_image_grid_header();
    }

    // Runs every line of sight; the pixel values.
    static std::vector<double> run_image_phase()
    {
        std::vector<double> pixels;
        for (std::int32_t l = 1; l <= detector_values().num_los; ++l) {
            std::int32_t points = -1;
            double pixel = -1.0;
            calc_los_props(l, points, pixel);
            if (engine_error_state.error_flag)
                break;
            pixels.push_back(pixel);
        }
        return pixels;
    }

    std::vector<std::string> file_lines(const char* extension)
    {
        close_output_units();
        return SplitLines(ReadFileText(step_directory / (std::string("r_0001") + extension)));
    }

    // The lines after the header block (lines starting with "#").
    std::vector<std::string> records(const char* extension)
    {
        std::vector<std::string> lines = file_lines(extension);
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("#"); });
        return lines;
    }

    grid_test::InTempDirectory directory;
    std::filesystem::path step_directory;
};

}  // namespace didevod::test

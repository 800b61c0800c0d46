// Cost of the image phase of a step: a planar slab of 100 zones, 0.01 cm
// thick, seen by square detectors of 10x10, 30x30 and 100x100 parallel
// lines of sight, on a grid of 2000 photon energies from 100 to 800 eV.
//
// The zones' radiative properties come from a stand-in of the cost of an
// LTE line spectrum: 60 Voigt-like lines of a carbon-hydrogen plasma
// evaluated at every energy, emission by Kirchhoff's law. Arguments:
// detector side, zone cache on (1) or off (0), engine threads.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_setup.h"
#include "engine/los/detector_solid_angles.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/los_driver.h"
#include "engine/los/spectra_and_images.h"
#include "engine/los/zone_property_cache.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "tests/engine/los/detector_fixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times how long the engine takes to turn a stored slab, plasma and detector into one image, by
// calling calc_los_props for each line of sight in turn. That call gets only a line number and two
// outputs, so everything else passes through engine-wide state that BM_ImagePhase fills before the
// timed loop. line_spectrum is registered there as the source of zone properties, which makes its
// deliberate expense the quantity that the cache switch acts on. The source, cache switch and
// thread count are global as well and are put back after the loop.
constexpr std::int32_t slab_zones = 100;
constexpr std::int32_t energies = 2000;
constexpr int lines = 60;

void load_slab()
{
    std::vector<std::int32_t> nodes_per_element{2};
    std::vector<std::int32_t> elements_in_block{slab_zones};
    std::vector<std::int32_t> nodes_for_element(slab_zones, 2);
    std::vector<std::int32_t> node_indices;
    // Each zone owns eight node slots, of which a slab zone uses two, its left and right face;
    // zone 1 gives 1, 2 and six zeros. Node numbers start at 1 and neighbouring zones share a
    // node.
    for (std::int32_t z = 1; z <= slab_zones; ++z)
        for (int k = 0; k < 8; ++k)
            node_indices.push_back(k == 0 ? z : k == 1 ? z + 1 : 0);
    std::vector<double> positions;
    // One node more than there are zones, three coordinates each: x goes from 0 to 0.01 cm in
    // steps of 0.0001 cm.
    for (std::int32_t n = 0; n <= slab_zones; ++n)
        positions.insert(positions.end(), {0.01 * n / slab_zones, 0.0, 0.0});
    const double limits[] = {-1e30, 1e30, -1, 1, -1, 1};
    double size = 0.0;
    LoadSpatialGrid(0, 111, 0, 0, 1, 1, slab_zones, slab_zones + 1, nodes_per_element.data(),
                    elements_in_block.data(), nodes_for_element.data(), node_indices.data(), positions.data(), limits,
                    size);
    hydro_input_settings().grid.input_data_type = 0;
    hydro_input_settings().grid.num_repeating_sectors = 1;
}

void place_detector(int side)
{
    didevod::test::detector_case c;
    c.pixels_1 = side;
    c.pixels_2 = side;
    c.extent_1 = 0.004;
    c.extent_2 = 0.004;
    // The detector sits at x = 1 and looks toward x = -1, so the slab between x = 0 and 0.01 lies
    // across the view.
    c.detector = {1, 0, 0};
    c.viewing = {-1, 0, 0};
    c.vertical = 2;
    didevod::test::store_detector(c);
    set_los_grid_positions();
    run_state().distance_to_detector = 1.0;
    run_state().detector_view_distance = 2.0;
    set_nonortho_los_scale_factor();
    set_solid_angles_rect_det();
    // The count goes in first because the allocation takes no size argument.
    num_photon_energies = energies;
    allocate_photon_energy_arrays();
}

void set_photon_grid()
{
    module_photon_grid& grid = photon_grid_module();
    allocate_r8_1d(grid.photen, "photen", "bench", energies, 0.0);
    allocate_r8_1d(grid.photen_intgr_wt, "photen_intgr_wt", "bench", energies, 0.0);
    const double step = 700.0 / (energies - 1);
    for (std::int32_t i = 1; i <= energies; ++i) {
        grid.photen(i) = 100.0 + step * (i - 1);
        // Trapezoid weights: the two end points count half, so the weights add up to 1999 steps of
        // 700 / 1999 eV, the full 700 eV range.
        grid.photen_intgr_wt(i) = (i == 1 || i == energies) ? step / 2 : step;
    }
    spectral_settings().min_photon_energy = 100;
    spectral_settings().max_photon_energy = 800;
    spectral_settings().num_extra_photon_energies = 0;
    spectral_settings().num_iso_surfaces = 0;
    module_plasma& plasma = plasma_module();
    plasma.num_zones = slab_zones;
    plasma.num_materials = 1;
    allocate_r4_2d(plasma.material_density, "material_density", "bench", 1, slab_zones, 0.01f);
    allocate_r4_1d(plasma.elec_density, "elec_density", "bench", slab_zones, 0.0f);
}

// Lines with Lorentz wings and an LTE source; the zone's temperature rises
// from 50 to 150 eV across the slab.
void line_spectrum(std::int32_t zone, zone_radiative_properties& p)
{
    // Zones count from 1, so zone 1 is at 51 eV and zone 100 at 150 eV.
    const double t = 50.0 + 100.0 * zone / slab_zones;
    p.opacity.assign(energies, 0.0);
    p.emissivity.assign(energies, 0.0);
    p.scattering.assign(energies, 0.4 * 0.01 * 0.6);
    const module_photon_grid& grid = photon_grid_module();
    for (std::int32_t i = 1; i <= energies; ++i) {
        const double e = grid.photen(i);
        double kappa = 10.0 * std::pow(100.0 / e, 3);
        for (int l = 0; l < lines; ++l) {
            // Centres run from 120 to 769 eV, inside the photon grid, and the widths cycle through
            // factors 1, 2 and 3. One call evaluates 60 x 2000 = 120,000 profiles.
            const double centre = 120.0 + 11.0 * l;
            const double width = 0.05 * std::sqrt(t / 100.0) * (1 + l % 3);
            const double x = (e - centre) / width;
            kappa += 1e3 * std::exp(-x * x) + 1e3 * 0.01 / (1 + x * x);
        }
        // The photon grid is indexed from 1, these vectors from 0.
        p.opacity[static_cast<std::size_t>(i - 1)] = kappa;
        p.emissivity[static_cast<std::size_t>(i - 1)] = kappa * 1.301e8 * e * e * e / std::expm1(e / t);
    }
}

void BM_ImagePhase(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    // An error left by an earlier run would otherwise make this one report itself as failed.
    engine_error_state = engine_error_record{};
    step_output().spectrum_step = false;
    load_slab();
    set_photon_grid();
    place_detector(side);
    set_zone_property_source(&line_spectrum);
    set_zone_property_caching(state.range(1) != 0);
    set_engine_thread_count(static_cast<int>(state.range(2)));
    for (auto _ : state) {
        for (std::int32_t l = 1; l <= detector_values().num_los; ++l) {
            std::int32_t points = 0;
            double pixel = 0.0;
            calc_los_props(l, points, pixel);
            benchmark::DoNotOptimize(pixel);
        }
        // Checked once per image, after its last line of sight, so a failure ends the run with the
        // engine's own message.
        if (engine_error_state.error_flag)
            state.SkipWithError(engine_error_state.trimmed_message().data());
    }
    state.counters["lines_of_sight"] = detector_values().num_los;
    // Later benchmarks in the same process would inherit these settings.
    set_zone_property_source(nullptr);
    set_zone_property_caching(true);
    set_engine_thread_count(0);
}

// Wall-clock time is reported because the main thread's CPU time would not show what four engine
// threads gain. Rows that differ in one argument isolate its effect: {100, 1, 1} against {100, 1,
// 4} for threads, {30, 1, 1} against {30, 0, 1} for the cache.
BENCHMARK(BM_ImagePhase)
    ->ArgNames({"side", "cache", "threads"})
    ->Args({10, 1, 1})
    ->Args({30, 1, 1})
    ->Args({100, 1, 1})
    ->Args({100, 1, 4})
    ->Args({10, 0, 1})
    ->Args({30, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// Cost of the photoionisation cross section as its table grows, and of the
// line-profile normalisation sums as the mesh grows (1000 lines, 10^4
// rate-grid energies, 10 rate zones).

#include "engine/opacity/line_profile_normals.h"
#include "engine/opacity/photoiz_xsec.h"
#include "engine/opacity/voigt_profile.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_registry.h"
#include "tests/support/kinetics_fixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace kf = kinetics_fixture;

namespace {

// One edge at 13.6 eV with an E^-3 table of n points from 1 to 100 times
// the edge.
void edge_with_table(std::int32_t n)
{
    kf::atomic_model h;
    h.izgas = {1};
    h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0}, {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
    h.transitions = {{.type = 6, .upper = 2, .lower = 1, .etrans = 13.6, .hvedge = 13.6F, .pixs0 = 6.3e-18F}};
    h.pix_grid_points = n;
    kf::load_atomic_model(h);
    // The format and point count go in after the model is loaded, with the same n that the model
    // received as pix_grid_points.
    atomic_module().atomic_table_format_type(1) = 4;
    atomic_module().num_points_for_pix_grid(1) = n;
    module_photoiz_xsec& p = photoiz_xsec_module();
    for (std::int32_t k = 1; k <= n; ++k) {
        // The exponent runs from 0 to 1, so x goes from 1 at k = 1 to 100 at k = n, where the
        // stored value is 1e-6. n must be at least 2, or the division is by zero.
        const double x = std::pow(100.0, (k - 1.0) / (n - 1.0));
        p.pix_normalized_grid(k, 1) = static_cast<float>(x);
        p.pix_value_group_pop(k, 1) = static_cast<float>(std::pow(x, -3.0));
    }
}

void BM_PhotoizXsecTable(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    edge_with_table(n);
    const std::int32_t transition = 1;
    double energy = 14.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc_photoiz_xsec(energy, transition));
        // Each call uses a new energy, 1 % higher, so the lookups sweep the table instead of
        // repeating one interval. The sweep turns back to 14 eV once it reaches 1300 eV, hence
        // stays below 1313 eV and inside the table's end at 13.6 x 100 = 1360 eV.
        energy = energy < 1300.0 ? energy * 1.01 : 14.0;
    }
}
BENCHMARK(BM_PhotoizXsecTable)->Arg(10)->Arg(100)->Arg(1000);

// 1000 lines from 100 eV to 10 keV, all updated, on a logarithmic rate
// grid of 10^4 energies; 10 rate zones spread over `zones` mesh zones.
void lines_and_rate_grid(std::int32_t zones)
{
    constexpr std::int32_t lines = 1000;
    constexpr std::int32_t energies = 10000;
    constexpr std::int32_t rate_zones = 10;
    kf::atomic_model model;
    model.izgas = {1};
    model.levels = {{.gas = 1, .stage = 1, .statwt = 2.0}, {.gas = 1, .stage = 1, .statwt = 6.0, .energy = 100.0}};
    // Neighbouring lines differ by a factor 100^(1/999), about 1.0046. They all share one pair of
    // levels; their energies come from etrans, not from the level difference.
    for (std::int32_t j = 0; j < lines; ++j)
        model.transitions.push_back({.type = 1, .upper = 2, .lower = 1,
                                     .etrans = 100.0 * std::pow(100.0, j / (lines - 1.0)), .oscstr = 0.1});
    kf::load_atomic_model(model);
    module_atrans& t = atrans_module();
    for (std::int32_t j = 1; j <= lines; ++j) {
        // Widths scale with the line energy and need etrans, so the model must be loaded first.
        // The Doppler value is per sqrt(eV): at the 500 eV set below it grows by about 22.4, to
        // some 2.2 % of the line energy.
        t.widdop_group_pop(j) = static_cast<float>(line_width_scale * 1e-3 * t.etrans(j));
        t.widnat_group_pop(j) = static_cast<float>(0.05 * line_width_scale * 1e-3 * t.etrans(j));
        t.update_rad_rate_integral(j) = 1;
    }
    kf::plasma plasma;
    plasma.materials.push_back({.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}});
    plasma.zones.assign(static_cast<std::size_t>(zones), {.te = 500.0F, .ti = 500.0F, .density = {1e-3F}});
    kf::load_plasma(plasma);

    run_allocation_routine("alloc_rad_rate_phot_energy_grid");
    module_photon_grid& g = photon_grid_module();
    radbc_module().num_rr_phot_energies = energies;
    for (std::int32_t i = 1; i <= energies; ++i) {
        // The grid runs from 50 eV to 50 x 400 = 20 keV, so the lines from 100 eV to 10 keV all
        // have energies on both sides. On logarithmic steps the weight is E times d(ln E), about
        // 0.6 eV at 1000 eV.
        g.rad_rate_phot_energy(i) = 50.0 * std::pow(400.0, (i - 1.0) / (energies - 1.0));
        g.rad_rate_phot_en_wt(i) = g.rad_rate_phot_energy(i) * std::log(400.0) / (energies - 1.0);
    }
    // Both counts are set before the allocations below, which receive only a routine name and so
    // must take sizes from module state.
    g.num_rr_dca_zones = rate_zones;
    g.num_photo_trans = lines;
    run_allocation_routine("alloc_photo_trans_index");
    run_allocation_routine("alloc_rad_trans_index");
    run_allocation_routine("alloc_nonlocal_photo_rate_tables");
    for (std::int32_t j = 1; j <= lines; ++j) g.photo_trans_index(j) = j;
    // Integer division sets the stride: 1000 mesh zones give zones 1, 101, ..., 901. With fewer
    // than 10 the stride is 0 and every rate zone maps to zone 1.
    for (std::int32_t k = 1; k <= rate_zones; ++k) g.veds_index_for_rr_dca_zone(k) = 1 + (k - 1) * (zones / rate_zones);
}

void BM_LineProfNormals(benchmark::State& state)
{
    lines_and_rate_grid(static_cast<std::int32_t>(state.range(0)));
    // Set-up stays outside the timing. The number of rate zones is fixed, so growth between the
    // two arguments comes from the mesh size alone.
    for (auto _ : state) calc_line_prof_normals();
}
BENCHMARK(BM_LineProfNormals)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

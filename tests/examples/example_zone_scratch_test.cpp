// The image phase and the non-local passes compute zones on several
// threads, each in a worker slot with its own copies of the module arrays a
// zone's computation writes. These tests watch every module array while
// the example steps compute their zones one at a time: a zone's
// computation may write only arrays that have worker copies, and the
// electron density of its own zone; anything else would be shared between
// threads computing different zones.

#include "engine/kinetics/zone_populations.h"
#include "engine/los/zone_property_cache.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/state/engine_threads.h"
#include "engine/state/module_plasma.h"
#include "engine/state/worker_array_copies.h"
#include "tests/examples/example_step.h"
#include "tests/support/module_array_snapshot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace dt = didevod::test;

// What zone computations wrote outside their copies, and which zones they
// wrote electron densities of, besides their own.
struct findings {
    std::set<std::string> shared_arrays;
    std::set<std::int32_t> foreign_densities;
    int zones_watched = 0;
};
findings& found()
{
    static findings f;
    return f;
}

std::vector<float> electron_densities()
{
    const engine_array<float, 1>& ne = plasma_module().elec_density;
    return ne.allocated() ? std::vector<float>(ne.begin(), ne.end()) : std::vector<float>{};
}

// Runs a zone's computation and notes what it wrote.
template <class Compute>
void watch_zone(std::int32_t zone, Compute compute)
{
    worker_array_copies scratch;
    add_zone_population_scratch(scratch);
    add_zone_opacity_scratch(scratch);
    const dt::module_array_snapshot before = dt::snapshot_module_arrays();
    const std::vector<float> densities_before = electron_densities();
    compute();
    for (const auto& [name, array] : dt::changed_arrays(before, dt::snapshot_module_arrays()))
        if (!scratch.holds(array) && name != "module_plasma.elec_density") found().shared_arrays.insert(name);
    const std::vector<float> densities_after = electron_densities();
    for (std::size_t k = 0; k < densities_after.size() && k < densities_before.size(); ++k)
        if (static_cast<std::int32_t>(k) + 1 != zone && densities_after[k] != densities_before[k])
            found().foreign_densities.insert(static_cast<std::int32_t>(k) + 1);
    ++found().zones_watched;
}

void watched_zone_properties(std::int32_t zone, zone_radiative_properties& properties)
{
    watch_zone(zone, [&] { popopc(zone, properties); });
}

void watched_opacities(const std::int32_t& zone, const std::int32_t& n, const double* energies,
                       const double* populations, const std::int32_t& first_group, const std::int32_t& last_group,
                       double* opacity, double* emissivity, double* scattering, double* opacity_c,
                       double* emissivity_c, double* scattering_c)
{
    watch_zone(zone, [&] {
        calc_zone_opacities(zone, n, energies, populations, first_group, last_group, opacity, emissivity,
                            scattering, opacity_c, emissivity_c, scattering_c);
    });
}

TEST(ExampleZoneScratch, ZoneComputationsWriteOnlyTheirCopiesAndTheirOwnDensity)
{
    set_engine_thread_count(1);
    set_zone_property_source(&watched_zone_properties);
    set_rate_grid_opacity_source(&watched_opacities);
    for (const char* workspace : {"single_cell_lte.spw", "single_cell_cr.spw", "single_cell_tabular.spw",
                                  "exodus_1d.spw", "exodus_1d_nonlocal.spw", "exodus_rz.spw"}) {
        std::string reason;
        EXPECT_TRUE(dt::run_example_step(workspace, reason)) << workspace << ": " << reason;
    }
    set_zone_property_source(nullptr);
    set_rate_grid_opacity_source(nullptr);
    set_engine_thread_count(0);
    EXPECT_GT(found().zones_watched, 20);
    EXPECT_TRUE(found().shared_arrays.empty()) << testing::PrintToString(found().shared_arrays);
    EXPECT_TRUE(found().foreign_densities.empty()) << testing::PrintToString(found().foreign_densities);
}

}  // namespace

/*
 * Finds, for each gas, the lowest temperatures and electron density it can meet, and keeps them in
 * one static record that gas_minimum_conditions() hands out by reference. init3 scans the zones
 * once per material, runs one LTE density solve over the mesh, then folds each material's minima
 * into the gases it contains. The arrays hold usable minima only once init3 has run to its end; a
 * failed LTE pass leaves them as freshly allocated.
 */
#include "engine/kinetics/gas_minimum_conditions.h"

#include "engine/kinetics/zone_population_loop.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double hottest_temperature = 1.0e5;  // eV: no zone of the plasma is hotter

// The lowest temperatures of the zones one material occupies.
struct material_minima {
    bool occupies_a_zone = false;
    double te = hottest_temperature;
    double ti = hottest_temperature;
};

material_minima minima_of_material(std::int32_t material)
{
    const module_plasma& p = plasma_module();
    material_minima m;
    for (std::int32_t k = 1; k <= p.num_zones; ++k) {
        // The negated test also skips a zone whose density is NaN.
        if (!(p.material_density(material, k) > 0.0F)) continue;
        m.occupies_a_zone = true;
        // The fields start at the 1.0e5 eV ceiling, so zones at 50 and 20 eV bring te down to 20,
        // and a material found nowhere keeps the ceiling.
        m.te = std::min<double>(m.te, p.elec_temperature(k));
        m.ti = std::min<double>(m.ti, p.ion_temperature(k));
    }
    return m;
}

// The lowest LTE electron density over all zones (solved on the engine's
// threads), with LTE forced for the pass and the run's flags put back after
// it; false after an error.
bool lowest_lte_electron_density(double& ne_min)
{
    const bool stored = run_state().local_pops_ready;
    const std::int32_t nonlocal = run_switches().nonlocal_dca_population_model;
    const std::int32_t model = kinetics_settings().dca_population_model;
    // All three settings are saved before the first is changed, and no return lies between here
    // and the restoring lines, so a failed solve still puts them back.
    run_state().local_pops_ready = false;
    run_switches().nonlocal_dca_population_model = 0;
    kinetics_settings().dca_population_model = 0;
    // Starts far above a physical density so that the first solved zone replaces it.
    ne_min = 1.0e50;
    solve_zone_populations(
        plasma_module().num_zones, [](std::int32_t k) { return k; },
        [&ne_min](std::int32_t, double ne, const double*) {
            ne_min = std::min(ne_min, ne);
            return true;
        });
    run_state().local_pops_ready = stored;
    run_switches().nonlocal_dca_population_model = nonlocal;
    kinetics_settings().dca_population_model = model;
    return !engine_error_state.error_flag;
}

}  // namespace

gas_minimum_conditions_type& gas_minimum_conditions()
{
    static gas_minimum_conditions_type values;
    return values;
}

void allocate_gridding_arrays()
{
    constexpr const char* owner = "allocate_gridding_arrays";
    gas_minimum_conditions_type& v = gas_minimum_conditions();
    const std::int32_t gases = std::max<std::int32_t>(atomic_module().num_atomic_species, 0);
    allocate_r8_1d(v.min_T_elec, "min_T_elec", owner, gases, 0.0);
    allocate_r8_1d(v.min_T_ion, "min_T_ion", owner, gases, 0.0);
    allocate_r8_1d(v.min_dens_elec, "min_dens_elec", owner, gases, 0.0);
}

void init3()
{
    const module_atomic& a = atomic_module();
    const module_plasma& p = plasma_module();
    if (a.num_atomic_species == 0) return;
    allocate_gridding_arrays();
    if (engine_error_state.error_flag) return;

    std::vector<material_minima> materials;
    bool any_occupied = false;
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        materials.push_back(minima_of_material(m));
        any_occupied = any_occupied || materials.back().occupies_a_zone;
    }
    double ne_min = 0.0;
    if (any_occupied && !lowest_lte_electron_density(ne_min)) return;

    gas_minimum_conditions_type& v = gas_minimum_conditions();
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        v.min_T_elec(g) = hottest_temperature;
        v.min_T_ion(g) = hottest_temperature;
        // One mesh-wide density serves every gas, unlike the temperatures, which are narrowed per
        // gas below.
        v.min_dens_elec(g) = ne_min;
    }
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        const material_minima& mm = materials[static_cast<std::size_t>(m - 1)];
        if (!mm.occupies_a_zone) continue;
        for (std::int32_t j = 1; j <= p.num_atoms_in_matr(m); ++j) {
            const std::int32_t g = p.atom_index_in_matr(j, m);
            // A gas shared by materials with minima of 30 and 12 eV ends at 12, whichever is
            // visited first.
            v.min_T_elec(g) = std::min(v.min_T_elec(g), mm.te);
            v.min_T_ion(g) = std::min(v.min_T_ion(g), mm.ti);
        }
    }
}

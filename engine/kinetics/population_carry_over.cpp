/*
 * Moves zone populations from one grouping to another in two stages that meet in a level store:
 * expansion spreads each population-model group over its member levels, then collapse sums those
 * levels into spectral groups. Both stages work on a zone_set, a bundle of references into module
 * storage, so one pair of routines serves both kinds of zone. Collapse reads what expansion left
 * in the level store, so expansion has to run first for the same kind. Each stage checks shapes
 * and zone numbers before its first write.
 */
#include "engine/kinetics/population_carry_over.h"

#include "engine/kinetics/population_stores.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"

#include <cmath>
#include <string>
#include <string_view>

namespace fortran = didevod::fortran;

namespace {

constexpr double population_floor = 1e-99;
// Sits just above the floor, so a population of exactly 1e-99 tests as empty under the strict
// comparison while 1.1e-99 counts as occupied.
constexpr double empty_threshold = 1.0000100135803222e-99;  // 1.00001e-99 as a single, widened

// The arrays of one kind of zone.
struct zone_set {
    std::string_view expand_name;
    std::string_view collapse_name;
    std::int32_t count;
    // The members from here on refer to module storage, so writes through a const zone_set still
    // change the stores.
    const engine_array<std::int32_t, 1>& hydro_zone;
    engine_array<double, 2>& group_pop;
    engine_array<double, 2>& level;
    engine_array<double, 2>& group_spec;
    engine_array_view<double, 2>& active_view;
};

// The initialisers follow the member order of zone_set; the three double stores share a type, so
// swapping two of them would still compile.
zone_set dca_zones()
{
    module_population_stores& s = population_stores_module();
    return {"expand_dca_zone_pops_to_levels",
            "collapse_dca_zone_pops_to_spec_groups",
            run_state().num_dca_zones,
            population_stores_module().hydro_zone_from_dca,
            s.dca_zone_populs_group_pop,
            s.dca_zone_populs_level,
            s.dca_zone_populs_group_spec,
            s.dca_zone_populs};
}

zone_set local_zones()
{
    module_population_stores& s = population_stores_module();
    return {"expand_local_pops_to_levels", "collapse_local_pops_to_spec_groups",
            run_state().num_intersected_zones,         run_state().intersected_zone_index,
            s.stored_local_pop_group_pop,  s.stored_local_pop_level,
            s.stored_local_pop_group_spec, s.stored_local_pop};
}

bool holds(const engine_array<double, 2>& store, std::int32_t rows, std::int32_t zones)
{
    return store.allocated() && store.extent(1) >= rows && store.extent(2) >= zones;
}

// Hydro zones in range and stores of the right shape, or error 9999.
bool zones_usable(const zone_set& set, std::string_view routine, std::int32_t groups)
{
    if (set.count <= 0) return true;
    const module_atomic& a = atomic_module();
    bool ok = set.hydro_zone.allocated() && set.hydro_zone.extent(1) >= set.count &&
              holds(set.level, a.num_levels_level, set.count) && holds(set.group_pop, groups, set.count) &&
              holds(set.group_spec, a.num_levels_group_spec, set.count);
    const std::int32_t zones = plasma_module().num_zones;
    // Having ok in the condition skips the loop when an array failed above, where hydro_zone(z)
    // could not be read.
    for (std::int32_t z = 1; ok && z <= set.count; ++z) ok = set.hydro_zone(z) >= 1 && set.hydro_zone(z) <= zones;
    if (!ok)
        raise_engine_error(
            engine_error_code_exception,
            std::string("Exception thrown in -").append(routine).append("-:  zone or population store out of range."));
    return ok;
}

void log_zone_sum(std::string_view label, std::int32_t zone, double sum)
{
    static const fortran::Format line("(A,I5,1PE12.4)");
    fortran::write_formatted(main_output_unit, line, {label, zone, sum});
}

// Boltzmann factor of a level relative to the group's lowest level; at a
// temperature that is not positive and finite, the T -> 0+ limit.
double relative_share(double weight, double energy_above_lowest, double weight_lowest, double te)
{
    const bool usable_temperature = std::isfinite(te) && te > 0.0;
    // Levels tied with the lowest keep their weight ratio here, and higher ones get 0.
    if (!usable_temperature) return energy_above_lowest > 0.0 ? 0.0 : weight / weight_lowest;
    // Energy and te must share a unit, as no constant converts them. Weight 4 over 2, at 10 above
    // the lowest with te 5, gives 2 * exp(-2) = 0.271.
    return weight / weight_lowest * std::exp(-energy_above_lowest / te);
}

// Row g of the map holds the member count in column 1 and the level numbers from column 2, hence
// loops from 2 to members + 1.
void spread_group(const engine_array<std::int32_t, 2>& map, std::int32_t g, double population, double te,
                  engine_array<double, 2>& level, std::int32_t zone)
{
    const module_atomic& a = atomic_module();
    const std::int32_t members = map(g, 1);
    // Tested before the threshold, so a lone level can receive a value below the floor, such as 0.
    if (members == 1) {
        level(map(g, 2), zone) = population;
        return;
    }
    if (population < empty_threshold) {
        for (std::int32_t m = 2; m <= members + 1; ++m) level(map(g, m), zone) = population_floor;
        return;
    }
    // The lowest member need not come first in the map. Measuring from it keeps the exponents at
    // or below zero, so exp cannot overflow.
    std::int32_t lowest = map(g, 2);
    for (std::int32_t m = 3; m <= members + 1; ++m)
        if (a.energy_level(map(g, m)) < a.energy_level(lowest)) lowest = map(g, m);
    double partition = 0.0;
    for (std::int32_t m = 2; m <= members + 1; ++m) {
        const std::int32_t l = map(g, m);
        partition +=
            relative_share(a.statwt_level(l), a.energy_level(l) - a.energy_level(lowest), a.statwt_level(lowest), te);
    }
    // Dividing by the partition makes the members add up to the population: equal energies with
    // weights 2 and 4 give shares 1 and 2, so a population of 9 splits into 3 and 6.
    for (std::int32_t m = 2; m <= members + 1; ++m) {
        const std::int32_t l = map(g, m);
        level(l, zone) =
            population / partition *
            relative_share(a.statwt_level(l), a.energy_level(l) - a.energy_level(lowest), a.statwt_level(lowest), te);
    }
}

void expand(const zone_set& set)
{
    const module_atomic& a = atomic_module();
    const std::int32_t groups = a.num_levels_group_pop;
    if (!zones_usable(set, set.expand_name, groups)) return;
    // Clears values of an earlier call from levels that no group maps to.
    set.level.fill(population_floor);
    for (std::int32_t z = 1; z <= set.count; ++z) {
        const double te = plasma_module().elec_temperature(set.hydro_zone(z));
        for (std::int32_t g = 1; g <= groups; ++g)
            spread_group(a.map_group_to_level_pop, g, set.group_pop(g, z), te, set.level, z);
        double sum = 0.0;
        for (std::int32_t l = 1; l <= a.num_levels_level; ++l) sum += set.level(l, z);
        log_zone_sum(" izone,sum_pop_for_zone =", z, sum);
    }
}

void collapse(const zone_set& set)
{
    const module_atomic& a = atomic_module();
    const std::int32_t groups = a.num_levels_group_spec;
    if (!zones_usable(set, set.collapse_name, a.num_levels_group_pop)) return;
    for (std::int32_t z = 1; z <= set.count; ++z) {
        double zone_sum = 0.0;
        for (std::int32_t g = 1; g <= groups; ++g) {
            double sum = 0.0;
            const std::int32_t members = a.map_group_to_level_spec(g, 1);
            for (std::int32_t m = 2; m <= members + 1; ++m) sum += set.level(a.map_group_to_level_spec(g, m), z);
            // The threshold applies to the sum, so three levels at the floor are stored as 3e-99
            // and not reset to 1e-99.
            set.group_spec(g, z) = sum < empty_threshold ? population_floor : sum;
            zone_sum += set.group_spec(g, z);
        }
        log_zone_sum(" And again: izone,sum_pop_for_zone =", z, zone_sum);
    }
    set.active_view.associate(set.group_spec);
}

}  // namespace

void expand_dca_zone_pops_to_levels()
{
    expand(dca_zones());
}

void collapse_dca_zone_pops_to_spec_groups()
{
    collapse(dca_zones());
}

void expand_local_pops_to_levels()
{
    expand(local_zones());
}

void collapse_local_pops_to_spec_groups()
{
    collapse(local_zones());
}

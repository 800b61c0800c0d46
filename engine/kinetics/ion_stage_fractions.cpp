/*
 * Records, over the zones it visits, the highest ion-stage fraction of each gas and the highest
 * absorption and emission strength of each line. Both entry points clear the maxima, then load one
 * zone's populations at a time into a shared work record, and add_zone folds them in. They differ
 * in the source: the non-local pass reads the DCA store, the local one takes stored or LTE
 * populations of zones crossed by lines of sight. The maxima live in the atomic and transition
 * modules, and a pass stopped midway leaves those reached so far.
 */
#include "engine/kinetics/ion_stage_fractions.h"

#include "engine/kinetics/crossed_zones.h"
#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/line_widths.h"
#include "engine/kinetics/population_stores.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t last_line_type = 5;

// The per-zone work arrays of the summary.
struct summary_work {
    std::vector<double> number_densities;
    std::vector<double> fractions;
    std::vector<double> populations;
    // Left unallocated until add_zone meets its first zone, then reused for the rest.
    engine_array<double, 2> stage_sums{"stage_sums"};

    summary_work()
    {
        const std::size_t gases = static_cast<std::size_t>(std::max(atomic_module().num_atomic_species, 1));
        number_densities.assign(gases, 0.0);
        fractions.assign(gases, 0.0);
        populations.assign(static_cast<std::size_t>(std::max<std::int32_t>(atomic_module().num_levels, 0)), 0.0);
    }
};

void raise_stage_maxima(const engine_array<double, 2>& sums)
{
    module_atomic& a = atomic_module();
    for (std::int32_t e = 1; e <= a.num_atomic_species; ++e) {
        if (a.lkmin(e) < 1 || a.lkmax(e) < a.lkmin(e)) continue;
        // The stage range comes from the gas's first and last levels, which relies on levels being
        // ordered by stage: ends in stages 1 and 4 give stages 1 to 4.
        for (std::int32_t s = a.ionstg(a.lkmin(e)); s <= a.ionstg(a.lkmax(e)); ++s)
            a.max_iz_fraction(e, s) = std::max(a.max_iz_fraction(e, s), sums(e, s));
    }
}

void raise_line_strength_maxima(const std::vector<double>& p)
{
    const module_atomic& a = atomic_module();
    module_atrans& t = atrans_module();
    const std::int32_t transitions = a.num_trans;
    for (std::int32_t i = 1; i <= transitions; ++i) {
        // Other transition types are passed over and keep the maxima they had.
        if (t.ittype(i) < 1 || t.ittype(i) > last_line_type) continue;
        const std::int32_t lower = t.llower(i);
        const std::int32_t upper = t.lupper(i);
        float strength_abs = 0.0F;
        float strength_ems = 0.0F;
        // The weight ratio is lower over upper, and level numbers, which start at 1, are shifted
        // to index p.
        calc_line_strengths(static_cast<float>(t.oscstr(i)), static_cast<float>(t.etrans(i)),
                            static_cast<float>(a.statwt(lower) / a.statwt(upper)),
                            static_cast<float>(p[static_cast<std::size_t>(lower - 1)]),
                            static_cast<float>(p[static_cast<std::size_t>(upper - 1)]), strength_abs, strength_ems);
        t.max_line_strength_abs(i) = std::max(t.max_line_strength_abs(i), strength_abs);
        t.max_line_strength_emis(i) = std::max(t.max_line_strength_emis(i), strength_ems);
    }
}

// Adds zone k with the populations in work.populations to the summary.
void add_zone(std::int32_t zone, summary_work& work)
{
    const module_atomic& a = atomic_module();
    double n_dca = 0.0;
    double n_all = 0.0;
    // Only the fractions are used below; the two totals and the number densities are outputs the
    // call requires.
    calc_zone_element_num_dens(zone, work.number_densities.data(), work.fractions.data(), n_dca, n_all);
    engine_array<double, 2>& sums = work.stage_sums;
    if (!sums.allocated())
        allocate_r8_2d(sums, "stage_sums", "save_max_iz_fracs", a.num_atomic_species, max_ion_stages, 0.0);
    if (engine_error_state.error_flag) return;
    // Without this the sums of earlier zones would carry over: stages of 0.4 and 0.5 in two zones
    // would record 0.9 as the maximum instead of 0.5.
    sums.fill(0.0);
    const std::int32_t groups = a.num_levels;
    for (std::int32_t g = 1; g <= groups; ++g) {
        const std::int32_t gas = a.kgas(g);
        // A gas absent from this zone still has entries in the populations, so its fraction
        // decides whether they count.
        if (work.fractions[static_cast<std::size_t>(gas - 1)] != 0.0)
            sums(gas, a.ionstg(g)) += work.populations[static_cast<std::size_t>(g - 1)];
    }
    raise_stage_maxima(sums);
    // Lines are not filtered by the gas fractions as the stage sums are.
    raise_line_strength_maxima(work.populations);
}

void clear_line_strengths()
{
    module_atrans& t = atrans_module();
    if (t.max_line_strength_abs.allocated()) t.max_line_strength_abs.fill(0.0F);
    if (t.max_line_strength_emis.allocated()) t.max_line_strength_emis.fill(0.0F);
}

bool raise_index_error(std::string_view routine, std::string_view what)
{
    raise_engine_error(engine_error_code_exception,
                       std::string("Exception thrown in -").append(routine).append("-:  ").append(what));
    return false;
}

// The stored local populations of zone k when the step keeps them, else
// its LTE populations; false after an error.
bool local_populations_of(std::int32_t zone, summary_work& work)
{
    // The map is read only after the flag, its allocation and its length have been checked;
    // position 0 means that nothing is stored for the zone.
    const std::int32_t position = run_state().local_pops_ready &&
                                          run_state().intersected_zone_index_reverse.allocated() &&
                                          zone <= run_state().intersected_zone_index_reverse.extent(1)
                                      ? run_state().intersected_zone_index_reverse(zone)
                                      : 0;
    if (position == 0) {
        double unused_ne = 0.0;
        calc_lte_pops_n_elec_dens(zone, unused_ne, work.populations.data());
        // An error flagged by the LTE solve is caught in add_zone before it touches the maxima.
        return true;
    }
    const engine_array_view<double, 2>& store = population_stores_module().stored_local_pop;
    // A nonzero position promises stored data, so one that does not fit the store is an error and
    // does not fall back to LTE.
    if (position < 1 || position > run_state().num_intersected_zones || !store.allocated() ||
        store.extent(1) < static_cast<std::int32_t>(work.populations.size()) || store.extent(2) < position)
        return raise_index_error("save_max_iz_fracs_local", "zone missing from the local population store.");
    for (std::size_t g = 0; g < work.populations.size(); ++g)
        work.populations[g] = store(static_cast<std::int32_t>(g + 1), position);
    return true;
}

void summarise_marked_zones(const engine_array<engine_logical, 1>& marks)
{
    summary_work work;
    const std::int32_t zones = plasma_module().num_zones;
    for (std::int32_t k = 1; k <= zones; ++k) {
        // An abort request ends the pass without raising an error here.
        if (abort_requested()) return;
        if (!marks(k)) continue;
        if (!local_populations_of(k, work)) return;
        add_zone(k, work);
        if (engine_error_state.error_flag) return;
    }
}

}  // namespace

void save_max_iz_fracs_nonlocal()
{
    module_atomic& a = atomic_module();
    if (a.num_atomic_species <= 0) return;
    allocate_r8_2d(a.max_iz_fraction, "max_iz_fraction", "save_max_iz_fracs_nonlocal", a.num_atomic_species,
                   max_ion_stages, 0.0);
    if (engine_error_state.error_flag) return;
    clear_line_strengths();
    const engine_array<std::int32_t, 1>& hydro = population_stores_module().hydro_zone_from_dca;
    const engine_array_view<double, 2>& store = population_stores_module().dca_zone_populs;
    summary_work work;
    for (std::int32_t d = 1; d <= run_state().num_dca_zones; ++d) {
        // Checked for each zone before hydro(d) or the store is used, with allocation tested ahead
        // of the extents.
        if (!hydro.allocated() || hydro.extent(1) < d || hydro(d) < 1 || hydro(d) > plasma_module().num_zones ||
            !store.allocated() || store.extent(1) < static_cast<std::int32_t>(work.populations.size()) ||
            store.extent(2) < d) {
            raise_index_error("save_max_iz_fracs_nonlocal", "DCA zone map or store out of range.");
            return;
        }
        for (std::size_t g = 0; g < work.populations.size(); ++g)
            work.populations[g] = store(static_cast<std::int32_t>(g + 1), d);
        // Populations are indexed by the DCA zone d, but the composition is looked up under the
        // matching plasma zone.
        add_zone(hydro(d), work);
        if (engine_error_state.error_flag) return;
    }
}

void save_max_iz_fracs_local()
{
    module_atomic& a = atomic_module();
    if (a.num_atomic_species <= 0) return;
    engine_array<engine_logical, 1> zone_is_intersected;
    allocate_l4_1d(zone_is_intersected, "zone_is_intersected", "save_max_iz_fracs_local",
                   std::max<std::int32_t>(plasma_module().num_zones, 0), false);
    if (engine_error_state.error_flag) return;
    std::int32_t unused_count = 0;
    // Marking comes before the clearing, so a failure here keeps the previous maxima.
    if (!mark_zones_crossed_by_lines_of_sight("save_max_iz_fracs_local", zone_is_intersected, unused_count)) return;
    if (a.max_iz_fraction.allocated()) a.max_iz_fraction.fill(0.0);
    clear_line_strengths();
    summarise_marked_zones(zone_is_intersected);
}

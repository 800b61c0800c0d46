/*
 * Computes the opacity, emissivity and scattering of one zone at a list of photon energies by
 * adding tabular and opaque materials to the sums of the atomic model. calc_zone_opacities checks
 * its input, loads the zone's conditions into per-thread scalars, sizes the per-thread work
 * arrays, prepares the atomic data and the group opacities, and only then loops over the energies.
 * The atomic sums come either from one pass over the whole grid or photon by photon. Helpers
 * report failure through the shared error state, which ends the calculation early.
 */
#include "engine/opacity/zone_opacities.h"

#include "engine/kinetics/escape_factors.h"
#include "engine/kinetics/opacity_sums.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/opacity/line_profiles.h"
#include "engine/opacity/lte_departure.h"
#include "engine/opacity/opacity_totals.h"
#include "engine/opacity/opaque_emitter_emissivity.h"
#include "engine/opacity/photoiz_xsec_grid.h"
#include "engine/opacity/tabular_opacity_lookup.h"
#include "engine/opacity/zone_opacity_constants.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/worker_array_copies.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fortran = didevod::fortran;

constexpr std::int32_t timer_slot_zone_opacities = 2;
// Smallest value stored in the three result arrays, so their finished entries are strictly
// positive.
constexpr double stored_floor = 1.0e-99;
constexpr double opaque_emitter_opacity = 1.0e30;    // cm^-1
constexpr double largest_lte_departure = 1.0e6;

// Each thread that computes zones has its own.
zone_opacity_scalars& scalars()
{
    // The reference stays valid for the life of the thread, but its contents are overwritten by
    // that thread's next zone.
    thread_local zone_opacity_scalars s;
    return s;
}

// Work arrays of the zone; they keep their capacity between calls.
struct zone_work {
    // Material m owns a block of groups consecutive values starting at (m - 1) x groups. With 3
    // groups, material 2 uses elements 3 to 5, counted from 0.
    std::vector<double> opacpa, opacpe;            // group by material
    std::vector<double> element_density, element_fraction;
    std::vector<double> atomic_opacity, atomic_emissivity, atomic_scattering;  // by photon
    zone_grid grid;
    std::int32_t groups = 0;

    // The product is formed in size_t because m - 1 is cast first. The pointer is valid only until
    // the next prepare_work, which may reallocate the vector.
    double* planck_absorption(std::int32_t m) { return opacpa.data() + static_cast<std::size_t>(m - 1) * groups; }
    double* planck_emission(std::int32_t m) { return opacpe.data() + static_cast<std::size_t>(m - 1) * groups; }
};
zone_work& work()
{
    thread_local zone_work w;
    return w;
}

// Must run before any use of the block pointers, since it sets groups and the sizes. assign clears
// the last zone's values, so groups that the lookup does not write read as 0. Negative counts
// become 0, and the gas lists keep at least one element.
void prepare_work(std::int32_t groups, std::int32_t materials, std::int32_t gases)
{
    zone_work& w = work();
    w.groups = std::max(groups, 0);
    const auto cells = static_cast<std::size_t>(w.groups) * static_cast<std::size_t>(std::max(materials, 0));
    w.opacpa.assign(cells, 0.0);
    w.opacpe.assign(cells, 0.0);
    w.element_density.assign(static_cast<std::size_t>(std::max(gases, 1)), 0.0);
    w.element_fraction.assign(static_cast<std::size_t>(std::max(gases, 1)), 0.0);
}

// The atomic-model sums at every energy at once: the cross sections from
// the grid's table, each kernel run once over the grid.
void atomic_opacities_over_grid(std::int32_t n, const double* energies, const double* populations)
{
    zone_work& w = work();
    const zone_opacity_scalars& s = scalars();
    w.grid.n = n;
    // Only the pointer is kept, so the caller's energies must outlive the use of this grid.
    w.grid.energies = energies;
    w.grid.te = s.te;
    w.grid.ti = s.ti;
    const auto count = static_cast<std::size_t>(n);
    w.atomic_opacity.resize(count);
    w.atomic_emissivity.resize(count);
    w.atomic_scattering.resize(count);
    // The local shared pointer keeps the cross-section table alive while opacs_over_grid reads its
    // rows.
    const std::shared_ptr<const photoiz_xsec_grid> xsec = photoiz_xsec_grid_of(energies, n);
    opacs_over_grid(w.grid, xsec->rows(), populations, s.ne, w.atomic_opacity.data(), w.atomic_emissivity.data(),
                    w.atomic_scattering.data());
}

void raise_group_failure()
{
    raise_engine_error(engine_error_code_exception, "FATAL ERROR:  Number of frequency groups is < 1.    "
                                                    "[Exception thrown in -calc_zone_opacities-]");
}

void raise_zone_failure(std::int32_t zone)
{
    static const fortran::Format format("(A,I9,A)");
    std::string text;
    fortran::write_formatted(text, format,
                             {"FATAL ERROR:  Zone index is out of range:  mzon =  ", zone,
                              "  [Exception thrown in -calc_zone_opacities-]"});
    raise_engine_error(engine_error_code_exception, text);
}

// Adds the material number to the main output; the error itself has already been raised by the
// routine that failed.
void report_material_failure(std::int32_t material)
{
    static const fortran::Format format("(A,I5)");
    fortran::write_formatted(main_output_unit, format,
                             {"Exception reported in -calc_zone_opacities-:  imat =", material});
}

// Materials absent from the zone are skipped by the index check, the lookup and the summation
// alike, so their table numbers need not be valid here.
bool has_matter(std::int32_t material, std::int32_t zone)
{
    return plasma_module().material_density(material, zone) > 0.0F;
}

bool is_emitter(std::int32_t material) { return plasma_module().is_opaque_emitter(material) == 1; }

// Table indices of the zone's materials lie inside the tables.
bool table_indices_fit(std::int32_t zone)
{
    for (std::int32_t m = 1; m <= plasma_module().num_materials; ++m) {
        if (!has_matter(m, zone)) continue;
        const std::int32_t table = tabular_table_of(m);
        // Index 0 means no table and is accepted. With 3 tables loaded, 0 to 3 pass and 4 raises
        // the error.
        if (table < 0 || table > num_tabular_materials()) {
            raise_bad_value("calc_zone_opacities", "tabular_opac_table_id");
            return false;
        }
    }
    return true;
}

// Needs the zone's scalars and element fractions to be filled already. The line shapes are
// computed first and the departure is obtained before it is compared.
void prepare_atomic_opacities(std::int32_t zone, const double* populations)
{
    zone_opacity_scalars& s = scalars();
    calc_avoigt_phinu0(s.te, s.ti, s.ne);
    calc_max_lte_departure(populations, s.te, s.lte_departure);
    // Set anew for each zone with atomic matter. A departure above 1e6 switches the Planck line
    // source off, and so does a NaN, because the comparison is then false.
    opacity_sum_zone_state().use_planck_line_source = s.lte_departure <= largest_lte_departure;
    calc_escape_factors(zone, populations, s.te, s.ti, s.ne);
    sfcons(s.te, s.atomic_ion_density, s.ne, populations, work().element_fraction.data());
}

// The group opacities of the zone's tabular materials; false after a
// failing lookup.
bool look_up_tabular_materials(std::int32_t zone, std::int32_t first_group, std::int32_t last_group)
{
    const module_plasma& p = plasma_module();
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        const std::int32_t table = tabular_table_of(m);
        if (p.is_opaque_emitter(m) != 0 || table == 0 || !has_matter(m, zone)) continue;
        // Mass density becomes ions per cm^3: 2.7 g/cm^3 at atomic weight 27 gives 0.1 x 6.022e23
        // = 6.022e22.
        const double ion_density = p.material_density(m, zone) * avogadro_number / p.material_atomic_weight(m);
        double zbar = 0.0;
        // Only first_group to last_group are filled. They must include both groups around every
        // photon energy, because opacmg divides by the absorption of each and the rest hold 0. The
        // mean charge returned is not used.
        lookup_opacities(0, scalars().te, ion_density, table, first_group, last_group, zbar,
                         work().planck_absorption(m), work().planck_emission(m));
        if (engine_error_state.error_flag) {
            report_material_failure(m);
            return false;
        }
    }
    return true;
}

// Adds the zone's materials at photon i to the atomic sums; false after a
// failure.
bool add_materials(std::int32_t zone, std::int32_t i, double energy, double& opacity, double& emissivity)
{
    // Matter with neither a table nor the emitter flag adds nothing here; its share comes from the
    // atomic sums passed in.
    const module_plasma& p = plasma_module();
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        if (!has_matter(m, zone)) continue;
        if (is_emitter(m)) {
            // Assigned, not added: the emitter hides whatever was summed before it. A tabular
            // material later in the loop still adds its opacity, but 1e30 + 100 is 1e30 in double
            // precision.
            opacity = opaque_emitter_opacity;
            opaque_emitter_emissivity(m, energy, emissivity);
            if (engine_error_state.error_flag) return false;
        } else if (tabular_table_of(m) != 0) {
            const double rho = p.material_density(m, zone);
            double kappa = 0.0, source = 0.0;
            opacmg(i, energy, scalars().te, rho, work().planck_absorption(m), work().planck_emission(m), kappa,
                   source);
            if (engine_error_state.error_flag) {
                report_material_failure(m);
                return false;
            }
            // The emissivity is absorption times source function, so kappa = 10 and source = 3 add
            // 30. kappa already contains the mass density.
            emissivity += kappa * source;
            opacity += kappa;
        }
    }
    return true;
}

// NaN needs its own test because NaN < floor is false. Zero, negative values and NaN all become
// 1e-99, while positive infinity passes through.
double floored(double value) { return std::isnan(value) || value < stored_floor ? stored_floor : value; }

}  // namespace

// Gives the values of the calling thread only; a zone computed on another thread does not show up
// here.
const zone_opacity_scalars& current_zone_opacity_scalars() { return scalars(); }

// Registers the module arrays with working data for lines and edges, in one loop per element type.
// A further array that the calculation of a zone overwrites belongs here too, or it is not handed
// to copies.
void add_zone_opacity_scratch(worker_array_copies& copies)
{
    module_atrans& t = atrans_module();
    module_opacity_transitions& o = opacity_transitions_module();
    for (engine_array<double, 1>* values : {&t.avoigt, &t.avoigt_impl, &o.conabs, &o.conems, &o.dnilte,
                                            &o.conabs_impl, &o.conems_impl, &rate_coefs_module().rcc_effDR})
        copies.add(*values);
    for (engine_array<float, 1>* values : {&t.phinu0, &t.proflc, &t.phinu0_impl, &t.proflc_impl, &t.hvmin_for_opacbb,
                                           &t.hvmax_for_opacbb, &t.hvmin_for_opacbb_impl, &t.hvmax_for_opacbb_impl})
        copies.add(*values);
    for (engine_array<std::int32_t, 1>* list : {&t.trans_indx_bf_use, &t.trans_indx_bb_use, &t.trans_indx_impl_use})
        copies.add(*list);
    for (engine_array<engine_logical, 1>* flags : {&o.compute_bb_opac, &o.compute_bf_opac, &o.compute_bb_opac_impl})
        copies.add(*flags);
}

void calc_zone_opacities(const std::int32_t& zone, const std::int32_t& n, const double* energies,
                         const double* populations, const std::int32_t& first_group, const std::int32_t& last_group,
                         double* opacity, double* emissivity, double* scattering, double* opacity_c,
                         double* emissivity_c, double* scattering_c)
{
    start_stop_timer(timer_slot_zone_opacities, 0);
    // A negative n is treated as an empty grid, which also keeps the later casts to size_t from
    // wrapping.
    const std::int32_t count = std::max(n, 0);
    // Cleared before the checks, so after a failure the energies not yet reached hold 0 rather
    // than old values.
    std::fill_n(opacity, count, 0.0);
    std::fill_n(emissivity, count, 0.0);
    std::fill_n(scattering, count, 0.0);
    if (num_tabular_materials() > 0 && num_table_freq_groups() < 1) return raise_group_failure();
    const module_plasma& p = plasma_module();
    // Has to precede the reads below, which index the plasma arrays by zone.
    if (zone < 1 || zone > p.num_zones) return raise_zone_failure(zone);
    zone_opacity_scalars& s = scalars();
    s.te = p.elec_temperature(zone);
    s.ti = p.ion_temperature(zone);
    s.ne = p.elec_density(zone);
    if (!table_indices_fit(zone)) return;

    prepare_work(num_table_freq_groups(), p.num_materials, atomic_module().num_atomic_species);
    zone_work& w = work();
    // Fills the element fractions that the atomic preparation and opacs use, and the atomic ion
    // density that decides whether the atomic model runs at all.
    calc_zone_element_num_dens(zone, w.element_density.data(), w.element_fraction.data(), s.atomic_ion_density,
                               s.total_ion_density);
    const bool atomic_matter = s.atomic_ion_density > 0.0;
    if (atomic_matter) prepare_atomic_opacities(zone, populations);
    if (!look_up_tabular_materials(zone, first_group, last_group)) return;
    // A failed atomic set-up leaves the zone's line lists half built:
    // summing them would read another zone's indices.
    if (engine_error_state.error_flag) return;

    // Per-component sums are kept per energy; without components every
    // kernel runs once over the grid.
    const bool over_grid = atomic_matter && components_module().num_opac_comps == 0;
    // The per-component arrays are not passed on this path, so the caller finds them unchanged
    // afterwards.
    if (over_grid) atomic_opacities_over_grid(count, energies, populations);
    for (std::int32_t i = 1; i <= count; ++i) {
        const double energy = energies[i - 1];
        double kappa = 0.0, eta = 0.0, sigma = 0.0;
        if (over_grid) {
            const auto k = static_cast<std::size_t>(i - 1);
            kappa = w.atomic_opacity[k];
            eta = w.atomic_emissivity[k];
            sigma = w.atomic_scattering[k];
        } else if (atomic_matter) {
            // The photon index and the component arrays go along because this path serves runs
            // with opacity components.
            opacs(i, energy, populations, zone, s.te, s.ti, s.ne, w.element_fraction.data(), kappa, eta, sigma,
                  opacity_c, emissivity_c, scattering_c);
        }
        // Materials add to the opacity and emissivity but not to sigma, so scattering comes from
        // the atomic model alone. On failure the results of earlier photons remain stored.
        if (!add_materials(zone, i, energy, kappa, eta)) return;
        // Flooring comes last, after all contributions are summed, so a zone without matter yields
        // 1e-99 rather than 0.
        opacity[i - 1] = floored(kappa);
        emissivity[i - 1] = floored(eta);
        scattering[i - 1] = floored(sigma);
    }
    start_stop_timer(timer_slot_zone_opacities, 1);
}

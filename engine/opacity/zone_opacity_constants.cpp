/*
 * Turns a zone's temperature, densities and level populations into absorption and emission
 * constants that hold for all photon energies, and picks the transitions worth evaluating. sfcons
 * drives the passes: index checks, free-free, reset, edges, explicit lines, implicit lines, then
 * selection. The checks come first because the later passes index arrays without testing; the
 * reset precedes the edge and line passes because these write just the transitions they accept.
 * Results travel through the shared module arrays, the zone state's counts and a per-thread
 * free-free record. Line profiles, occupation probabilities and use_planck_line_source are read
 * here, so they must already hold this zone's values.
 */
#include "engine/opacity/zone_opacity_constants.h"

#include "engine/kinetics/line_widths.h"
#include "engine/kinetics/opacity_sums.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t timer_slot_sfcons = 31;
// 2/(hc)^2 of the Planck function B(E, T) = P E^3 / (exp(E/T) - 1), E and T
// in eV, B in eV s^-1 cm^-2 Hz^-1 sr^-1.
constexpr double planck_constant = 1.3007854740001047e8;
constexpr double rydberg_energy = 13.605804;                // eV
constexpr double free_free_absorption = 1.0e-16 * 2.4e-21;
// This factor and line_emission already contain planck_constant as a rounded product; a change to
// planck_constant has to be carried into both by hand.
constexpr double free_free_emission = 1.0e-16 * 3.1218850385288577e-13;  // 2.4e-21 (single precision) x P
constexpr double saha_factor = 1.66e-22;                   // cm^3 eV^1.5
constexpr double line_absorption = 0.0265;                 // pi e^2 / (m_e c), cm^2 s^-1
constexpr double line_emission = 3447081.465395528;        // 0.0265 (single precision) x P
// Sits just above 1e-99, so a population of exactly 1e-99 counts as empty.
constexpr double populated_upper_level = 1.00001e-99;
constexpr double populated_edge_level = 1.0e-6;
constexpr double dissolved_level = 1.0e-4;                 // occupation probability
constexpr double smallest_planck_shape = 1.0e-10;
constexpr double selectable_oscillator_strength = 1.0e-11;
constexpr std::int32_t max_implicit_groups = 10000000;

bool is_line(std::int32_t type) { return type >= 1 && type <= 5; }
bool is_edge(std::int32_t type) { return type >= 6 && type <= 10; }

// The work arrays of the line selection; they keep their capacity.
struct selection_work {
    std::vector<float> oscillator_strength, energy, weight_ratio;
    std::vector<std::int32_t> upper, lower, candidate;

    // Uses assign, not a plain resize, so that entries left by the previous selection are zeroed.
    // select_implicit_lines relies on this: a line it skips keeps candidate 0.
    void resize(std::size_t n)
    {
        oscillator_strength.assign(n, 0.0F);
        energy.assign(n, 0.0F);
        weight_ratio.assign(n, 0.0F);
        upper.assign(n, 0);
        lower.assign(n, 0);
        candidate.assign(n, 0);
    }
};
selection_work& work()
{
    // One set of buffers per thread, shared by the explicit and the implicit selection. Each
    // selection refills them, so nothing in them may be kept across the two.
    thread_local selection_work w;
    return w;
}

bool level_fits(std::int32_t level) { return level >= 1 && level <= active_num_levels(); }

// Every level a transition names and every level's gas lie inside their
// arrays.
bool levels_and_gases_fit()
{
    const module_atomic& a = atomic_module();
    for (std::int32_t l = 1; l <= active_num_levels(); ++l)
        if (a.kgas(l) < 1 || a.kgas(l) > a.num_atomic_species) {
            raise_bad_value("sfcons", "kgas");
            return false;
        }
    const module_atrans& tr = atrans_module();
    for (std::int32_t t = 1; t <= active_num_trans(); ++t) {
        const bool needs_upper = is_line(tr.ittype(t));
        // The lower level is tested for lines and edges alone, the types whose passes index with
        // it; another type may carry any value here.
        if (!level_fits(tr.llower(t)) && (is_line(tr.ittype(t)) || is_edge(tr.ittype(t)))) {
            raise_bad_value("sfcons", "llower");
            return false;
        }
        // An upper level of 0 is accepted for an edge, where compute_edges takes its population as
        // 0, but not for a line, whose pass reads p[iu - 1] directly.
        if (tr.lupper(t) < 0 || tr.lupper(t) > active_num_levels() || (needs_upper && tr.lupper(t) == 0)) {
            raise_bad_value("sfcons", "lupper");
            return false;
        }
    }
    return true;
}

void compute_free_free(double te, double n, double ne, const double* p, const double* f)
{
    const module_atomic& a = atomic_module();
    double z2 = 0.0;
    // Sums the squared ion charge weighted by element fraction and population. Stage 1 is charge
    // 0, so neutral levels add nothing. The level arrays count from 1, while p and f are plain
    // pointers counted from 0.
    for (std::int32_t l = 1; l <= active_num_levels(); ++l) {
        const double charge = a.ionstg(l) - 1;
        z2 += f[a.kgas(l) - 1] * p[l - 1] * charge * charge;
    }
    free_free_zone_constants& c = free_free_constants();
    c.gaunt_ff = 1.0;
    // Nearly neutral matter keeps the factor 1 and skips the logarithm of a vanishing z2. Example:
    // z2 = 1 at te = 13.605804 gives y = 0.25 and a Gaunt factor of 1 + 0.44 x 0.9845 = 1.433.
    if (z2 > 0.1) {
        const double y = std::log10(z2 * rydberg_energy / te) + 0.25;
        c.gaunt_ff = 1.0 + 0.44 * std::exp(-y * y / 4.0);
    }
    const double common = z2 * n * ne * c.gaunt_ff / std::sqrt(te);
    c.conabs_ff = free_free_absorption * common;
    c.conems_ff = free_free_emission * common;
}

// Clears the constants and flags the previous zone left. The later passes skip transitions and
// leave conems untouched for empty upper levels, so without this a skipped entry would show
// another zone's value.
void reset_zone_constants()
{
    module_opacity_transitions& o = opacity_transitions_module();
    o.conabs.fill(0.0);
    o.conems.fill(0.0);
    o.dnilte.fill(0.0);
    o.conabs_impl.fill(0.0);
    o.conems_impl.fill(0.0);
    o.compute_bb_opac.fill(false);
    o.compute_bf_opac.fill(false);
    o.compute_bb_opac_impl.fill(false);
}

void compute_edges(double n, double ne, double te, const double* p, const double* f)
{
    const module_atrans& tr = atrans_module();
    module_opacity_transitions& o = opacity_transitions_module();
    // Saha factor without the weight ratio. Example: ne = 1e21 and te = 100 give 0.166 / 1000 =
    // 1.66e-4.
    const double phi = saha_factor * ne / std::pow(te, 1.5);
    for (std::int32_t t = 1; t <= active_num_trans(); ++t) {
        const std::int32_t type = tr.ittype(t);
        if (!is_edge(type)) continue;
        const std::int32_t il = tr.llower(t), iu = tr.lupper(t);
        const double fk = f[atomic_module().kgas(il) - 1];
        const double pu = iu == 0 ? 0.0 : p[iu - 1];
        const double pixs0 = photoiz_xsec_module().pixs0(t);
        // dnilte is the lower-level population in Saha balance with the actual upper population.
        // conems equals planck_constant x conabs x dnilte, so the two formulas must change
        // together.
        if ((type == 6 || type == 7) && pu > populated_upper_level) {
            o.conems(t) = n * planck_constant * pixs0 * tr.gl_over_gu(t) * phi * pu * fk;
            o.dnilte(t) = tr.gl_over_gu(t) * phi * pu;
        }
        // Holds no level population, unlike the conabs of a line, which already includes its net
        // absorbers.
        o.conabs(t) = pixs0 * n * fk;
        // One populated end is enough: an empty lower level still matters when the upper one can
        // recombine into it.
        o.compute_bf_opac(t) = photoiz_xsec_module().hvedge(t) > 0.0F && tr.etrans(t) >= 0.0 && pixs0 > 0.0 &&
                               (pu > populated_edge_level || p[il - 1] > populated_edge_level);
    }
    std::int32_t& count = opacity_sum_zone_state().num_trans_bf_use;
    count = 0;
    module_atrans& list = atrans_module();
    // Entries beyond the count end up 0 and the accepted edges stand in rising order: if 3 and 7
    // pass, the list reads 3, 7, 0, ... and the count is 2.
    for (std::int32_t t = 1; t <= active_num_trans(); ++t) list.trans_indx_bf_use(t) = 0;
    for (std::int32_t t = 1; t <= active_num_trans(); ++t)
        if (o.compute_bf_opac(t)) list.trans_indx_bf_use(++count) = t;
}

// E^3 of the Planck function's shape at the line energy, or 1 when the
// lines do not take the Planck source function; 0 where it is negligible.
double line_planck_shape(double energy, double te)
{
    // A shape of 1 leaves the callers' division without effect, so conems keeps the plain
    // emission.
    if (!opacity_sum_zone_state().use_planck_line_source) return 1.0;
    const double x = energy / te;
    const double e3 = energy * energy * energy;
    double shape = 0.0;
    // From x = 20 the 1 in the denominator is below one part in 1e8 and is dropped; above 100 the
    // shape stays 0. Example: energy 100 at te 10 gives x = 10 and 1e6 / 22025.5 = 45.4.
    if (x < 20.0) shape = e3 / (std::exp(x) - 1.0);
    else if (x <= 100.0) shape = e3 * std::exp(-x);
    // Callers divide by the shape, so tiny values become an exact 0, which they test for and then
    // leave conems at 0.
    return shape < smallest_planck_shape ? 0.0 : shape;
}

// The factor divides and multiplies the line energy, so the window is symmetric in ratio, not in
// distance. Example: strength 0.05 gives 2, and a 100 eV line is evaluated from 50 to 200 eV.
float window_factor_explicit(double f) { return f > 0.1 ? 30.0F : (f > 0.01 ? 2.0F : 1.1F); }
float window_factor_implicit(double f) { return f > 0.1 ? 1.2F : 1.1F; }

void compute_explicit_lines(double n, double te, const double* p, const double* f)
{
    module_atrans& tr = atrans_module();
    const module_atomic& a = atomic_module();
    module_opacity_transitions& o = opacity_transitions_module();
    for (std::int32_t t = 1; t <= active_num_trans(); ++t) {
        const double g = tr.gl_over_gu(t), fo = tr.oscstr(t), e_line = tr.etrans(t);
        // The negated comparisons also reject NaN. A skipped transition keeps the zeros of the
        // reset.
        if (!(fo > 0.0) || !is_line(tr.ittype(t)) || !(g > 0.0)) continue;
        const std::int32_t il = tr.llower(t), iu = tr.lupper(t);
        const double fk = f[a.kgas(iu) - 1];
        // Absorption net of stimulated emission, held at 0 when the populations are inverted.
        // Example: lower 0.6, upper 0.2 and g 0.5 give 0.6 - 0.1 = 0.5.
        double absorbers = std::max(p[il - 1] - g * p[iu - 1], 0.0);
        double emitters = e_line * e_line * e_line * fo * g * p[iu - 1];
        // A line whose upper level is practically dissolved neither absorbs nor emits.
        if (a.ocprob(iu) < dissolved_level) absorbers = emitters = 0.0;
        const double shape = line_planck_shape(e_line, te);
        // With Boltzmann populations and x below 20, dividing by the shape makes conems / conabs
        // equal the Planck constant, apart from rounding, whatever the line's strength or profile.
        if (p[iu - 1] > 1.0e-99 && shape > 0.0)
            o.conems(t) = n * line_emission * emitters * fk * tr.proflc(t) / shape;
        o.conabs(t) = n * line_absorption * fo * tr.proflc(t) * fk * absorbers;
        const float w = window_factor_explicit(fo);
        tr.hvmin_for_opacbb(t) = static_cast<float>(e_line / w);
        tr.hvmax_for_opacbb(t) = static_cast<float>(e_line * w);
    }
}

// Checks the group at entry k; false after raising the failure.
bool implicit_group_fits(std::int32_t k, std::int32_t groups)
{
    const module_atrans& tr = atrans_module();
    const std::int32_t size = tr.num_same_l_u_impl(k);
    // A size of 0 would leave the caller's loop standing at the same k for good, so it is caught
    // before the loop advances.
    if (groups > max_implicit_groups || size == 0) {
        raise_engine_error(engine_error_code_phase, "infinit loop in implicit transitions");
        return false;
    }
    // The group must end inside the list: with 10 entries and k = 8, the size may be at most 3.
    if (size < 0 || size > tr.num_trans_impl - k + 1) {
        raise_bad_value("sfcons", "num_same_l_u_impl");
        return false;
    }
    const std::int32_t m = tr.index_min_de_impl(k);
    if (m < k || m > k + size - 1) {
        raise_bad_value("sfcons", "index_min_de_impl");
        return false;
    }
    return true;
}

// Model levels of an implicit line's lower and upper sublevels; false after
// raising the failure.
bool implicit_levels(std::int32_t j, std::int32_t& il, std::int32_t& iu)
{
    const module_atrans& tr = atrans_module();
    const auto& map = atomic_module().map_level_to_group;
    const std::int32_t lower = tr.llower_impl(j), upper = tr.lupper_impl(j);
    if (lower < 1 || upper < 1 || lower > map.extent(1) || upper > map.extent(1)) {
        raise_bad_value("sfcons", "llower_impl");
        return false;
    }
    il = map(lower);
    iu = map(upper);
    if (!level_fits(il) || !level_fits(iu)) {
        raise_bad_value("sfcons", "map_level_to_group");
        return false;
    }
    return true;
}

// The same ratio as r in compute_implicit_group, in the single precision set_compute_bb_flag
// takes. A change to one belongs in the other, or lines would be selected by a different ratio
// than they are computed with.
float implicit_weight_ratio(std::int32_t j, std::int32_t il, std::int32_t iu)
{
    const module_atrans& tr = atrans_module();
    const module_atomic& a = atomic_module();
    return static_cast<float>((tr.glower_impl(j) * a.ocprob(il)) / (tr.gupper_impl(j) * a.ocprob(iu)));
}

// Spreads the upper level's population over the group's lines by Boltzmann factors relative to
// entry m, then forms each line's constants as for explicit lines. A failing level lookup ends the
// group early with the error flag set, which is how the caller learns of it.
void compute_implicit_group(std::int32_t k, double n, double te, const double* p, const double* f)
{
    module_atrans& tr = atrans_module();
    const module_atomic& a = atomic_module();
    module_opacity_transitions& o = opacity_transitions_module();
    const std::int32_t last = k + tr.num_same_l_u_impl(k) - 1;
    const std::int32_t m = tr.index_min_de_impl(k);
    const auto boltzmann = [&](std::int32_t j) {
        return (tr.gupper_impl(j) / tr.gupper_impl(m)) * guarded_exp(-(tr.etrans_impl(j) - tr.etrans_impl(m)) / te);
    };
    // Starts at 1 for the reference entry m, which the loop skips. Example: two lines of equal
    // upper weight, 10 eV apart at te = 10, give 1 + 0.368 = 1.368 and shares of 0.731 and 0.269.
    double partition = 1.0, upper_weight = 0.0;
    for (std::int32_t j = k; j <= last; ++j) {
        if (j != m) partition += boltzmann(j);
        upper_weight += tr.gupper_impl(j);
    }
    for (std::int32_t j = k; j <= last; ++j) {
        std::int32_t il = 0, iu = 0;
        if (!implicit_levels(j, il, iu)) return;
        const double n_lower = (tr.glower_impl(j) / a.statwt(il)) * p[il - 1];
        // The group receives the part of the level its summed weights cover, capped at 1 so that
        // the shares cannot add up to more than the level's population. Example: weights summing
        // to 4 in a level of weight 8 take half of it.
        const double n_upper = p[iu - 1] * std::min(upper_weight / a.statwt(iu), 1.0) * boltzmann(j) / partition;
        const double r = (tr.glower_impl(j) * a.ocprob(il)) / (tr.gupper_impl(j) * a.ocprob(iu));
        if (!(r > 0.0)) continue;
        const float e_single = tr.etrans_impl(j);
        const double e3 = e_single * e_single * e_single;
        double emitters = e3 * tr.oscstr_impl(j) * r * n_upper;
        double absorbers = std::max(n_lower - r * n_upper, 0.0);
        if (a.ocprob(iu) < dissolved_level) absorbers = emitters = 0.0;
        const double fk = f[a.kgas(iu) - 1];
        const double shape = line_planck_shape(tr.etrans_impl(j), te);
        if (n_upper > 1.0e-99 && shape > 0.0)
            o.conems_impl(j) = n * line_emission * emitters * fk * tr.proflc_impl(j) / shape;
        o.conabs_impl(j) = n * line_absorption * tr.oscstr_impl(j) * tr.proflc_impl(j) * fk * absorbers;
        // The shift moves just the window; the energy cube and the Planck shape use the unshifted
        // energy.
        const double centre = static_cast<double>(tr.etrans_impl(j)) + tr.utashft_impl(j);
        const float w = window_factor_implicit(tr.oscstr_impl(j));
        tr.hvmin_for_opacbb_impl(j) = static_cast<float>(centre / w);
        tr.hvmax_for_opacbb_impl(j) = static_cast<float>(centre * w);
    }
}

bool compute_implicit_lines(double n, double te, const double* p, const double* f)
{
    const module_atrans& tr = atrans_module();
    std::int32_t groups = 0;
    // Steps from group to group, not line to line. The size used for the step has passed
    // implicit_group_fits by then, since the check runs first in the body.
    for (std::int32_t k = 1; k <= tr.num_trans_impl; k += tr.num_same_l_u_impl(k)) {
        if (!implicit_group_fits(k, ++groups)) return false;
        // The flag of the group's first entry decides for the whole group; a group passed over
        // keeps zero constants.
        if (tr.use_exit_chan(k) != 1) continue;
        compute_implicit_group(k, n, te, p, f);
        if (engine_error_state.error_flag) return false;
    }
    return true;
}

void select_explicit_lines(const double* p)
{
    module_atrans& tr = atrans_module();
    std::int32_t& count = opacity_sum_zone_state().num_trans_bb_use;
    count = 0;
    const std::int32_t n = active_num_trans();
    // The count is already 0, and returning here avoids taking the address of element 1 of arrays
    // that may be empty.
    if (n < 1) return;
    selection_work& w = work();
    w.resize(static_cast<std::size_t>(n));
    for (std::int32_t t = 1; t <= n; ++t) {
        const auto i = static_cast<std::size_t>(t - 1);
        w.oscillator_strength[i] = static_cast<float>(tr.oscstr(t));
        w.energy[i] = static_cast<float>(tr.etrans(t));
        w.weight_ratio[i] = static_cast<float>(tr.gl_over_gu(t));
        w.upper[i] = tr.lupper(t);
        w.lower[i] = tr.llower(t);
        // Lines flagged in implicit_trans are no candidates here, though compute_explicit_lines
        // has still given them constants.
        w.candidate[i] =
            tr.implicit_trans(t) == 0 && tr.oscstr(t) > selectable_oscillator_strength && is_line(tr.ittype(t));
    }
    set_compute_bb_flag(n, w.oscillator_strength.data(), w.energy.data(), w.weight_ratio.data(), w.upper.data(),
                        w.lower.data(), w.candidate.data(), p, count, &opacity_transitions_module().compute_bb_opac(1),
                        &tr.trans_indx_bb_use(1));
}

void select_implicit_lines(const double* p)
{
    module_atrans& tr = atrans_module();
    std::int32_t& count = opacity_sum_zone_state().num_trans_impl_use;
    count = 0;
    const std::int32_t n = tr.num_trans_impl;
    if (n < 1) return;
    selection_work& w = work();
    w.resize(static_cast<std::size_t>(n));
    for (std::int32_t j = 1; j <= n; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        // Leaves candidate 0 from the resize, with levels 0 as well, so the entry stays in place
        // and the index j still matches the module arrays.
        if (!(tr.oscstr_impl(j) > selectable_oscillator_strength) || tr.use_exit_chan(j) != 1) continue;
        std::int32_t il = 0, iu = 0;
        if (!implicit_levels(j, il, iu)) return;
        w.upper[i] = iu;
        w.lower[i] = il;
        w.weight_ratio[i] = implicit_weight_ratio(j, il, iu);
        w.candidate[i] = 1;
    }
    set_compute_bb_flag(n, &tr.oscstr_impl(1), &tr.etrans_impl(1), w.weight_ratio.data(), w.upper.data(),
                        w.lower.data(), w.candidate.data(), p, count,
                        &opacity_transitions_module().compute_bb_opac_impl(1), &tr.trans_indx_impl_use(1));
}

}  // namespace

free_free_zone_constants& free_free_constants()
{
    // Each thread sees the values of its own last sfcons call, so the constants must be read on
    // the thread that computed them.
    thread_local free_free_zone_constants c;
    return c;
}

void sfcons(const double& te, const double& n, const double& ne, const double* populations,
            const double* fractions)
{
    start_stop_timer(timer_slot_sfcons, 0);
    // When this check fails, the constants, flags and counts stay as they were before the call, so
    // callers must look at the error state before using them.
    if (levels_and_gases_fit()) {
        compute_free_free(te, n, ne, populations, fractions);
        reset_zone_constants();
        compute_edges(n, ne, te, populations, fractions);
        compute_explicit_lines(n, te, populations, fractions);
        if (compute_implicit_lines(n, te, populations, fractions)) {
            select_explicit_lines(populations);
            // The selections return nothing, so the error flag is what tells whether the first one
            // succeeded.
            if (!engine_error_state.error_flag) select_implicit_lines(populations);
        }
    }
    // Reached on each path, failures included, because the passes report errors by flag and return
    // value and sfcons has no early return.
    start_stop_timer(timer_slot_sfcons, 1);
}

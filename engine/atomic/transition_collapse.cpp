/*
 * Reduces the transitions between levels to transitions between groups of levels, with averaged
 * strengths, rates, widths and cross sections. Both entry points run the same numbering:
 * count_group_transitions for the total alone, collapse_transitions with recording into the
 * model's arrays. Each run clears and refills the shared transition index, which is how the
 * numbering recognises a pair of groups it has met. The numbered transitions are then filled from
 * their member level transitions, corrected for pairs that the grouping turned round, and followed
 * by the shell transitions and exit channels. The order matters, since the correction rewrites
 * what the fill has stored.
 */
#include "engine/atomic/transition_collapse.h"

#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/transition_index.h"
#include "engine/atomic/xsec_collapse.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_photoiz_xsec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t collapse_transitions_timer = 19;
constexpr std::int32_t shell_type = 10;  // bound-free by lower level and shell
constexpr std::int32_t last_bound_bound_type = 5;
constexpr double emission_factor = 4.337e7;    // s^-1 eV^-2: A = 4.337e7 E^2 (g_l/g_u) f
constexpr double two_photon_factor = 3.213e8;  // s^-1, two-photon decay rate factor
constexpr double hartree = 27.211608;          // eV
constexpr double rydberg = 13.605804;          // eV
constexpr double four_pi = 12.5663706144;
constexpr double sqrt_two = 1.414213562;
constexpr double rate_floor = 1.0e-100;  // floor of a rate table before its logarithm
constexpr double smallest_exit_channel_f = 1.0e-11;
// Fixed sizes of the arrays in member_sums. Grid points beyond the tenth temperature or the fourth
// density are neither summed nor copied to the group tables.
constexpr int max_temperatures = 10;
constexpr int max_densities = 4;

// The work lists of the numbering: the (lower group, shell) pairs of the
// type-10 group transitions, and the type-10 level transitions by group.
struct numbering_lists {
    // Entry r of this list and the next holds the lower group and the shell of the r-th type-10
    // group transition.
    engine_array<std::int32_t, 1> level_index_added{"level_index_added"};
    engine_array<std::int32_t, 1> ishel_index_added{"ishel_index_added"};
    // Position n holds the level transition that was the n-th of type 10.
    engine_array<std::int32_t, 1> itran_index_added{"itran_index_added"};
    // First and last position in itran_index_added for each group, 0 for a group without type-10
    // transitions. The span can also contain entries of other groups, so a reader has to filter.
    engine_array<std::int32_t, 1> itrans10_min_index{"itrans10_min_index"};
    engine_array<std::int32_t, 1> itrans10_max_index{"itrans10_max_index"};
};

void raise_index_error(std::string_view routine, std::string_view what)
{
    raise_engine_error(engine_error_code_exception, std::string("Exception thrown in -") + std::string(routine) +
                                                        "-:  " + std::string(what));
}

// The group of level l in the active model, 0 (with engine error 9999)
// for a level outside the levels or a level in no group.
std::int32_t group_of_level(std::int32_t l, std::string_view routine)
{
    const module_atomic& a = atomic_module();
    if (l < 1 || l > a.map_level_to_group.extent(1)) {
        raise_index_error(routine, "level index outside the levels");
        return 0;
    }
    const std::int32_t j = a.map_level_to_group(l);
    if (j < 1 || j > a.num_levels) {
        raise_index_error(routine, "level without a group");
        return 0;
    }
    return j;
}

// Searches backwards from the newest entry and gives up at the first of a lower ion stage, which
// presumes that type-10 transitions arrive in order of rising stage. With recorded stages 3, 4, 4
// and a stage-4 group, entries 3 and 2 are compared and entry 1 ends the search.
bool pair_recorded(const numbering_lists& lists, std::int32_t recorded, std::int32_t group, std::int32_t shell)
{
    const module_atomic& a = atomic_module();
    for (std::int32_t r = recorded; r >= 1; --r) {
        const std::int32_t other = lists.level_index_added(r);
        if (a.ionstg(other) < a.ionstg(group)) return false;
        if (other == group && lists.ishel_index_added(r) == shell) return true;
    }
    return false;
}

// Takes the next group transition number; false (engine error 9999) when
// the model's arrays hold fewer.
bool next_group_transition(std::int32_t& count, bool record)
{
    // The limit applies to the recording pass alone, as the counting pass writes nothing to the
    // transition arrays.
    ++count;
    if (record && count > atomic_module().num_trans) {
        raise_index_error("collapse_transitions", "more group transitions than were counted");
        return false;
    }
    return true;
}

// Numbers the group transitions of the active model. With record, files
// their types, ends and shells and the type-10 lists as well.
std::int32_t number_group_transitions(numbering_lists& lists, bool record, std::string_view routine)
{
    // After an error the count returned is partial; the engine's error flag, not the count, tells
    // of the failure.
    module_atrans& tr = atrans_module();
    module_photoiz_xsec& p = photoiz_xsec_module();
    std::int32_t count = 0, shell_transitions = 0, recorded = 0;
    for (std::int32_t s = 1; s <= tr.num_trans_level; ++s) {
        if (tr.ittype_level(s) == shell_type) {
            ++shell_transitions;
            const std::int32_t lower = group_of_level(tr.llower_level(s), routine);
            if (lower == 0) return count;
            const std::int32_t shell = p.ishell_index_level(s);
            // A pair of group and shell gets a number at its first appearance: (5,2), (5,3), (5,2)
            // give two group transitions. The third still enters the position lists below, so that
            // its cross section is collapsed together with the first.
            if (!pair_recorded(lists, recorded, lower, shell)) {
                ++recorded;
                lists.level_index_added(recorded) = lower;
                lists.ishel_index_added(recorded) = shell;
                if (!next_group_transition(count, record)) return count;
                if (record) {
                    tr.ittype(count) = shell_type;
                    tr.llower(count) = lower;
                    p.ishell_index(count) = shell;
                    // A group's first type-10 transition is necessarily a new pair, so setting the
                    // start of the span in this branch is enough.
                    if (lists.itrans10_min_index(lower) == 0) lists.itrans10_min_index(lower) = shell_transitions;
                }
            }
            if (record) {
                lists.itrans10_max_index(lower) = shell_transitions;
                lists.itran_index_added(shell_transitions) = s;
            }
            continue;
        }
        const std::int32_t gu = group_of_level(tr.lupper_level(s), routine);
        const std::int32_t gl = group_of_level(tr.llower_level(s), routine);
        if (gu == 0 || gl == 0) return count;
        std::int32_t upper = 0, lower = 0;
        // Group numbers decide the direction. A bound-bound transition from a level in group 3
        // down to one in group 7 is numbered as upper 7, lower 3. One inside a single group, or a
        // reversed one of a type above 5, gets no number.
        if (gl < gu) {
            upper = gu;
            lower = gl;
        } else if (gu < gl && tr.ittype_level(s) <= last_bound_bound_type) {
            upper = gl;
            lower = gu;
        } else {
            continue;
        }
        if (get_transition_index(upper, lower) != 0) continue;
        if (!next_group_transition(count, record)) return count;
        // Set in the counting pass too, or a second level pair of the same two groups would be
        // counted again.
        set_transition_index(upper, lower, count);
        if (record) {
            tr.lupper(count) = upper;
            tr.llower(count) = lower;
        }
    }
    return count;
}

bool allocate_list(engine_array<std::int32_t, 1>& list, std::string_view owner, std::int32_t extent)
{
    allocate_i4_1d(list, list.name(), owner, extent, 0);
    return list.allocated();
}

// The levels of group j in their order of joining.
std::vector<std::int32_t> levels_of(std::int32_t j)
{
    const module_atomic& a = atomic_module();
    // Column 1 holds the number of levels and the levels follow from column 2, so three levels
    // stand in columns 2 to 4.
    std::vector<std::int32_t> levels(static_cast<std::size_t>(a.map_group_to_level(j, 1)));
    for (std::size_t m = 0; m < levels.size(); ++m) levels[m] = a.map_group_to_level(j, static_cast<std::int32_t>(m) + 2);
    return levels;
}

// One level transition s with the levels at its upper end u and its lower end l.
struct member_pair {
    std::int32_t s, u, l;
};

// The level transitions from a level of `from` (upper end) to a level of
// `to`, with `from`'s levels outer and `to`'s inner.
std::vector<member_pair> level_pairs(std::int32_t from, std::int32_t to)
{
    std::vector<member_pair> pairs;
    const std::vector<std::int32_t> to_levels = levels_of(to);
    // The loop order decides which pair comes first, and the first pair gives a several-level
    // group transition its type.
    for (std::int32_t u : levels_of(from))
        for (std::int32_t l : to_levels)
            if (const std::int32_t s = get_transition_index_level(u, l); s > 0) pairs.push_back({s, u, l});
    return pairs;
}

// The group tables hold natural logarithms. A zero rate becomes ln(1e-100), about -230.3, instead
// of minus infinity. The floor is applied in double because a float cannot hold 1e-100.
float log_rate(double value) { return static_cast<float>(std::log(std::max(value, rate_floor))); }

// Types 6, 7 and 9 may share a group transition; another type combines just with itself, so 6 with
// 9 passes and 6 with 8 does not.
bool types_compatible(std::int32_t a, std::int32_t b)
{
    const auto mixable = [](std::int32_t type) { return type == 6 || type == 7 || type == 9; };
    return a == b || (mixable(a) && mixable(b));
}

// Tin ions of stages 6 to 39: the transition-array shift is lowered by a
// fixed fraction of the line energy.
double tin_shift_correction(std::int32_t gas, std::int32_t lower, double energy)
{
    const std::int32_t stage = atomic_module().ionstg(lower);
    if (atomic_module().izgas(gas) != 50 || stage < 6 || stage > 39) return 0.0;
    // The fraction is about 0.0305, so a 100 eV line gives 3.05 eV. The constants are rounded to
    // float before they are widened; plain double literals would alter the last digits of the
    // result.
    return std::fabs(energy) * static_cast<double>(0.4F) / static_cast<double>(13.1F);
}

// Needs etrans, oscstr and osc2ph of the group transition to be set. With E = 10 eV, weights 2
// (lower) and 4 (upper) and f = 0.5 the emission is 4.337e7 * 100 * 0.5 * 0.5 = 1.08e9 per second.
void set_radiative_rates(std::int32_t t, std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    module_atdata& d = atdata_module();
    const double e = tr.etrans(t);
    const double z = a.izgas(gas);
    const double weight_ratio = a.statwt(tr.llower(t)) / a.statwt(tr.lupper(t));
    d.spnema(t) = static_cast<float>(emission_factor * e * e * weight_ratio * tr.oscstr(t));
    d.spn2ph(t) = static_cast<float>(two_photon_factor * std::pow(e / z, 4) * std::pow(hartree / z, 6) * weight_ratio *
                                     tr.osc2ph(t));
}

void copy_rate_tables(std::int32_t t, std::int32_t s, std::int32_t gas)
{
    module_atdata& d = atdata_module();
    const std::int32_t temperatures = std::min(d.ndatte(gas), max_temperatures);
    const std::int32_t densities = std::min(d.ndatde(gas), max_densities);
    for (std::int32_t k = 1; k <= temperatures; ++k) {
        d.rdreca(k, t) = log_rate(d.rdreca_level(k, s));
        // In this mode the bound-free table stores radiative recombination alone, so the other
        // three tables are left out.
        if (use_rad_trans_only) continue;
        d.cldexa(k, t) = log_rate(d.cldexa_level(k, s));
        d.clreca(k, t) = log_rate(d.clreca_level(k, s));
        for (std::int32_t j = 1; j <= densities; ++j) d.dielra(k, j, t) = log_rate(d.dielra_level(k, j, s));
    }
}

bool starts_with_im(std::string_view term) { return term.substr(0, 2) == "im"; }

// With one level on each side there is nothing to average: strengths and rate tables are taken
// over from the level transition, while the energy comes from the groups and the emission is
// computed anew from it.
void fill_single_level(std::int32_t t, std::int32_t u, std::int32_t l, std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    module_atdata& d = atdata_module();
    const std::int32_t s = get_transition_index_level(u, l);
    if (s == 0) return;
    tr.ittype(t) = tr.ittype_level(s);
    tr.etrans(t) = a.energy(tr.lupper(t)) - a.energy(tr.llower(t));
    tr.oscstr(t) = tr.oscstr_level(s);
    tr.osc2ph(t) = tr.osc2ph_level(s);
    d.autiza(t) = d.autiza_level(s);
    // Term and configuration widths add in quadrature: 0.003 and 0.004 give 0.005. Twice the
    // rydberg turns that into 0.136 eV, and the last two factors give 2.418.
    const double width = std::sqrt(tr.uta_width_trm_level(s) * tr.uta_width_trm_level(s) +
                                   tr.uta_width_cfg_level(s) * tr.uta_width_cfg_level(s));
    tr.uta_linewidth(t) = static_cast<float>(width * 2.0 * rydberg * four_pi * sqrt_two);
    double shift = tr.uta_shift_level(s) * 2.0 * rydberg - tin_shift_correction(gas, tr.llower(t), tr.etrans(t));
    // A shift above a tenth of the line energy is dropped. The test keeps the sign: at 100 eV a
    // shift of 12 becomes 0 while -12 stays.
    if (shift > static_cast<double>(0.1F) * tr.etrans(t)) shift = 0.0;
    tr.uta_lineshift(t) = shift;
    copy_rate_tables(t, s, gas);
    set_radiative_rates(t, gas);
    copy_single_level_xsec(t, s, gas);
    // One end with an "im" term is enough, but the component option must be on as well.
    const bool implicit = starts_with_im(a.trmsym_level(u)) || starts_with_im(a.trmsym_level(l));
    tr.implicit_trans(t) = implicit && components_module().implicit_trans_option != 0 ? 1 : 0;
}

// Sums of the member pairs of a group transition.
struct member_sums {
    // Strengths, autoionisation and energy moments are weighted by the lower level, the
    // recombination and de-excitation rates by the upper one. Division by the group weights comes
    // later.
    double f = 0, f_two_photon = 0, autoionisation = 0, energy_f = 0, energy2_f = 0;
    std::array<double, max_temperatures> radiative_recombination{}, excitation{}, recombination{};
    std::array<std::array<double, max_densities>, max_temperatures> dielectronic{};
};

member_sums sum_members(std::int32_t t, const std::vector<member_pair>& pairs, std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    const module_atdata& d = atdata_module();
    const std::int32_t temperatures = std::min(d.ndatte(gas), max_temperatures);
    const std::int32_t densities = std::min(d.ndatde(gas), max_densities);
    member_sums sums;
    for (const member_pair& m : pairs) {
        const double w = a.statwt_level(m.l);
        const double v = a.statwt_level(m.u);
        const double de = a.energy_level(m.u) - a.energy_level(m.l);
        const double f = tr.oscstr_level(m.s);
        sums.f += w * f;
        sums.f_two_photon += w * tr.osc2ph_level(m.s);
        sums.autoionisation += w * d.autiza_level(m.s);
        // First and second moment of the pair energy with weight g * f, from which the mean and
        // the spread of the group line follow.
        sums.energy_f += de * w * f;
        sums.energy2_f += de * de * w * f;
        for (std::int32_t k = 1; k <= temperatures; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            sums.radiative_recombination[i] += v * d.rdreca_level(k, m.s);
            if (use_rad_trans_only) continue;
            sums.excitation[i] += v * d.cldexa_level(k, m.s);
            sums.recombination[i] += v * d.clreca_level(k, m.s);
            for (std::int32_t j = 1; j <= densities; ++j)
                sums.dielectronic[i][static_cast<std::size_t>(j - 1)] += v * d.dielra_level(k, j, m.s);
        }
        // A clash of types raises the error, but the summing goes on with the next pair.
        if (!types_compatible(tr.ittype_level(m.s), tr.ittype(t)))
            raise_engine_error(engine_error_code_phase, "incompatible ittype for grouping");
    }
    return sums;
}

// Divides by the weight of the whole upper group, so levels without a transition to the lower
// group pull the mean down. Weights 2 and 4 with a rate of 3e-10 for the first and none for the
// second give 6e-10 / 6 = 1e-10, stored as -23.03.
void store_member_rate_tables(std::int32_t t, const member_sums& sums, std::int32_t gas, double g_upper)
{
    module_atdata& d = atdata_module();
    const std::int32_t temperatures = std::min(d.ndatte(gas), max_temperatures);
    const std::int32_t densities = std::min(d.ndatde(gas), max_densities);
    for (std::int32_t k = 1; k <= temperatures; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        d.rdreca(k, t) = log_rate(sums.radiative_recombination[i] / g_upper);
        if (use_rad_trans_only) continue;
        d.cldexa(k, t) = log_rate(sums.excitation[i] / g_upper);
        d.clreca(k, t) = log_rate(sums.recombination[i] / g_upper);
        for (std::int32_t j = 1; j <= densities; ++j)
            d.dielra(k, j, t) = log_rate(sums.dielectronic[i][static_cast<std::size_t>(j - 1)] / g_upper);
    }
}

void fill_several_levels(std::int32_t t, std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    module_atdata& d = atdata_module();
    const std::int32_t upper = tr.lupper(t), lower = tr.llower(t);
    const std::vector<member_pair> pairs = level_pairs(upper, lower);
    // Has to be set before the sums, which check each pair's type against it.
    if (!pairs.empty()) tr.ittype(t) = tr.ittype_level(pairs.front().s);
    const member_sums sums = sum_members(t, pairs, gas);
    const double g_lower = a.statwt(lower), g_upper = a.statwt(upper);
    tr.etrans(t) = a.energy(upper) - a.energy(lower);
    // Lower levels of weight 2 and 4 with one pair each, of f 0.3 and 0.6, average to (0.6 + 2.4)
    // / 6 = 0.5.
    tr.oscstr(t) = sums.f / g_lower;
    tr.osc2ph(t) = static_cast<float>(sums.f_two_photon / g_lower);
    d.autiza(t) = static_cast<float>(sums.autoionisation / g_lower);
    double width = 0.0, shift = 0.0;
    // Without any strength there is no weight for a mean, and width and shift stay 0 instead of
    // dividing by zero.
    if (sums.f > 0.0) {
        const double mean = sums.energy_f / sums.f;
        // Equal weights at 10 and 12 eV have mean 11 and mean square 122, giving sqrt(122 - 121) =
        // 1 eV. The fabs keeps rounding from putting a tiny negative number under the root.
        width = std::sqrt(std::fabs(sums.energy2_f / sums.f - mean * mean));
        shift = mean - tr.etrans(t);
    }
    // The level energies are already in eV, so the rydberg factor of the single-level case is
    // absent.
    tr.uta_linewidth(t) = static_cast<float>(width * sqrt_two * four_pi);
    tr.uta_lineshift(t) = shift - tin_shift_correction(gas, lower, tr.etrans(t));
    store_member_rate_tables(t, sums, gas, g_upper);
    set_radiative_rates(t, gas);
    std::vector<xsec_member> members;
    members.reserve(pairs.size());
    for (const member_pair& m : pairs) members.push_back({m.s, a.statwt_level(m.l), a.statwt_level(m.u)});
    collapse_member_xsec(t, gas, members, g_lower, g_upper);
}

void fill_group_transition(std::int32_t t)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    // Cleared here because the several-level fill does not touch the flag.
    tr.implicit_trans(t) = 0;
    const std::int32_t upper = tr.lupper(t), lower = tr.llower(t);
    const std::int32_t gas = a.kgas(upper);
    if (a.map_group_to_level(upper, 1) == 1 && a.map_group_to_level(lower, 1) == 1)
        fill_single_level(t, a.map_group_to_level(upper, 2), a.map_group_to_level(lower, 2), gas);
    else
        fill_several_levels(t, gas);
}

// Removes the emission of the level pairs whose order the grouping
// reversed (upper level in the lower group), and adds their excitation,
// by detailed balance, to the group transition's excitation table.
void correct_reversed_pairs(std::int32_t t)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    module_atdata& d = atdata_module();
    const std::int32_t upper = tr.lupper(t), lower = tr.llower(t);
    const std::int32_t gas = a.kgas(lower);
    const std::int32_t temperatures = std::min(d.ndatte(gas), max_temperatures);
    double f1 = 0.0, f2 = 0.0;
    std::array<double, max_temperatures> excitation{};
    // The groups are passed the other way round, so m.u is a level of the lower group and m.l one
    // of the upper group; gy is thus a weight within the upper group.
    for (const member_pair& m : level_pairs(lower, upper)) {
        const double gy = a.statwt_level(m.l);
        f1 += gy * tr.oscstr_level(m.s);
        f2 += gy * tr.osc2ph_level(m.s);
        if (use_rad_trans_only) continue;
        for (std::int32_t k = 1; k <= temperatures; ++k)
            excitation[static_cast<std::size_t>(k - 1)] += a.statwt_level(m.u) * d.cldexa_level(k, m.s);
    }
    const double g_upper = a.statwt(upper), g_lower = a.statwt(lower);
    f1 /= g_upper;
    f2 /= g_upper;
    const double e = tr.etrans(t);
    const double z = a.izgas(gas);
    const double two_photon_scale = two_photon_factor * std::pow(e / z, 4) * std::pow(hartree / z, 6);
    // f1 is by now a mean over the upper group's weight, so no weight ratio is needed: at e = 10
    // eV and f1 = 0.1 the emission falls by 4.337e8 per second.
    double emission = d.spnema(t) - emission_factor * e * e * f1;
    double two_photon = d.spn2ph(t) - two_photon_scale * f2;
    // Reversed pairs can outweigh the regular ones; the net emission then stops at 0.
    if (emission < 0.0 || e == 0.0) emission = 0.0;
    if (two_photon < 0.0 || e == 0.0) two_photon = 0.0;
    d.spnema(t) = static_cast<float>(emission);
    d.spn2ph(t) = static_cast<float>(two_photon);
    // Inverts set_radiative_rates so that the strength agrees with the corrected emission. A
    // positive emission implies that e is not 0, which keeps the division defined.
    tr.oscstr(t) = d.spnema(t) > 0.0F ? d.spnema(t) / emission_factor / (e * e) / g_lower * g_upper : 0.0;
    tr.osc2ph(t) = d.spn2ph(t) > 0.0F ? static_cast<float>(d.spn2ph(t) / two_photon_scale / g_lower * g_upper) : 0.0F;
    if (use_rad_trans_only) return;
    for (std::int32_t k = 1; k <= temperatures; ++k) {
        // The grid is even in the decimal logarithm: temin = 1 and dlogte = 0.5 give 1, 3.16, 10.
        const double temperature = d.temin(gas) * std::pow(10.0, (k - 1) * d.dlogte(gas));
        const auto i = static_cast<std::size_t>(k - 1);
        const double added = e > 0.0 ? excitation[i] / g_upper * std::exp(-e / temperature) : 0.0;
        // The table has held logarithms since the fill, so the entry is turned back into a rate,
        // raised and stored as a logarithm again. A second run would add the same excitation
        // twice.
        d.cldexa(k, t) = log_rate(std::exp(static_cast<double>(d.cldexa(k, t))) + added);
    }
}

void collapse_shell_transitions(const numbering_lists& lists, std::int32_t count)
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    module_photoiz_xsec& p = photoiz_xsec_module();
    for (std::int32_t t = 1; t <= count; ++t) {
        if (tr.ittype(t) != shell_type) continue;
        const std::int32_t lower = tr.llower(t);
        const std::int32_t shell = p.ishell_index(t);
        p.hvedge(t) = 0.0F;
        std::vector<xsec_member> members;
        // A group without entries has start 0, and the loop does not run.
        for (std::int32_t j = lists.itrans10_min_index(lower); j >= 1 && j <= lists.itrans10_max_index(lower); ++j) {
            const std::int32_t s = lists.itran_index_added(j);
            const std::int32_t l = tr.llower_level(s);
            // The span mixes groups and shells, so both are compared. The upper weight is passed
            // as 0 because a type-10 transition has no upper level.
            if (a.map_level_to_group(l) == lower && p.ishell_index_level(s) == shell)
                members.push_back({s, a.statwt_level(l), 0.0});
        }
        collapse_shell_xsec(t, a.kgas(lower), members, a.statwt(lower));
    }
}

// Marks the entries of the impl lists that count as exit channels: both groups must consist of one
// level, the strength must reach 1e-11 and the lower level must not have the higher number.
void set_exit_channels()
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    if (tr.num_trans_impl <= 0 || !tr.use_exit_chan.allocated()) return;
    for (std::int32_t i = 1; i <= tr.num_trans_impl; ++i) {
        tr.use_exit_chan(i) = 0;
        const std::int32_t lower = group_of_level(tr.llower_impl(i), "collapse_transitions");
        const std::int32_t upper = group_of_level(tr.lupper_impl(i), "collapse_transitions");
        if (lower == 0 || upper == 0) return;
        if (a.map_group_to_level(lower, 1) == 1 && a.map_group_to_level(upper, 1) == 1) {
            tr.use_exit_chan(i) = 1;
        } else if (lower != upper) {
            // The index is filed with the larger group number first, whichever end that is.
            const std::int32_t t = get_transition_index(std::max(lower, upper), std::min(lower, upper));
            if (t > 0) tr.implicit_trans(t) = 0;
        }
        // Comes last because it overrules the 1 set above.
        if (tr.oscstr_impl(i) < smallest_exit_channel_f || tr.llower_impl(i) > tr.lupper_impl(i))
            tr.use_exit_chan(i) = 0;
    }
}

}  // namespace

// Allocates just the two pair lists, since numbering without record leaves the other three alone.
void count_group_transitions()
{
    module_atrans& tr = atrans_module();
    numbering_lists lists;
    if (!allocate_list(lists.level_index_added, "collapse_levels", tr.num_trans_level) ||
        !allocate_list(lists.ishel_index_added, "collapse_levels", tr.num_trans_level))
        return;
    clear_transition_index();
    const std::int32_t count = number_group_transitions(lists, false, "count_group_transitions");
    // num_levels is bound to one of two level counts, and which one it is decides the total that
    // is set.
    if (atomic_module().num_levels.is_associated_with(atomic_module().num_levels_group_spec))
        tr.num_trans_group_spec = count;
    else
        tr.num_trans_group_pop = count;
}

void collapse_transitions()
{
    start_stop_timer(collapse_transitions_timer, 0);
    module_atrans& tr = atrans_module();
    const std::int32_t groups = atomic_module().num_levels;
    numbering_lists lists;
    if (!allocate_list(lists.level_index_added, "collapse_transitions", tr.num_trans_level) ||
        !allocate_list(lists.ishel_index_added, "collapse_transitions", tr.num_trans_level) ||
        !allocate_list(lists.itran_index_added, "collapse_transitions", tr.num_trans_level) ||
        !allocate_list(lists.itrans10_min_index, "collapse_transitions", groups) ||
        !allocate_list(lists.itrans10_max_index, "collapse_transitions", groups))
        return;
    // Numbers left from an earlier run would make pairs look as if they were already numbered.
    clear_transition_index();
    const std::int32_t count = number_group_transitions(lists, true, "collapse_transitions");
    // A numbering error leaves a partial list, so nothing is filled from it.
    if (!engine_error_state.error_flag) {
        for (std::int32_t t = 1; t <= count; ++t)
            if (tr.ittype(t) != shell_type) fill_group_transition(t);
        // Relies on the fill for the type, the energy, the emission and the logarithmic excitation
        // table that the correction reads.
        for (std::int32_t t = 1; t <= count; ++t)
            if (tr.ittype(t) <= last_bound_bound_type) correct_reversed_pairs(t);
        collapse_shell_transitions(lists, count);
        // Follows the fill, which writes the same implicit_trans flags.
        set_exit_channels();
    }
    start_stop_timer(collapse_transitions_timer, 1);
}

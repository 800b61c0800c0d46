/*
 * Sums the levels of one gas and ion stage that share a superconfiguration index into groups,
 * turns the sums into weighted means, and sorts the groups of a stage by energy. form_groups walks
 * gases and stages in order and hands a running group count to group_stage, which opens groups,
 * adds levels and fills the two maps. The functions communicate through the module arrays, so
 * their order matters: averages need complete sums, the sort needs averaged energies, and shell
 * numbers are derived after the sort because reorder_stage does not move them. A failure in
 * grouping skips the later steps.
 */
#include "engine/atomic/level_grouping.h"

#include "engine/atomic/atm_tables.h"
#include "engine/atomic/configuration_strings.h"
#include "engine/runtime/timers.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::int32_t collapse_levels_timer = 18;
constexpr int shells_per_level = 20;
constexpr std::string_view averaged_term = "av        ";
constexpr double averaged_j = -2.0;
constexpr double split_j = -1.0;

void raise_index_error(std::string_view what)
{
    raise_engine_error(engine_error_code_exception,
                       std::string("Exception thrown in -collapse_levels-:  ") + std::string(what));
}

std::string trimmed(std::string_view text)
{
    return std::string(without_trailing_blanks(text));
}

// The members of ion stage k of gas g, from a table of the first member of
// each stage: first .. last, or an empty range (first > last) for a stage
// without members. A stage without members ends nothing: the stage below
// it runs to the next stage that has members.
template <class FirstOfStage>
void stage_range(const FirstOfStage& first_of_stage, std::int32_t g, std::int32_t k, std::int32_t top_stage,
                 std::int32_t last_of_gas, std::int32_t& first, std::int32_t& last)
{
    // With first members 1, 0 and 8 for stages 1 to 3 and 12 as the last member of the gas, stage
    // 1 gives 1 .. 7, stage 2 gives 0 .. -1 and stage 3 gives 8 .. 12.
    first = first_of_stage(g, k);
    last = last_of_gas;
    for (std::int32_t above = k + 1; above <= top_stage; ++above) {
        if (first_of_stage(g, above) > 0) {
            last = first_of_stage(g, above) - 1;
            break;
        }
    }
    // Without this, an empty stage would keep the end found above, and callers would loop from
    // index 0.
    if (first < 1) last = first - 1;
}

// A level joining group j: old model-file formats average the term symbol
// of levels whose terms differ.
void merge_term_symbol(std::int32_t j, std::int32_t l, std::int32_t g)
{
    module_atomic& a = atomic_module();
    if (atm_tables().atm_file_format(g) >= 5) return;
    std::string term(a.trmsym(j));
    // The first two characters decide whether the terms agree. A match keeps them and blanks
    // characters 5 and 6; a mismatch stores the averaged term, and as later levels are compared
    // with that stored text, the group stays averaged.
    if (term.compare(0, 2, a.trmsym_level(l), 0, 2) == 0) {
        term.replace(4, 2, "  ");
        a.trmsym.assign(j, term);
    } else {
        a.trmsym.assign(j, averaged_term);
    }
    a.xjqn(j) = averaged_j;
}

void start_group(std::int32_t j, std::int32_t l)
{
    module_atomic& a = atomic_module();
    // The stored text is blank-padded, hence the trimming before the comparison. "ionized" is not
    // a list of shells, so the group gets a blank configuration for set_shell_numbers to parse
    // instead.
    if (trimmed(a.scconf(l)) == "ionized") {
        a.config.assign(j, " ");
        a.config_etd.assign(j, " ");
    } else {
        a.config.assign(j, a.scconf(l));
        a.config_etd.assign(j, a.scconf_etd(l));
    }
    a.trmsym.assign(j, a.trmsym_level(l));
    a.xjqn(j) = a.xjqn_level(l);
    a.ionstg(j) = a.ionstg_level(l);
}

// Split index 1 keeps the term of the group's first level with its
// characters 3 to 6 blanked (later levels do not replace it) and marks J
// as -1; split index 2 averages term and J.
void apply_split_index(std::int32_t j, std::int32_t l, bool first_level)
{
    module_atomic& a = atomic_module();
    const std::int32_t split = a.scsplt(l);
    if (split == 1) {
        if (first_level) {
            std::string term(a.trmsym_level(l));
            term.replace(2, 4, "    ");
            a.trmsym.assign(j, term);
        }
        a.xjqn(j) = split_j;
    } else if (split == 2) {
        a.trmsym.assign(j, averaged_term);
        a.xjqn(j) = averaged_j;
    }
}

// Adds one level to the group's sums, weighted by its statistical weight. Nothing here clears the
// sums and collapse_levels zeroes just the two maps, so the group arrays must be zero on entry.
// finish_averages later divides by the summed weight.
void accumulate_level(std::int32_t j, std::int32_t l)
{
    module_atomic& a = atomic_module();
    module_atdata& d = atdata_module();
    const double w = a.statwt_level(l);
    a.statwt(j) += w;
    a.energy(j) += w * a.energy_level(l);
    d.autott(j) += static_cast<float>(w * d.autott_level(l));
    d.floyld(j) += static_cast<float>(w * d.floyld_level(l));
    a.strkde(j) += w * a.strkde_level(l);
    a.stkri(j) += w * a.stkri_level(l);
    a.stkrip(j) += w * a.stkrip_level(l);
    a.starkf(j) += w * a.starkf_level(l);
    for (int k = 1; k <= shells_per_level; ++k) {
        a.enbind(j, k) += w * a.enbind_level(l, k);
        a.strkr2(j, k) += w * a.strkr2_level(l, k);
        a.elradm(j, k) += w * a.elradm_level(l, k);
    }
}

// Column 1 of a group's row is its member count and the levels follow from column 2, so a row of
// extent 5 holds at most 4 levels. The check precedes the writes, so a full group leaves both maps
// unchanged.
bool add_to_maps(std::int32_t j, std::int32_t l)
{
    module_atomic& a = atomic_module();
    const std::int32_t members = a.map_group_to_level(j, 1) + 1;
    if (members + 1 > a.map_group_to_level.extent(2)) {
        raise_index_error("more levels in a group than its map holds");
        return false;
    }
    a.map_level_to_group(l) = j;
    a.map_group_to_level(j, 1) = members;
    a.map_group_to_level(j, members + 1) = l;
    return true;
}

// Groups of one ion stage; created counts the groups made so far.
bool group_stage(std::int32_t g, std::int32_t first, std::int32_t last, std::int32_t& created)
{
    module_atomic& a = atomic_module();
    const std::int32_t num_groups = a.num_levels;
    // The lookup lives for one stage, so the same index in another stage or gas opens a new group.
    std::unordered_map<std::int32_t, std::int32_t> group_of_index;
    std::int32_t in_stage = 0;
    for (std::int32_t l = first; l <= last; ++l) {
        if (l > a.num_levels_level) {
            raise_index_error("level index outside the levels");
            return false;
        }
        const std::int32_t s = a.scindx(l);
        auto found = group_of_index.find(s);
        std::int32_t j = 0;
        const bool first_level = found == group_of_index.end();
        if (!first_level) {
            j = found->second;
            merge_term_symbol(j, l, g);
        } else {
            // Groups are numbered in order of first appearance: with 10 groups made so far,
            // indices 7, 7, 3 give groups 11, 11 and 12. The bound is checked before start_group
            // writes to the group's arrays.
            j = created + ++in_stage;
            if (j > num_groups) {
                raise_engine_error(engine_error_code_phase,
                                   "Exception thrown in -collapse_levels-: incompatible level count");
                return false;
            }
            group_of_index.emplace(s, j);
            start_group(j, l);
        }
        // Runs after start_group or merge_term_symbol so that the split index has the last word:
        // split index 1 turns a J of -2 from the merge into -1.
        apply_split_index(j, l, first_level);
        accumulate_level(j, l);
        if (!add_to_maps(j, l)) return false;
    }
    created += in_stage;
    return true;
}

void set_first_groups_of_stages(std::int32_t g)
{
    // Needs groups numbered in stage order, so that a change of ionstg between neighbours marks a
    // stage's first group. lkmin and lkmax must already bound the gas's groups. With stages 1, 1,
    // 3 in groups 4 to 6 it stores 4 for stage 1 and 6 for stage 3 and leaves stage 2 untouched.
    module_atomic& a = atomic_module();
    const std::int32_t first = a.lkmin(g);
    const std::int32_t last = a.lkmax(g);
    if (first < 1 || first > last) return;
    a.igroun(g, a.ionstg(first)) = first;
    for (std::int32_t j = first + 1; j <= last; ++j)
        if (a.ionstg(j) != a.ionstg(j - 1)) a.igroun(g, a.ionstg(j)) = j;
}

bool form_groups()
{
    module_atomic& a = atomic_module();
    // Carried across stages and gases so that group numbers run on without gaps; they have to
    // agree with the lkmin and lkmax ranges of the groups.
    std::int32_t created = 0;
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        if (a.nlevlk_level(g) <= 0) continue;
        // The first and last level give the stage limits, which requires the levels of a gas to be
        // ordered by stage.
        const std::int32_t low = a.ionstg_level(a.lkmin_level(g));
        const std::int32_t top = a.ionstg_level(a.lkmax_level(g));
        for (std::int32_t k = low; k <= top; ++k) {
            std::int32_t first = 0, last = 0;
            stage_range(a.igroun_level, g, k, top, a.lkmax_level(g), first, last);
            if (!group_stage(g, first, last, created)) return false;
        }
        set_first_groups_of_stages(g);
    }
    return true;
}

// Levels of weights 2 and 4 at energies 10 and 13 left the sums 72 and 6, hence a mean energy of
// 12. The weight itself stays a sum, so a second pass would divide the values again.
void finish_averages()
{
    module_atomic& a = atomic_module();
    module_atdata& d = atdata_module();
    for (std::int32_t j = 1; j <= a.num_levels; ++j) {
        const double w = a.statwt(j);
        if (w <= 0.0) continue;  // a group that no level joined
        a.energy(j) /= w;
        d.autott(j) = static_cast<float>(d.autott(j) / w);
        d.floyld(j) = static_cast<float>(d.floyld(j) / w);
        a.strkde(j) /= w;
        a.stkri(j) /= w;
        a.stkrip(j) /= w;
        a.starkf(j) /= w;
        for (int k = 1; k <= shells_per_level; ++k) {
            a.enbind(j, k) /= w;
            a.strkr2(j, k) /= w;
            a.elradm(j, k) /= w;
        }
    }
}

void set_shell_numbers()
{
    module_atomic& a = atomic_module();
    for (std::int32_t j = 1; j <= a.num_levels; ++j) {
        config_shell_list shells{};
        get_config_shell_numbers(a.config(j), shells);
        std::int32_t largest = 0;
        for (int k = 1; k <= max_config_orbitals; ++k) {
            a.shell_number(j, k) = shells[static_cast<std::size_t>(k - 1)];
            largest = std::max(largest, shells[static_cast<std::size_t>(k - 1)]);
        }
        a.max_shell_number(j) = largest;
    }
}

// Moves the values of groups first .. first + order.size() - 1 so that
// position i receives the group at first + order[i].
template <class View>
void permute(const View& view, std::int32_t first, const std::vector<std::int32_t>& order)
{
    using value = std::remove_cvref_t<decltype(view(1))>;
    // The values are copied out first, since writing in place would overwrite groups still to be
    // read. With first 5 and order 2, 0, 1, positions 5, 6, 7 receive groups 7, 5, 6.
    std::vector<value> moved;
    moved.reserve(order.size());
    for (std::int32_t o : order) moved.push_back(view(first + o));
    for (std::size_t i = 0; i < order.size(); ++i) view(first + static_cast<std::int32_t>(i)) = moved[i];
}

template <class View>
void permute_columns(const View& view, std::int32_t first, const std::vector<std::int32_t>& order)
{
    using value = std::remove_cvref_t<decltype(view(1, 1))>;
    std::vector<value> moved(order.size());
    for (std::int32_t c = 1; c <= view.extent(2); ++c) {
        for (std::size_t i = 0; i < order.size(); ++i) moved[i] = view(first + order[i], c);
        for (std::size_t i = 0; i < order.size(); ++i) view(first + static_cast<std::int32_t>(i), c) = moved[i];
    }
}

void permute_texts(const engine_text_view& view, std::int32_t first, const std::vector<std::int32_t>& order)
{
    std::vector<std::string> moved;
    moved.reserve(order.size());
    for (std::int32_t o : order) moved.emplace_back(view(first + o));
    for (std::size_t i = 0; i < order.size(); ++i) view.assign(first + static_cast<std::int32_t>(i), moved[i]);
}

// A per-group array filled before the sort has to be moved here, or its values would end up with
// another group. ionstg can stay, because the range lies within one stage.
void reorder_stage(std::int32_t first, const std::vector<std::int32_t>& order)
{
    module_atomic& a = atomic_module();
    module_atdata& d = atdata_module();
    permute_texts(a.config, first, order);
    permute_texts(a.config_etd, first, order);
    permute_texts(a.trmsym, first, order);
    for (const auto* view : {&a.energy, &a.strkde, &a.stkri, &a.stkrip, &a.starkf, &a.statwt, &a.xjqn})
        permute(*view, first, order);
    permute(d.autott, first, order);
    permute(d.floyld, first, order);
    permute_columns(a.enbind, first, order);
    permute_columns(a.strkr2, first, order);
    permute_columns(a.elradm, first, order);
    permute_columns(a.map_group_to_level, first, order);
    // The reverse map still names the old group numbers, so it is rebuilt from the rows just
    // moved; this must follow their permutation.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int32_t j = first + static_cast<std::int32_t>(i);
        for (std::int32_t m = 1; m <= a.map_group_to_level(j, 1); ++m) a.map_level_to_group(a.map_group_to_level(j, m + 1)) = j;
    }
}

void sort_stage(std::int32_t first, std::int32_t last)
{
    if (last <= first) return;
    const module_atomic& a = atomic_module();
    std::vector<std::int32_t> order(static_cast<std::size_t>(last - first + 1));
    std::iota(order.begin(), order.end(), 0);
    // The order holds offsets from first: energies 5, 2, 5 give 1, 0, 2. An order that comes out
    // ascending is the identity, and the move is skipped.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t x, std::int32_t y) { return a.energy(first + x) < a.energy(first + y); });
    if (std::is_sorted(order.begin(), order.end())) return;
    reorder_stage(first, order);
}

}  // namespace

// Needs averaged energies and a filled igroun. Groups move within their stage, so igroun, lkmin
// and lkmax stay valid, but shell numbers set earlier do not move along and must be derived again.
void resort_collapsed_levels()
{
    const module_atomic& a = atomic_module();
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        const std::int32_t low_group = a.lkmin(g);
        const std::int32_t high_group = a.lkmax(g);
        if (low_group < 1 || low_group > high_group) continue;
        const std::int32_t low = a.ionstg(low_group);
        const std::int32_t top = a.ionstg(high_group);
        for (std::int32_t k = low; k <= top; ++k) {
            std::int32_t first = 0, last = 0;
            stage_range(a.igroun, g, k, top, high_group, first, last);
            sort_stage(first, last);
        }
    }
}

void collapse_levels()
{
    start_stop_timer(collapse_levels_timer, 0);
    module_atomic& a = atomic_module();
    // add_to_maps counts up from the zero in column 1, and a level left at zero belongs to no
    // group.
    a.map_level_to_group.target()->fill(0);
    a.map_group_to_level.target()->fill(0);
    // On failure the partial sums and map entries stay in the module arrays; the timer is stopped
    // either way.
    if (form_groups()) {
        finish_averages();
        resort_collapsed_levels();
        set_shell_numbers();
        count_shell_electrons();
    }
    start_stop_timer(collapse_levels_timer, 1);
}

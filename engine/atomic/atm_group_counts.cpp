/*
 * Derives two kinds of sizes from finished tables: how many distinct groups the selected levels of
 * a gas form, and how far up the transitions of each level or group can reach. collapse_levels_atm
 * works on the ATM tables and stores the group totals in the atomic module. The three setup_ltrans
 * entry points only choose a family of arrays; setup_ltrans then runs find_last_upper_index into a
 * work array and passes that to InitTransitionTrackers. Level selection and group indices must be
 * in place before the first, and the stage, gas and first-entry arrays before the others.
 */
#include "engine/atomic/atm_group_counts.h"

#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_atomic.h"

#include <algorithm>
#include <new>
#include <span>
#include <unordered_map>

namespace {

// Caps the stage subscript that find_last_upper_index uses in igroun, even where a gas's top stage
// number is larger.
constexpr std::int32_t max_ion_stages = 103;

template <class T>
void copy_storage(const T* from, T* to, std::int64_t count)
{
    if (count > 0) std::copy(from, from + count, to);
}

// Overload resolution prefers this form for text tables, whose copy_from moves the rows touched so
// far and not the whole capacity.
template <int N>
void copy_table(const atm_text_table<N>& from, atm_text_table<N>& to)
{
    to.copy_from(from);
}

// The element count comes from the source alone, so the destination must be allocated with at
// least as many elements.
template <class Array>
void copy_table(const Array& from, Array& to)
{
    copy_storage(from.data(), to.data(), from.size());
}

// With pop_model_kind 0 the population model is the spectral one.
void copy_spectral_groups_to_population(atm_file_tables& t)
{
    copy_table(t.atm_file_num_levels_group_spec, t.atm_file_num_levels_group_pop);
    copy_table(t.atm_file_config_group_spec, t.atm_file_config_group_pop);
    copy_table(t.atm_file_config_etds, t.atm_file_config_etdp);
    copy_table(t.atm_file_sc_index_spec, t.atm_file_sc_index_pop);
    copy_table(t.atm_file_split_index_spec, t.atm_file_split_index_pop);
}

// Counts the selected levels of every gas by group, groups numbered in the
// order their index first appears. `position` maps a group index to its
// place in that order; it is reused from gas to gas.
void count_groups(const atm_level_ints& group_index, atm_level_ints& levels_in_group,
                  engine_array<std::int32_t, 1>& group_count,
                  std::unordered_map<std::int32_t, std::int32_t>& position)
{
    const atm_file_tables& t = atm_tables();
    const auto& atomic = atomic_module();
    for (std::int32_t g = 1; g <= atomic.num_atomic_species; ++g) {
        position.clear();
        for (std::int32_t l = 1; l <= t.atm_file_num_levels_level(g); ++l) {
            if (atomic.level_selection_level(l, g) <= 0) continue;
            // The size is read before the insertion, so a new index gets the next free place,
            // while a known one keeps its old place. Selected levels with group indices 7, 3, 7
            // get places 1, 2, 1, which gives levels_in_group 2 and 1 and a group_count of 2.
            const auto [found, added] =
                position.try_emplace(group_index(l, g), static_cast<std::int32_t>(position.size()) + 1);
            // Nothing here clears the counts, so the table must hold zeros on entry; counting
            // twice into the same table would add up.
            ++levels_in_group(found->second, g);
        }
        group_count(g) = static_cast<std::int32_t>(position.size());
    }
}

// Shared body of the three entry points; owner is the name under which a failed work allocation is
// reported, in which case the tracker table is not initialised.
void setup_ltrans(int table, std::int32_t count, const engine_array<std::int32_t, 1>& kgas,
                  const engine_array<std::int32_t, 1>& ionstg, const engine_array<std::int32_t, 2>& igroun,
                  const engine_array<std::int32_t, 1>& lkmax, std::string_view owner)
{
    engine_array<std::int32_t, 1> lastUpper;
    if (!lastUpper.allocate("lastUpper", count)) {
        report_alloc_error(owner, "lastUpper", count, 0, 0, 0, 0);
        return;
    }
    const auto& atomic = atomic_module();
    find_last_upper_index(count, atomic.num_atomic_species, kgas, ionstg, igroun, lkmax, lastUpper);
    // The span counts from 0 while the array counts from 1, so span element 0 belongs to entry 1.
    // It views lastUpper, whose storage ends with this function.
    InitTransitionTrackers(table, count,
                           std::span<const int>(lastUpper.data(), static_cast<std::size_t>(lastUpper.size())));
}

}  // namespace

void collapse_levels_atm()
{
    atm_file_tables& t = atm_tables();
    auto& atomic = atomic_module();
    std::unordered_map<std::int32_t, std::int32_t> position;
    try {
        // Buckets for as many groups as a gas can have levels, so that filling the map needs no
        // rehash. On failure the call ends before any table is changed.
        position.reserve(static_cast<std::size_t>(atm_level_capacity));
    } catch (const std::bad_alloc&) {
        report_alloc_error("collapse_levels_atm", "atm_file_sc_index_tmp", atm_level_capacity,
                           atomic.num_atomic_species, 0, 0, 0);
        return;
    }
    // Must come before the counting, since the first count_groups call reads the population
    // indices this copy fills.
    if (pop_model_kind == 0) copy_spectral_groups_to_population(t);
    count_groups(t.atm_file_sc_index_pop, t.atm_num_levels_in_a_group_pop, atomic.nlevlk_group_pop, position);
    count_groups(t.atm_file_sc_index_spec, t.atm_num_levels_in_a_group_spec, atomic.nlevlk_group_spec,
                 position);
}

void find_last_upper_index(const int& n, const int& /*ngas*/, const engine_array<std::int32_t, 1>& kgas,
                           const engine_array<std::int32_t, 1>& ionstg,
                           const engine_array<std::int32_t, 2>& igroun,
                           const engine_array<std::int32_t, 1>& lkmax,
                           engine_array<std::int32_t, 1>& lastUpper)
{
    // Example: stages 1, 2 and 4 of a gas start at entries 1, 5 and 9, and its last entry is 12.
    // Entry 3 gets 4; entry 6 finds no start for stage 3, goes on to stage 4 and gets 8; entry 10
    // is in the top stage, so the loop does not run and it keeps 12.
    for (int i = 1; i <= n; ++i) {
        const std::int32_t g = kgas(i);
        const std::int32_t top_stage = ionstg(lkmax(g));
        // Default that stands when no higher stage with entries is found.
        lastUpper(i) = lkmax(g);
        for (std::int32_t k = ionstg(i) + 1; k <= std::min(top_stage, max_ion_stages); ++k) {
            if (igroun(g, k) > 0) {
                lastUpper(i) = igroun(g, k) - 1;
                break;
            }
        }
    }
}

void setup_ltrans_level()
{
    auto& a = atomic_module();
    setup_ltrans(TRANSITION_TABLE_LEVELS, a.num_levels_level, a.kgas_level, a.ionstg_level, a.igroun_level,
                 a.lkmax_level, "setup_ltrans_level");
}

void setup_ltrans_pop()
{
    auto& a = atomic_module();
    setup_ltrans(TRANSITION_TABLE_POP, a.num_levels_group_pop, a.kgas_group_pop, a.ionstg_group_pop,
                 a.igroun_group_pop, a.lkmax_group_pop, "setup_ltrans_pop");
}

void setup_ltrans_spec()
{
    auto& a = atomic_module();
    setup_ltrans(TRANSITION_TABLE_SPEC, a.num_levels_group_spec, a.kgas_group_spec, a.ionstg_group_spec,
                 a.igroun_group_spec, a.lkmax_group_spec, "setup_ltrans_spec");
}

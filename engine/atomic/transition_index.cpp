/*
 * Translates the two ends of a transition into calls on the tracker tables. Each routine looks up
 * the gas and ion stage of both ends in the atomic module, then passes il as the owning tracker,
 * iu as the upper index and the stage difference as the bound-free flag. No state is kept here:
 * the group table is chosen afresh on each call, so set, get and clear follow a switch of the
 * active model.
 */
#include "engine/atomic/transition_index.h"

#include "engine/atomic/transition_tracker.h"
#include "engine/runtime/pass_error_to_engine.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

namespace {

// The ends of a transition as the tables need them: the tracker of the
// lower end, and the ion-stage difference that tells bound-bound (0) from
// bound-free.
struct TransitionEnds {
    bool valid = false;
    int stage_difference = 0;
    bool same_gas = false;
};

template <class Array>
bool holds(const Array& array, int index)
{
    return array.allocated() && index >= 1 && index <= array.extent(1);
}

template <class Array>
TransitionEnds ends_of(const Array& kgas, const Array& ionstg, int iu, int il)
{
    // Allocation is tested before the extent, and a failure raises the error here, so callers only
    // need to stop when valid is false.
    if (!holds(kgas, iu) || !holds(kgas, il) || !holds(ionstg, iu) || !holds(ionstg, il)) {
        PassErrorToEngine(engine_error_code_exception, Array1DIndexError().what());
        return {};
    }
    // The tracker tests the difference only against zero, so stages 3 and 2 (difference 1) file as
    // bound-free and its sign does not matter.
    return {true, ionstg(iu) - ionstg(il), kgas(iu) == kgas(il)};
}

int active_group_table()
{
    const auto& atomic = atomic_module();
    return atomic.ionstg.is_associated_with(atomic.ionstg_group_spec) ? TRANSITION_TABLE_SPEC
                                                                       : TRANSITION_TABLE_POP;
}

TransitionEnds active_group_ends(int iu, int il)
{
    const auto& atomic = atomic_module();
    return ends_of(atomic.kgas, atomic.ionstg, iu, il);
}

TransitionEnds level_ends(int iu, int il)
{
    const auto& atomic = atomic_module();
    return ends_of(atomic.kgas_level, atomic.ionstg_level, iu, il);
}

}  // namespace

void set_transition_index(const int& iu, const int& il, const int& itrans)
{
    const TransitionEnds ends = active_group_ends(iu, il);
    if (ends.valid) AddTransitionToTracker(active_group_table(), il, iu, itrans, ends.stage_difference);
}

int get_transition_index(const int& iu, const int& il)
{
    const TransitionEnds ends = active_group_ends(iu, il);
    // Ends in two gases can have equal ion stages. Without this test such a pair would count as
    // bound-bound, and an upper index past the tracker's stage would raise 9999.
    if (!ends.valid || !ends.same_gas) return 0;
    int result = 0;
    GetTransitionFromTracker(active_group_table(), il, iu, ends.stage_difference, result);
    // The flag may stem from an earlier, unrelated error; even then a number found in the table is
    // withheld.
    return engine_error_state.error_flag ? 0 : result;
}

void clear_transition_index() { ClearTransitionTrackers(active_group_table()); }

void set_transition_index_level(const int& iu, const int& il, const int& itrans)
{
    const TransitionEnds ends = level_ends(iu, il);
    if (ends.valid) AddTransitionToTracker(TRANSITION_TABLE_LEVELS, il, iu, itrans, ends.stage_difference);
}

int get_transition_index_level(const int& iu, const int& il)
{
    const TransitionEnds ends = level_ends(iu, il);
    if (!ends.valid || !ends.same_gas) return 0;
    int result = 0;
    GetTransitionFromTracker(TRANSITION_TABLE_LEVELS, il, iu, ends.stage_difference, result);
    return result;
}

void clear_transition_index_level() { ClearTransitionTrackers(TRANSITION_TABLE_LEVELS); }

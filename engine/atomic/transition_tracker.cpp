/*
 * Keeps three tables of trackers, each with two pair maps shared by all its trackers. The entry
 * points pick a table, hand the call to the tracker of the lower end, and turn its exceptions into
 * engine errors. A tracker checks the range or capacity and then files or finds the pair in the
 * maps under its own level. A table must be initialised before pairs are added, since an empty one
 * rejects every level.
 */
#include "engine/atomic/transition_tracker.h"

#include "engine/runtime/pass_error_to_engine.h"
#include "engine/state/engine_allocation.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

constexpr int index_error_code = 9999;

constexpr std::string_view bf_full_message =
    "FATAL ERROR OCCURRED IN TransitionTracker::AddTransitionForLevel:  "
    "m_bfTransitionCount >= MAX_NUM_BF_TRANSITIONS_PER_LEVEL.";

// The three tables live for the whole process; a table is rebuilt by each
// initialisation. The pairs of all trackers of a table share its two maps,
// keyed by the tracker's level and the upper index.
struct TransitionTable {
    Array1D<TransitionTracker> trackers;
    TransitionPairMap bound_bound;
    TransitionPairMap bound_free;
};

TransitionTable tracker_tables[3];

// Changes with every initialisation, clearing or addition in any table.
std::uint64_t tracker_generation = 0;

// Raises the error itself and returns null, so callers only have to leave.
TransitionTable* select_table(int table)
{
    if (table < TRANSITION_TABLE_LEVELS || table > TRANSITION_TABLE_SPEC) {
        PassErrorToEngine(index_error_code,
                          "Exception thrown in SelectTransitionTrackerTable:  Bad table number.");
        return nullptr;
    }
    return &tracker_tables[table];
}

void report_index_error(const Array1DIndexError& error)
{
    PassErrorToEngine(index_error_code, error.what());
}

}  // namespace

void TransitionTracker::Init(int level, int lastUpper)
{
    m_level = level;
    m_bfTransitionCount = 0;
    // Counts the entries after this one up to lastUpper: level 4 with lastUpper 9 gives 5 slots, 0
    // to 4, and the last entry of a stage gives 0. The 64-bit difference cannot overflow, and the
    // floor at 0 covers a lastUpper below the level.
    m_bbSlotCount = static_cast<int>(std::max<std::int64_t>(0, std::int64_t{lastUpper} - level));
}

// The range from Init stays valid. The pairs are in the shared maps, which ClearTransitionTrackers
// empties along with this count.
void TransitionTracker::Clear() { m_bfTransitionCount = 0; }

// Only the far end is checked here. A negative slot, meaning upper is not above the level, goes
// back to the caller: an add throws on it, a lookup answers 0.
std::int64_t TransitionTracker::checkedBoundBoundSlot(int upper) const
{
    const std::int64_t slot = boundBoundSlot(upper);
    if (slot >= m_bbSlotCount) throw Array1DIndexError();
    return slot;
}

int TransitionTracker::AddTransitionForLevel(int upper, int transition, int boundFree,
                                             TransitionPairMap& boundBoundPairs,
                                             TransitionPairMap& boundFreePairs)
{
    if (boundFree == 0) {
        // Checked before the map is touched, so a rejected pair leaves an earlier entry as it was.
        if (checkedBoundBoundSlot(upper) < 0) throw Array1DIndexError();
        boundBoundPairs.Replace(m_level, upper, transition);
        return 0;
    }
    if (m_bfTransitionCount >= MAX_NUM_BF_TRANSITIONS_PER_LEVEL) {
        PassErrorToEngine(index_error_code, bf_full_message);
        return 1;
    }
    // A second pair with the same upper index counts against the capacity,
    // but lookups answer with the first one added.
    boundFreePairs.KeepFirst(m_level, upper, transition);
    // Counted only after filing, so a map that fails to grow leaves the count unchanged.
    ++m_bfTransitionCount;
    return 0;
}

int TransitionTracker::GetTransitionForLevel(int upper, int boundFree,
                                             const TransitionPairMap& boundBoundPairs,
                                             const TransitionPairMap& boundFreePairs) const
{
    // Bound-free upper indices lie in another stage and have no range to check; an unknown one
    // simply yields 0.
    if (boundFree != 0) return boundFreePairs.Find(m_level, upper);
    if (checkedBoundBoundSlot(upper) < 0) return 0;
    return boundBoundPairs.Find(m_level, upper);
}

void InitTransitionTrackers(const int& table, const int& count, std::span<const int> lastUpper)
{
    // Raised before any check, so even a failed call makes results derived earlier count as
    // outdated.
    ++tracker_generation;
    TransitionTable* tracked = select_table(table);
    if (!tracked) return;
    // Pairs are keyed by level number alone, so those left from the previous initialisation would
    // answer for the new trackers.
    tracked->bound_bound.Release();
    tracked->bound_free.Release();
    Array1D<TransitionTracker>* trackers = &tracked->trackers;
    // The sign is tested first because a negative count cast to size_t would become huge. On
    // failure the table is left empty.
    if (count < 0 || lastUpper.size() < static_cast<std::size_t>(count)) {
        trackers->Resize(0);
        PassErrorToEngine(index_error_code,
                          "Exception thrown in InitTransitionTrackers:  Bad number of trackers.");
        return;
    }
    try {
        trackers->Resize(count);
        // With lastUpper 2, 2, 3 the trackers 1, 2 and 3 get 1, 0 and 0 bound-bound slots: entries
        // 1 and 2 share a stage and 3 stands alone.
        for (int p = 0; p < count; ++p) (*trackers)[p].Init(p + 1, lastUpper[p]);
    } catch (const std::bad_alloc&) {
        trackers->Resize(0);
        report_alloc_error("InitTransitionTrackers", "TransitionTracker", count, 0, 0, 0, 0);
    }
}

void ClearTransitionTrackers(const int& table)
{
    ++tracker_generation;
    TransitionTable* tracked = select_table(table);
    if (!tracked) return;
    // Trackers keep their ranges and the maps their storage, so the table can be refilled without
    // another initialisation.
    for (int p = 0; p < tracked->trackers.Count(); ++p) tracked->trackers[p].Clear();
    tracked->bound_bound.Clear();
    tracked->bound_free.Clear();
}

int AddTransitionToTracker(const int& table, const int& level, const int& upper,
                           const int& transition, const int& boundFree)
{
    ++tracker_generation;
    TransitionTable* tracked = select_table(table);
    if (!tracked) return 1;
    try {
        // Level 0 becomes index -1, which Array1D rejects before either map is reached.
        return tracked->trackers[level - 1].AddTransitionForLevel(upper, transition, boundFree,
                                                                  tracked->bound_bound, tracked->bound_free);
    } catch (const Array1DIndexError& error) {
        report_index_error(error);
    } catch (const std::bad_alloc&) {
        // The size reported is the pairs already in both maps plus the one that failed: 40 and 10
        // give 51.
        report_alloc_error("AddTransitionToTracker", "TransitionPairMap",
                           static_cast<int>(tracked->bound_bound.Count() + tracked->bound_free.Count()) + 1,
                           0, 0, 0, 0);
    }
    return 1;
}

void GetTransitionFromTracker(const int& table, const int& level, const int& upper,
                              const int& boundFree, int& result)
{
    // Set first so that a bad table number or a caught exception leaves 0 behind.
    result = 0;
    const TransitionTable* tracked = select_table(table);
    if (!tracked) return;
    try {
        result = tracked->trackers[level - 1].GetTransitionForLevel(upper, boundFree, tracked->bound_bound,
                                                                    tracked->bound_free);
    } catch (const Array1DIndexError& error) {
        report_index_error(error);
    }
}

int TransitionTrackerCount(const int& table)
{
    // Tested here instead of through select_table, which would raise an engine error for a mere
    // query.
    if (table < TRANSITION_TABLE_LEVELS || table > TRANSITION_TABLE_SPEC) return 0;
    return tracker_tables[table].trackers.Count();
}

std::uint64_t TransitionTrackerGeneration() { return tracker_generation; }

#include "engine/atomic/transition_tracker.h"

#include "engine/atomic/pass_error_to_engine.h"
#include "engine/state/engine_allocation.h"

#include <new>

namespace {

constexpr int index_error_code = 9999;

constexpr std::string_view bf_full_message =
    "FATAL ERROR OCCURRED IN TransitionTracker::AddTransitionForLevel:  "
    "m_bfTransitionCount >= MAX_NUM_BF_TRANSITIONS_PER_LEVEL.";

// The three tables live for the whole process; a table is rebuilt by each
// initialisation.
Array1D<TransitionTracker> tracker_tables[3];

Array1D<TransitionTracker>* select_table(int table)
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
    if (lastUpper - level > 0) m_bbTransitions.Resize(lastUpper - level);
    m_bfTransitions.Resize(MAX_NUM_BF_TRANSITIONS_PER_LEVEL);
}

void TransitionTracker::Clear()
{
    m_bfTransitionCount = 0;
    for (int s = 0; s < m_bbTransitions.Count(); ++s) m_bbTransitions[s] = TransitionPair{};
    for (int s = 0; s < m_bfTransitions.Count(); ++s) m_bfTransitions[s] = TransitionPair{};
}

int TransitionTracker::AddTransitionForLevel(int upper, int transition, int boundFree)
{
    if (boundFree == 0) {
        m_bbTransitions[upper - m_level - 1] = TransitionPair{upper, transition};
        return 0;
    }
    if (m_bfTransitionCount >= MAX_NUM_BF_TRANSITIONS_PER_LEVEL) {
        PassErrorToEngine(index_error_code, bf_full_message);
        return 1;
    }
    m_bfTransitions[m_bfTransitionCount] = TransitionPair{upper, transition};
    ++m_bfTransitionCount;
    return 0;
}

int TransitionTracker::GetTransitionForLevel(int upper, int boundFree) const
{
    if (boundFree == 0) {
        const int slot = upper - m_level - 1;
        if (slot < 0) return 0;
        return m_bbTransitions[slot].m_transition;
    }
    for (int s = 0; s < m_bfTransitionCount; ++s) {
        const TransitionPair& pair = m_bfTransitions[s];
        if (pair.m_upper == upper) return pair.m_transition;
    }
    return 0;
}

std::size_t TransitionTracker::SlotBytes(int boundBoundSlots)
{
    const std::size_t slots =
        static_cast<std::size_t>(MAX_NUM_BF_TRANSITIONS_PER_LEVEL) +
        static_cast<std::size_t>(boundBoundSlots > 0 ? boundBoundSlots : 0);
    return slots * sizeof(TransitionPair);
}

void InitTransitionTrackers(const int& table, const int& count, std::span<const int> lastUpper)
{
    Array1D<TransitionTracker>* trackers = select_table(table);
    if (!trackers) return;
    if (count < 0 || lastUpper.size() < static_cast<std::size_t>(count)) {
        trackers->Resize(0);
        PassErrorToEngine(index_error_code,
                          "Exception thrown in InitTransitionTrackers:  Bad number of trackers.");
        return;
    }
    try {
        trackers->Resize(count);
        for (int p = 0; p < count; ++p) (*trackers)[p].Init(p + 1, lastUpper[p]);
    } catch (const std::bad_alloc&) {
        trackers->Resize(0);
        report_alloc_error("InitTransitionTrackers", "TransitionTracker", count, 0, 0, 0, 0);
    }
}

void ClearTransitionTrackers(const int& table)
{
    Array1D<TransitionTracker>* trackers = select_table(table);
    if (!trackers) return;
    for (int p = 0; p < trackers->Count(); ++p) (*trackers)[p].Clear();
}

int AddTransitionToTracker(const int& table, const int& level, const int& upper,
                           const int& transition, const int& boundFree)
{
    Array1D<TransitionTracker>* trackers = select_table(table);
    if (!trackers) return 1;
    try {
        return (*trackers)[level - 1].AddTransitionForLevel(upper, transition, boundFree);
    } catch (const Array1DIndexError& error) {
        report_index_error(error);
        return 1;
    }
}

void GetTransitionFromTracker(const int& table, const int& level, const int& upper,
                              const int& boundFree, int& result)
{
    result = 0;
    Array1D<TransitionTracker>* trackers = select_table(table);
    if (!trackers) return;
    try {
        result = (*trackers)[level - 1].GetTransitionForLevel(upper, boundFree);
    } catch (const Array1DIndexError& error) {
        report_index_error(error);
    }
}

int TransitionTrackerCount(const int& table)
{
    if (table < TRANSITION_TABLE_LEVELS || table > TRANSITION_TABLE_SPEC) return 0;
    return tracker_tables[table].Count();
}

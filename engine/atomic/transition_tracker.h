#pragma once
// Transition index tables: for a pair of levels (table 0), of population
// groups (table 1) or of spectral groups (table 2), the number of the
// transition that joins them, filed under the lower end.
//
// Array1D checks every index and throws Array1DIndexError on a bad one, and
// so does a tracker for a bound-bound upper index outside its ion stage; the
// entry points below catch it and raise engine error 9999 "Index out of
// range in Array1D." instead, so a bad index never ends the process. A
// failed add stores nothing and a failed lookup answers 0.
//
// Indices given to the entry points are engine indices: levels and groups
// count from 1, transition numbers from 1, and 0 means "no transition".

#include "engine/atomic/transition_pair_map.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

class Array1DIndexError : public std::out_of_range {
public:
    Array1DIndexError() : std::out_of_range("Index out of range in Array1D.") {}
};

// Owning, 0-based array whose every access is checked. Resize never keeps
// the old contents, also when the size does not change.
template <typename T>
class Array1D {
public:
    Array1D() = default;
    Array1D(const Array1D&) = delete;
    Array1D& operator=(const Array1D&) = delete;

    int Count() const { return m_count; }

    void Resize(int count)
    {
        m_block.reset();
        m_count = 0;
        if (count > 0) {
            m_block = std::make_unique<T[]>(static_cast<std::size_t>(count));
            m_count = count;
        }
    }

    T& operator[](int index) { return m_block[checked(index)]; }
    const T& operator[](int index) const { return m_block[checked(index)]; }

private:
    std::size_t checked(int index) const
    {
        if (index < 0 || index >= m_count) throw Array1DIndexError();
        return static_cast<std::size_t>(index);
    }

    int m_count = 0;
    std::unique_ptr<T[]> m_block;
};

inline constexpr int MAX_NUM_BF_TRANSITIONS_PER_LEVEL = 1700;

// The transitions whose lower end is one level or group. The tracker keeps
// the range of its bound-bound upper indices (every later entry of its ion
// stage) and the number of bound-free pairs added; the pairs themselves go
// into the maps of the tracker's table, which grow with the pairs filed, so
// a tracker costs the same whatever the size of its stage.
class TransitionTracker {
public:
    void Init(int level, int lastUpper);
    void Clear();
    // 0 when stored, 1 when the bound-free capacity is used up (engine error
    // 9999 raised). Throws Array1DIndexError for a bound-bound upper index
    // outside the tracker's range, std::bad_alloc when a map cannot grow.
    int AddTransitionForLevel(int upper, int transition, int boundFree,
                              TransitionPairMap& boundBoundPairs, TransitionPairMap& boundFreePairs);
    // The transition number, or 0. Throws Array1DIndexError for a
    // bound-bound upper index beyond the last one of the stage.
    int GetTransitionForLevel(int upper, int boundFree, const TransitionPairMap& boundBoundPairs,
                              const TransitionPairMap& boundFreePairs) const;

private:
    // Bound-bound slot of an upper index: 0 for the entry just after the
    // tracker's own, negative for an upper index not above it. Wide enough
    // that no upper index overflows it.
    std::int64_t boundBoundSlot(int upper) const { return std::int64_t{upper} - m_level - 1; }
    // As boundBoundSlot; throws Array1DIndexError beyond the last upper
    // index of the stage.
    std::int64_t checkedBoundBoundSlot(int upper) const;

    int m_level = 0;
    int m_bfTransitionCount = 0;
    int m_bbSlotCount = 0;
};

// Table numbers.
inline constexpr int TRANSITION_TABLE_LEVELS = 0;
inline constexpr int TRANSITION_TABLE_POP = 1;
inline constexpr int TRANSITION_TABLE_SPEC = 2;

// Resizes `table` to `count` trackers and initialises tracker p (engine
// index p + 1) with lastUpper[p]. A negative count, a lastUpper shorter
// than the count or a bad table number raise engine error 9999; a failed
// allocation raises 9000.
void InitTransitionTrackers(const int& table, const int& count,
                            std::span<const int> lastUpper);
void ClearTransitionTrackers(const int& table);
// Status 0 when stored, 1 when nothing was stored (engine error raised).
int AddTransitionToTracker(const int& table, const int& level, const int& upper,
                           const int& transition, const int& boundFree);
// result: the transition number, or 0 when there is none or on error.
void GetTransitionFromTracker(const int& table, const int& level, const int& upper,
                              const int& boundFree, int& result);
// Number of trackers in a table (0 for a bad table number).
int TransitionTrackerCount(const int& table);
// A number that changes whenever any table is initialised, cleared or
// added to: what was derived from the tables under one number still holds.
std::uint64_t TransitionTrackerGeneration();

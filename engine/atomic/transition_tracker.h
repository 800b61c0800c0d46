#pragma once
// Transition index tables: for a pair of levels (table 0), of population
// groups (table 1) or of spectral groups (table 2), the number of the
// transition that joins them, filed under the lower end.
//
// Array1D checks every index and throws Array1DIndexError on a bad one; the
// entry points below catch it and raise engine error 9999 "Index out of
// range in Array1D." instead, so a bad index never ends the process. A
// failed add stores nothing and a failed lookup answers 0.
//
// Indices given to the entry points are engine indices: levels and groups
// count from 1, transition numbers from 1, and 0 means "no transition".

#include <cstddef>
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

struct TransitionPair {
    int m_upper = 0;
    int m_transition = 0;
};

inline constexpr int MAX_NUM_BF_TRANSITIONS_PER_LEVEL = 1700;

// The transitions whose lower end is one level or group. Bound-bound pairs
// have one slot per possible upper index (slot s is upper m_level + 1 + s);
// bound-free pairs are kept in the order they were added, in a fixed number
// of slots, so neither adding nor looking up allocates.
class TransitionTracker {
public:
    void Init(int level, int lastUpper);
    void Clear();
    // 0 when stored, 1 when the bound-free slots are full (engine error 9999
    // raised). Throws Array1DIndexError for a bound-bound upper index
    // outside the tracker's slots.
    int AddTransitionForLevel(int upper, int transition, int boundFree);
    // The transition number, or 0. Throws Array1DIndexError for a
    // bound-bound upper index beyond the last slot.
    int GetTransitionForLevel(int upper, int boundFree) const;

    // Bytes held by the slots of a tracker with the given bound-bound count.
    static std::size_t SlotBytes(int boundBoundSlots);

private:
    int m_level = 0;
    int m_bfTransitionCount = 0;
    Array1D<TransitionPair> m_bbTransitions;
    Array1D<TransitionPair> m_bfTransitions;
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

#include "engine/atomic/transition_pair_map.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t first_capacity = 16;

// At most one slot in two is used, which keeps probe runs short.
bool too_full(std::size_t count, std::size_t capacity) { return 2 * (count + 1) > capacity; }

}  // namespace

std::size_t TransitionPairMap::home(int lower, int upper) const
{
    const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(lower)} << 32) |
                              std::uint64_t{static_cast<std::uint32_t>(upper)};
    // Multiplicative hashing: the high bits of the product mix both ends.
    const std::uint64_t mixed = key * 0x9E3779B97F4A7C15ULL;
    const int shift = 64 - std::countr_zero(m_capacity);
    return static_cast<std::size_t>(mixed >> shift);
}

std::size_t TransitionPairMap::probe(int lower, int upper) const
{
    const std::size_t mask = m_capacity - 1;
    for (std::size_t i = home(lower, upper);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.lower == 0 || (slot.lower == lower && slot.pair.m_upper == upper)) return i;
    }
}

int TransitionPairMap::Find(int lower, int upper) const
{
    if (m_count == 0) return 0;
    return m_slots[probe(lower, upper)].pair.m_transition;
}

void TransitionPairMap::prepare_to_file(int lower)
{
    // A lower end of 0 would read as a free slot and the pair would be lost.
    if (lower < 1) throw std::invalid_argument("TransitionPairMap: lower end below 1");
    if (too_full(m_count, m_capacity)) grow();
}

void TransitionPairMap::Replace(int lower, int upper, int transition)
{
    prepare_to_file(lower);
    Slot& slot = m_slots[probe(lower, upper)];
    if (slot.lower == 0) ++m_count;
    slot = Slot{lower, TransitionPair{upper, transition}};
}

void TransitionPairMap::KeepFirst(int lower, int upper, int transition)
{
    prepare_to_file(lower);
    Slot& slot = m_slots[probe(lower, upper)];
    if (slot.lower != 0) return;
    ++m_count;
    slot = Slot{lower, TransitionPair{upper, transition}};
}

void TransitionPairMap::Clear()
{
    std::fill_n(m_slots.get(), m_capacity, Slot{});
    m_count = 0;
}

void TransitionPairMap::Release()
{
    m_slots.reset();
    m_capacity = 0;
    m_count = 0;
}

void TransitionPairMap::grow()
{
    const std::size_t capacity = std::max(first_capacity, 2 * m_capacity);
    auto slots = std::make_unique<Slot[]>(capacity);
    std::unique_ptr<Slot[]> old = std::exchange(m_slots, std::move(slots));
    const std::size_t old_capacity = std::exchange(m_capacity, capacity);
    for (std::size_t i = 0; i < old_capacity; ++i) {
        const Slot& slot = old[i];
        if (slot.lower != 0) m_slots[probe(slot.lower, slot.pair.m_upper)] = slot;
    }
}

// The table doubles when half full, so right after growing it is just over
// a quarter full.

#pragma once
// Transition numbers filed by the two ends of a transition, in one flat
// open-addressing table per index table. Storage follows the pairs filed,
// not the pairs that could be filed, so a stage with many groups costs no
// more than the transitions it really has.

#include <cstddef>
#include <memory>

// An upper end and the number of the transition that reaches it.
struct TransitionPair {
    int m_upper = 0;
    int m_transition = 0;
};

class TransitionPairMap {
public:
    // The transition filed for (lower, upper), or 0. lower must be >= 1.
    int Find(int lower, int upper) const;
    // Files the pair, replacing a transition filed before for the same ends.
    // Throws std::bad_alloc when the table cannot grow, std::invalid_argument
    // for a lower end below 1.
    void Replace(int lower, int upper, int transition);
    // Files the pair unless the same ends are already filed (the first one
    // filed stays). Throws as Replace.
    void KeepFirst(int lower, int upper, int transition);
    // Forgets every pair; the storage is kept for the next numbering pass.
    void Clear();
    // Forgets every pair and releases the storage.
    void Release();

    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        int lower = 0;  // 0 marks a free slot: lower ends count from 1
        TransitionPair pair;
    };

    std::size_t home(int lower, int upper) const;
    // Position of the slot holding (lower, upper), or of the free slot where
    // it belongs.
    std::size_t probe(int lower, int upper) const;
    // Makes room for one more pair.
    void prepare_to_file(int lower);
    void grow();

    std::unique_ptr<Slot[]> m_slots;
    std::size_t m_capacity = 0;  // 0 or a power of two
    std::size_t m_count = 0;
};

#pragma once
// Private copies of engine arrays for the workers of a parallel loop.
//
// The arrays a loop's workers write (the scratch of the item each one is
// working on) get one copy per worker: add() names them, start(workers)
// copies each array's current contents into slots 1..workers and routes
// every access to the copy of the calling thread's worker slot (set with a
// worker_slot_scope inside the loop); adopt(slot) copies one slot's contents
// back into the arrays' own storage; finish() (or the destructor) routes
// access back to the arrays' own storage and frees the copies. Arrays not
// allocated at start() are left alone; their shapes must not change until
// finish().

#include "engine/state/engine_array.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class worker_array_copies {
public:
    worker_array_copies() = default;
    ~worker_array_copies() { finish(); }
    worker_array_copies(const worker_array_copies&) = delete;
    worker_array_copies& operator=(const worker_array_copies&) = delete;

    template <class T, int Rank>
    void add(engine_array<T, Rank>& array)
    {
        if (holds(&array)) return;
        arrays_.push_back(std::make_unique<typed_copies<T, Rank>>(array));
    }
    // The view's target, when it has one.
    template <class T, int Rank>
    void add(const engine_array_view<T, Rank>& view)
    {
        if (view.associated()) add(*view.target());
    }

    // True when `array` (an engine array) is among those named.
    bool holds(const void* array) const
    {
        return std::any_of(arrays_.begin(), arrays_.end(), [&](const auto& known) { return known->is(array); });
    }

    // False (and nothing routed) when memory for the copies is exhausted.
    [[nodiscard]] bool start(std::int32_t workers);
    void adopt(std::int32_t slot);
    void finish();

private:
    struct array_copies {
        virtual ~array_copies() = default;
        virtual bool is(const void* array) const = 0;
        virtual bool start(std::int32_t workers) = 0;
        virtual void adopt(std::int32_t slot) = 0;
        virtual void finish() = 0;
    };

    template <class T, int Rank>
    struct typed_copies final : array_copies {
        explicit typed_copies(engine_array<T, Rank>& a) : array(a) {}
        bool is(const void* a) const override { return a == &array; }
        bool start(std::int32_t workers) override;
        void adopt(std::int32_t slot) override;
        void finish() override;

        engine_array<T, Rank>& array;
        std::vector<std::unique_ptr<T[]>> copies;
        std::vector<T*> per_slot;
    };

    std::vector<std::unique_ptr<array_copies>> arrays_;
};

// The calling thread works in `slot` for the scope's lifetime, then in 0.
class worker_slot_scope {
public:
    explicit worker_slot_scope(std::int32_t slot) { engine_array_detail::set_worker_slot(slot); }
    ~worker_slot_scope() { engine_array_detail::set_worker_slot(0); }
    worker_slot_scope(const worker_slot_scope&) = delete;
    worker_slot_scope& operator=(const worker_slot_scope&) = delete;
};

template <class T, int Rank>
bool worker_array_copies::typed_copies<T, Rank>::start(std::int32_t workers)
{
    if (!array.allocated()) return true;
    const auto size = static_cast<std::size_t>(array.size());
    try {
        per_slot.assign(static_cast<std::size_t>(workers) + 1, nullptr);
        per_slot[0] = array.own_data();
        for (std::int32_t s = 1; s <= workers; ++s) {
            copies.push_back(std::make_unique_for_overwrite<T[]>(size));
            std::copy_n(array.own_data(), size, copies.back().get());
            per_slot[static_cast<std::size_t>(s)] = copies.back().get();
        }
    } catch (const std::bad_alloc&) {
        copies.clear();
        per_slot.clear();
        return false;
    }
    array.use_worker_copies(per_slot.data());
    return true;
}

template <class T, int Rank>
void worker_array_copies::typed_copies<T, Rank>::adopt(std::int32_t slot)
{
    if (per_slot.empty() || slot < 1) return;
    std::copy_n(per_slot[static_cast<std::size_t>(slot)], static_cast<std::size_t>(array.size()), array.own_data());
}

template <class T, int Rank>
void worker_array_copies::typed_copies<T, Rank>::finish()
{
    if (per_slot.empty()) return;
    array.use_worker_copies(nullptr);
    copies.clear();
    per_slot.clear();
}

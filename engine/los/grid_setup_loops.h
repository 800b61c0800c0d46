#pragma once
// The loops that build and take apart the volume-element grid: each looks
// at the abort request by the items it has set up, sized or taken apart,
// and the loops whose items are independent are shared among the engine's
// threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/los/volume_element_dataset.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_workers.h"

namespace grid_setup {

// Before each item set up on the thread that owns the build: ends the build
// when the abort request is set.
inline void StopIfRequested(abort_poll& poll)
{
    if (poll.requested())
        throw GridSetupStopped{};
    poll.done(1);
}

// Items of an array sized or taken apart between two looks at the abort
// request: the first touch of a large array's memory, and the freeing of
// what its items hold, cost about as much per item as a loop over them.
inline constexpr std::size_t kItemsPerPiece = static_cast<std::size_t>(abort_poll_work);

// Grows `items` to `count` items made by grow(items, n), which appends n of
// them, a piece at a time, looking at the abort request before each piece;
// the storage is reserved first, untouched.
template <class T, class Grow>
void GrowInPieces(std::vector<T>& items, std::size_t count, abort_poll& poll, const Grow& grow)
{
    items.reserve(count);
    while (items.size() < count) {
        if (poll.requested_before_piece())
            throw GridSetupStopped{};
        const std::size_t piece = std::min(count - items.size(), kItemsPerPiece);
        grow(items, piece);
        poll.done(static_cast<std::int64_t>(piece));
    }
}

// Grows `items` to `count` default-made items, a piece at a time.
template <class T>
void SizeInPieces(std::vector<T>& items, std::size_t count, abort_poll& poll)
{
    GrowInPieces(items, count, poll, [](std::vector<T>& all, std::size_t n) { all.resize(all.size() + n); });
}

// Grows `items` to `count` copies of `value`, a piece at a time.
template <class T>
void FillInPieces(std::vector<T>& items, std::size_t count, const T& value, abort_poll& poll)
{
    GrowInPieces(items, count, poll, [&value](std::vector<T>& all, std::size_t n) { all.resize(all.size() + n, value); });
}

// Gives the whole pages of [data, data + bytes) back to the system, a
// piece of kItemsPerPiece pages at a time, looking at the abort request
// before each piece: freed at once, a large array's touched pages take as
// long to unmap as a loop over its items (a quarter of a second for a
// gigabyte). What the pages held is lost: for storage about to be freed.
void ReturnPagesInPieces(void* data, std::size_t bytes, abort_poll& poll);

// Takes `items` apart from the last, a piece at a time, looking at the abort
// request before each piece, and frees their storage, its pages given back
// a piece at a time; a stop leaves the items not yet taken apart.
template <class T>
void EmptyInPieces(std::vector<T>& items, abort_poll& poll)
{
    while (!items.empty()) {
        if (poll.requested_before_piece())
            throw GridSetupStopped{};
        const std::size_t piece = std::min(items.size(), kItemsPerPiece);
        items.erase(items.end() - static_cast<std::ptrdiff_t>(piece), items.end());
        poll.done(static_cast<std::int64_t>(piece));
    }
    ReturnPagesInPieces(items.data(), items.capacity() * sizeof(T), poll);
    std::vector<T>().swap(items);
}

// A node, an element or a wall costs a fraction of a microsecond to set up:
// below this many per thread, waking a thread would cost more than it saves.
inline constexpr std::int64_t kLeastItemsPerThread = 512;
// Items are handed out in runs of this many: taken one by one from the
// counter every member shares, the counter would cost more than the items.
inline constexpr std::int64_t kItemsPerTake = 128;

// body(item) for item = 0 .. count - 1 of a loop whose items are
// independent, each once. On one thread it is the plain loop that looks at
// the abort request before each item. On a team, members leave their items
// undone once a request is pending, and the loop ends as the plain loop
// would: the failure of the lowest item that failed is thrown; else a
// request seen ends the build, answered.
template <class Body>
void ForEachIndependentItem(std::int64_t count, abort_poll& poll, const Body& body)
{
    const std::int32_t team = team_for_work(count, kLeastItemsPerThread);
    if (team < 2) {
        for (std::int64_t item = 0; item < count; ++item) {
            StopIfRequested(poll);
            body(item);
        }
        return;
    }
    std::mutex failureMutex;
    std::int64_t failedItem = count;
    std::exception_ptr failure;
    std::atomic<bool> leftUndone{false};
    std::atomic<std::int64_t> itemsDone{0};
    const std::int64_t runs = (count + kItemsPerTake - 1) / kItemsPerTake;
    for_each_item(runs, team, [&](std::int64_t run, std::int32_t) {
        const std::int64_t first = run * kItemsPerTake;
        const std::int64_t end = std::min(count, first + kItemsPerTake);
        std::int64_t item = first;
        for (; item < end; ++item) {
            if (abort_request_pending()) {
                leftUndone.store(true, std::memory_order_relaxed);
                break;
            }
            try {
                body(item);
            } catch (...) {
                // The run's later items are higher: the failure is this one's or a lower item's.
                const std::lock_guard lock(failureMutex);
                if (item < failedItem) {
                    failedItem = item;
                    failure = std::current_exception();
                }
                break;
            }
        }
        itemsDone.fetch_add(item - first, std::memory_order_relaxed);
    });
    if (failure)
        std::rethrow_exception(failure);
    poll.done(itemsDone.load(std::memory_order_relaxed));
    if (leftUndone.load(std::memory_order_relaxed)) {
        abort_requested();  // answers the request the members saw
        throw GridSetupStopped{};
    }
    if (poll.requested())
        throw GridSetupStopped{};
}

}  // namespace grid_setup

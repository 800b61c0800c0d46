#pragma once
// The loops that build the volume-element grid: each looks at the abort
// request by the items it has set up, and the loops whose items are
// independent are shared among the engine's threads.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>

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
    const std::int64_t runs = (count + kItemsPerTake - 1) / kItemsPerTake;
    for_each_item(runs, team, [&](std::int64_t run, std::int32_t) {
        const std::int64_t end = std::min(count, (run + 1) * kItemsPerTake);
        for (std::int64_t item = run * kItemsPerTake; item < end; ++item) {
            if (abort_request_pending()) {
                leftUndone.store(true, std::memory_order_relaxed);
                return;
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
                return;
            }
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    poll.done(count);
    if (leftUndone.load(std::memory_order_relaxed)) {
        abort_requested();  // answers the request the members saw
        throw GridSetupStopped{};
    }
    if (poll.requested())
        throw GridSetupStopped{};
}

}  // namespace grid_setup

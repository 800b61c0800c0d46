#pragma once
// The threads the engine's parallel loops run on.
//
// run_engine_team(team, task): task(slot) for slot = 1..n at the same time,
//   n = team clamped to 1..engine_thread_count(); slot 1 is the calling
//   thread, the others are workers. Returns when every slot has returned;
//   an exception a task throws is rethrown then (that of the lowest slot).
//   A call made inside a task, or while another thread's team runs, runs
//   task(1) alone on the calling thread: a loop must give the same results
//   for any team.
// for_each_item(count, team, body): body(item, slot) for item = 0 ..
//   count - 1 on a team, each item once; a member takes the next item
//   when it has finished its last, so uneven items keep every member busy.
// team_for_work(items, least_per_thread): the team for a loop of `items`
//   that gives each member at least `least_per_thread` of them (1 for
//   fewer), at most engine_thread_count(): a loop is split only where each
//   share outweighs the cost of waking a thread for it.
//
// Workers start when a team first needs them and stay for the life of the
// process (a worker that cannot be started makes the team smaller). Between
// teams, and inside a team whenever they wait (team_barrier, std::atomic
// wait), they sleep in the kernel: they never spin, so a loaded machine
// gives their processors to the threads that have work.

#include <atomic>
#include <cstdint>
#include <functional>

void run_engine_team(std::int32_t team, const std::function<void(std::int32_t slot)>& task);
void for_each_item(std::int64_t count, std::int32_t team,
                   const std::function<void(std::int64_t item, std::int32_t slot)>& body);
std::int32_t team_for_work(std::int64_t items, std::int64_t least_per_thread);

// The items of one loop inside a team task, for loops that share a team
// with other work: each member calls take() until it returns false.
class shared_items {
public:
    explicit shared_items(std::int64_t count = 0) : count_(count) {}
    // Only while no member is taking (before the team, or in a barrier's
    // completion step).
    void reset(std::int64_t count)
    {
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
    }
    bool take(std::int64_t& item)
    {
        item = next_.fetch_add(1, std::memory_order_relaxed);
        return item < count_;
    }

private:
    std::int64_t count_;
    std::atomic<std::int64_t> next_{0};
};

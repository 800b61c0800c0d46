#include "engine/state/engine_workers.h"

#include "engine/state/engine_threads.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t cache_line_bytes = 64;

// True on a thread that runs a team's task: a team it asks for runs on it
// alone.
thread_local bool inside_team = false;

// Where the coordinating thread hands a worker its part of a team: it bumps
// `calls` and wakes the worker, which sleeps on it otherwise.
struct alignas(cache_line_bytes) worker_seat {
    std::atomic<std::uint32_t> calls{0};
};

class worker_pool {
public:
    void run(std::int32_t team, const std::function<void(std::int32_t)>& task);

private:
    std::int32_t start_workers(std::int32_t team);
    void serve(std::int32_t slot);
    void finish_part();

    std::mutex running_;  // held by the thread whose team runs
    // Slot s >= 2 is worker s - 2; seats never move once made.
    std::vector<std::unique_ptr<worker_seat>> seats_;
    std::vector<std::thread> threads_;
    // The team in progress, written before the seats are bumped.
    const std::function<void(std::int32_t)>* task_ = nullptr;
    std::int32_t team_ = 0;
    std::vector<std::exception_ptr> thrown_;  // by slot - 1
    alignas(cache_line_bytes) std::atomic<std::int32_t> unfinished_{0};  // workers still in the team
};

// The workers sleep until the process ends; the pool is never destroyed,
// so no thread is left to join while static objects go away.
worker_pool& pool()
{
    static worker_pool* const workers = new worker_pool;
    return *workers;
}

void run_alone(const std::function<void(std::int32_t)>& task)
{
    task(1);
}

void worker_pool::run(std::int32_t team, const std::function<void(std::int32_t)>& task)
{
    std::unique_lock<std::mutex> lock(running_, std::try_to_lock);
    if (!lock.owns_lock()) return run_alone(task);
    team = start_workers(team);
    if (team < 2) return run_alone(task);
    task_ = &task;
    team_ = team;
    thrown_.assign(static_cast<std::size_t>(team), nullptr);
    unfinished_.store(team - 1, std::memory_order_relaxed);
    for (std::int32_t slot = 2; slot <= team; ++slot) {
        worker_seat& seat = *seats_[static_cast<std::size_t>(slot - 2)];
        seat.calls.fetch_add(1, std::memory_order_release);
        seat.calls.notify_one();
    }
    inside_team = true;
    try {
        task(1);
    } catch (...) {
        thrown_[0] = std::current_exception();
    }
    inside_team = false;
    for (std::int32_t left = unfinished_.load(std::memory_order_acquire); left != 0;
         left = unfinished_.load(std::memory_order_acquire))
        unfinished_.wait(left, std::memory_order_acquire);
    task_ = nullptr;
    for (const std::exception_ptr& thrown : thrown_)
        if (thrown) std::rethrow_exception(thrown);
}

// Workers for slots 2..team; returns the team they allow.
std::int32_t worker_pool::start_workers(std::int32_t team)
{
    while (static_cast<std::int32_t>(threads_.size()) < team - 1) {
        const auto slot = static_cast<std::int32_t>(threads_.size()) + 2;
        try {
            seats_.push_back(std::make_unique<worker_seat>());
            threads_.emplace_back([this, slot] { serve(slot); });
        } catch (const std::exception&) {  // no thread or no memory for one
            if (seats_.size() > threads_.size()) seats_.pop_back();
            return static_cast<std::int32_t>(threads_.size()) + 1;
        }
    }
    return team;
}

void worker_pool::serve(std::int32_t slot)
{
    inside_team = true;
    worker_seat& seat = *seats_[static_cast<std::size_t>(slot - 2)];
    std::uint32_t served = 0;
    for (;;) {
        seat.calls.wait(served, std::memory_order_acquire);
        served = seat.calls.load(std::memory_order_acquire);
        try {
            (*task_)(slot);
        } catch (...) {
            thrown_[static_cast<std::size_t>(slot - 1)] = std::current_exception();
        }
        finish_part();
    }
}

void worker_pool::finish_part()
{
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_one();
}

}  // namespace

void run_engine_team(std::int32_t team, const std::function<void(std::int32_t slot)>& task)
{
    team = std::min(team, engine_thread_count());
    if (team < 2 || inside_team) return run_alone(task);
    pool().run(team, task);
}

void for_each_item(std::int64_t count, std::int32_t team,
                   const std::function<void(std::int64_t item, std::int32_t slot)>& body)
{
    if (count < 1) return;
    shared_items items(count);
    run_engine_team(static_cast<std::int32_t>(std::min<std::int64_t>(team, count)), [&](std::int32_t slot) {
        for (std::int64_t item = 0; items.take(item);) body(item, slot);
    });
}

std::int32_t team_for_work(std::int64_t items, std::int64_t least_per_thread)
{
    const std::int64_t shares = items / std::max<std::int64_t>(least_per_thread, 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(shares, 1, engine_thread_count()));
}

#include "engine/state/engine_workers.h"

#include "engine/state/engine_threads.h"
#include "engine/state/vector_registers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t cache_line_bytes = 64;

// True on a thread that runs a team's task: a team it asks for runs on it
// alone.
thread_local bool inside_team = false;

std::atomic<bool> split_every_loop{false};

// A worker's seat: the coordinating thread calls the worker by setting
// `state` to called and bumping `calls`, on which the worker sleeps; the
// worker takes the call by moving called to running, and leaves it idle
// again when its part is done. The calls the workers have not taken when the
// coordinating thread has finished its own part are taken back (called to
// idle): their parts are left out rather than waited for.
enum seat_state : std::uint32_t { idle, called, running };

struct alignas(cache_line_bytes) worker_seat {
    std::atomic<std::uint32_t> calls{0};
    std::atomic<std::uint32_t> state{idle};
};

class worker_pool {
public:
    void run(std::int32_t team, const std::function<void(std::int32_t)>& task);

private:
    std::int32_t start_workers(std::int32_t team);
    void serve(std::int32_t slot, worker_seat& seat);
    void end_calls(std::int32_t team);

    std::mutex running_;  // held by the thread whose team runs
    // Slot s >= 2 sits in seat s - 2; seats never move once made. Only the
    // thread holding running_ touches these vectors: a worker is handed its
    // own seat when it is made and never looks into them.
    std::vector<std::unique_ptr<worker_seat>> seats_;
    std::vector<std::thread> threads_;
    // The team in progress, written before its seats are called.
    const std::function<void(std::int32_t)>* task_ = nullptr;
    std::vector<std::exception_ptr> thrown_;  // by slot - 1
};

// The workers sleep until the process ends; the pool is never destroyed,
// so no thread is left to join while static objects go away.
worker_pool& pool()
{
    static worker_pool* const workers = new worker_pool;
    return *workers;
}

void run_alone(const std::function<void(std::int32_t)>& task) { task(1); }

// Marks the calling thread as running a team's task while it lives: a team
// asked for inside the task runs on this thread alone.
class team_task_scope {
public:
    team_task_scope() { inside_team = true; }
    ~team_task_scope() { inside_team = false; }
    team_task_scope(const team_task_scope&) = delete;
    team_task_scope& operator=(const team_task_scope&) = delete;
};

// The items of one loop, taken in order by the members of its team.
class shared_items {
public:
    explicit shared_items(std::int64_t count) : count_(count) {}
    bool take(std::int64_t& item)
    {
        item = next_.fetch_add(1, std::memory_order_relaxed);
        return item < count_;
    }

private:
    const std::int64_t count_;
    std::atomic<std::int64_t> next_{0};
};

void worker_pool::run(std::int32_t team, const std::function<void(std::int32_t)>& task)
{
    std::unique_lock<std::mutex> lock(running_, std::try_to_lock);
    if (!lock.owns_lock()) return run_alone(task);
    team = start_workers(team);
    if (team < 2) {
        // Not one worker could be started: the task runs alone, and so do the
        // loops it asks for, without coming back to the pool.
        lock.unlock();
        const team_task_scope alone;
        return task(1);
    }
    task_ = &task;
    thrown_.assign(static_cast<std::size_t>(team), nullptr);
    for (std::int32_t slot = 2; slot <= team; ++slot) {
        worker_seat& seat = *seats_[static_cast<std::size_t>(slot - 2)];
        seat.state.store(called, std::memory_order_release);
        seat.calls.fetch_add(1, std::memory_order_release);
        seat.calls.notify_one();
    }
    try {
        const team_task_scope first_slot;
        task(1);
    } catch (...) {
        thrown_[0] = std::current_exception();
    }
    end_calls(team);
    task_ = nullptr;
    for (const std::exception_ptr& thrown : thrown_)
        if (thrown) std::rethrow_exception(thrown);
}

// Takes back every call of the team not yet taken, then waits until the
// workers that took theirs are done.
void worker_pool::end_calls(std::int32_t team)
{
    const auto seats = std::span(seats_).first(static_cast<std::size_t>(team - 1));
    for (const std::unique_ptr<worker_seat>& seat : seats) {
        std::uint32_t state = called;
        seat->state.compare_exchange_strong(state, idle, std::memory_order_acq_rel);
    }
    for (const std::unique_ptr<worker_seat>& seat : seats)
        for (std::uint32_t state = seat->state.load(std::memory_order_acquire); state == running;
             state = seat->state.load(std::memory_order_acquire))
            seat->state.wait(running, std::memory_order_acquire);
}

// Workers for slots 2..team; returns the team they allow.
std::int32_t worker_pool::start_workers(std::int32_t team)
{
    while (static_cast<std::int32_t>(threads_.size()) < team - 1) {
        const auto slot = static_cast<std::int32_t>(threads_.size()) + 2;
        try {
            seats_.push_back(std::make_unique<worker_seat>());
            worker_seat& seat = *seats_.back();
            threads_.emplace_back([this, slot, &seat] { serve(slot, seat); });
        } catch (const std::exception&) {  // no thread, or no memory for one
            if (seats_.size() > threads_.size()) seats_.pop_back();
            return static_cast<std::int32_t>(threads_.size()) + 1;
        }
    }
    return team;
}

void worker_pool::serve(std::int32_t slot, worker_seat& seat)
{
    clear_upper_vector_registers();  // as the thread that made this one left them
    inside_team = true;
    std::uint32_t answered = 0;
    for (;;) {
        seat.calls.wait(answered, std::memory_order_acquire);
        answered = seat.calls.load(std::memory_order_acquire);
        std::uint32_t state = called;
        if (!seat.state.compare_exchange_strong(state, running, std::memory_order_acq_rel)) continue;
        try {
            (*task_)(slot);
        } catch (...) {
            thrown_[static_cast<std::size_t>(slot - 1)] = std::current_exception();
        }
        seat.state.store(idle, std::memory_order_release);
        seat.state.notify_one();
    }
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

void for_each_phased_item(std::span<const std::int64_t> counts, std::int32_t team,
                          const std::function<void(std::size_t phase, std::int64_t item, std::int32_t slot)>& body)
{
    const auto size_of = [&](std::size_t phase) { return std::max<std::int64_t>(counts[phase], 0); };
    std::int64_t total = 0;
    for (std::size_t phase = 0; phase < counts.size(); ++phase) total += size_of(phase);
    if (total < 1) return;
    // Items are taken in phase order from one counter; finished[p] counts
    // the items of phase p done (or skipped once an item has thrown).
    std::vector<std::atomic<std::int64_t>> finished(counts.size());
    std::atomic<bool> thrown{false};
    shared_items items(total);
    run_engine_team(team, [&](std::int32_t slot) {
        std::size_t phase = 0, complete = 0;  // phases before `complete` are known to be done
        std::int64_t phase_begin = 0;
        std::exception_ptr failure;
        for (std::int64_t next = 0; items.take(next);) {
            while (next >= phase_begin + size_of(phase)) phase_begin += size_of(phase++);
            for (; complete < phase; ++complete)
                for (std::int64_t done = finished[complete].load(std::memory_order_acquire); done < size_of(complete);
                     done = finished[complete].load(std::memory_order_acquire))
                    finished[complete].wait(done, std::memory_order_acquire);
            if (!thrown.load(std::memory_order_relaxed)) {
                try {
                    body(phase, next - phase_begin, slot);
                } catch (...) {
                    failure = std::current_exception();
                    thrown.store(true, std::memory_order_relaxed);
                }
            }
            if (finished[phase].fetch_add(1, std::memory_order_acq_rel) + 1 == size_of(phase))
                finished[phase].notify_all();
        }
        if (failure) std::rethrow_exception(failure);
    });
}

std::int32_t team_for_work(std::int64_t items, std::int64_t least_per_thread)
{
    const std::int64_t shares = split_every_loop ? items : items / std::max<std::int64_t>(least_per_thread, 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(shares, 1, engine_thread_count()));
}

void split_loops_regardless_of_work(bool on) { split_every_loop = on; }

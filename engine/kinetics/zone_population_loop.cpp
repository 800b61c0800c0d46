#include "engine/kinetics/zone_population_loop.h"

#include "engine/kinetics/continuum_lowering.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/service_seam.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_workers.h"
#include "engine/state/held_item_effects.h"
#include "engine/state/lapack_routines.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"
#include "engine/state/worker_array_copies.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

// How far the workers may run ahead of the commits: the coordinating thread
// keeps at most workers × zones_ahead_per_worker zones entered and not yet
// committed, and at most held_population_bytes of their populations, so the
// held outcomes take bounded memory. Far enough that quick zones keep the
// workers busy while a loaded machine holds the coordinating thread off the
// processor for a few milliseconds.
constexpr std::int32_t zones_ahead_per_worker = 256;
constexpr std::size_t held_population_bytes = std::size_t{16} << 20;

constexpr std::size_t cache_line_bytes = 64;

// Zones whose populations are quick (LTE, or copied from a store: a few
// microseconds each) are shared out only by the few hundred, so that a woken
// thread has a millisecond or more of them; solving a zone's rate equations
// outweighs waking a thread by itself.
constexpr std::int64_t least_quick_zones_per_thread = 256;

// What solving one zone left for the calling thread.
struct zone_outcome {
    bool entered = false;  // the seam let the zone be solved
    bool solved = false;
    std::atomic<bool> finished{false};  // the thread that took the zone is done with it
    std::int32_t slot = 0;              // the worker slot that solved it
    double ne = 0.0;
    std::vector<double> populations;
    held_item_effects effects;  // log records and errors
    float elec_density_before = 0.0F;
};

// Solves one zone in worker slot `slot`, holding its log records and errors.
void solve_zone(std::int32_t zone, std::int32_t slot, zone_outcome& out)
{
    const worker_slot_scope in_slot(slot);
    out.slot = slot;
    const held_item_effects::scope held(out.effects);
    try {
        calc_pops_n_elec_dens(zone, out.ne, out.populations.data());
    } catch (const std::bad_alloc&) {
        report_alloc_error("calc_pops_n_elec_dens", "zone work arrays", 0, 0, 0, 0, 0);
    }
    out.solved = true;
}

bool abort_pending()
{
    std::int32_t request = 0;
    GetAbortFlag(request);
    return request > 0;
}

struct loop_state {
    worker_array_copies copies;
    std::int32_t last_slot = 0;   // the slot of the last zone solved in order
    std::vector<double> carried;  // the populations buffer of a serial loop
};

// One loop's zones, passed through a ring of held outcomes. The coordinating
// thread enters the seam for the zones ahead of the solves, commits solved
// zones in list order and, when it has nothing to commit, solves zones too;
// the workers take entered zones one at a time. A thread with nothing to do
// sleeps on an atomic (a futex) rather than spinning, so a loaded machine
// gives its time to the threads that have work.
class zone_pipeline {
public:
    zone_pipeline(std::int32_t count, std::int32_t ahead, std::size_t levels,
                  const std::function<std::int32_t(std::int32_t)>& zone_of, const zone_population_commit& commit,
                  loop_state& s)
        : count_(count), ahead_(ahead), end_(count), ring_(static_cast<std::size_t>(ahead)), zone_of_(zone_of),
          commit_(commit), s_(s)
    {
        for (zone_outcome& o : ring_) o.populations.assign(levels, 0.0);
    }

    // The coordinating thread's part; true when every zone was committed.
    // An exception thrown by the seam or a commit ends the loop and is
    // rethrown by rethrow_held_exception().
    bool coordinate(std::int32_t slot);
    // A worker's part: solves entered zones until none will come.
    void work(std::int32_t slot);
    // Once every thread has left: the electron densities a serial loop would
    // not have written, those of the zones solved after the last committed one.
    void restore_unsolved_densities();
    void rethrow_held_exception() const
    {
        if (thrown_) std::rethrow_exception(thrown_);
    }

private:
    enum class progress { running, complete, stopped };

    zone_outcome& outcome(std::int32_t item) { return ring_[static_cast<std::size_t>((item - 1) % ahead_)]; }
    void enter_ahead();
    progress commit_finished();
    bool commit_one(std::int32_t item, zone_outcome& o);
    void wait_for_head();
    void stop();
    std::int32_t take();
    void solve(std::int32_t item, std::int32_t slot) noexcept;
    void note_failure(std::int32_t item);

    const std::int32_t count_;
    const std::int32_t ahead_;
    // Coordinating thread only.
    std::int32_t entered_ = 0;    // zones 1..entered_ passed the seam (or were refused)
    std::int32_t committed_ = 0;  // zones 1..committed_ committed (the last one perhaps failed)
    std::int32_t end_;            // the last zone the seam let through: count_ unless an error or abort
    std::exception_ptr thrown_;
    // Shared; what the coordinating thread writes, what every thread takes
    // and what ends the coordinator's sleep lie on separate cache lines.
    std::vector<zone_outcome> ring_;
    alignas(cache_line_bytes) std::atomic<std::int32_t> published_{0};  // entered_ as the workers see it
    std::atomic<bool> closed_{false};                                     // no more zones will be entered
    std::atomic<bool> stopped_{false};  // the loop ends early: leave the zones not started
    std::atomic<std::uint32_t> entries_changed_{0};  // bumped when zones are entered or the loop closes
    std::atomic<std::int32_t> awaited_{0};           // the zone the coordinating thread sleeps on
    alignas(cache_line_bytes) std::atomic<std::int32_t> taken_{0};  // zones 1..taken_ taken by a thread
    std::atomic<std::int32_t> first_failure_{std::numeric_limits<std::int32_t>::max()};
    alignas(cache_line_bytes) std::atomic<std::uint32_t> awaited_finished_{0};  // bumped when that zone is done
    const std::function<std::int32_t(std::int32_t)>& zone_of_;
    const zone_population_commit& commit_;
    loop_state& s_;
};

bool zone_pipeline::coordinate(std::int32_t slot)
{
    try {
        for (;;) {
            const progress p = commit_finished();
            if (p != progress::running) {
                if (p == progress::stopped) stop();
                return p == progress::complete;
            }
            enter_ahead();  // after the commits, which make room
            if (const std::int32_t item = take(); item > 0) {
                solve(item, slot);
                continue;
            }
            wait_for_head();
        }
    } catch (...) {
        thrown_ = std::current_exception();
        stop();
        return false;
    }
}

void zone_pipeline::work(std::int32_t slot)
{
    for (;;) {
        const std::uint32_t seen = entries_changed_.load(std::memory_order_acquire);
        const bool closed = closed_.load(std::memory_order_acquire);
        if (const std::int32_t item = take(); item > 0) {
            solve(item, slot);
            continue;
        }
        if (closed) return;
        entries_changed_.wait(seen, std::memory_order_acquire);
    }
}

// Enters the seam, in list order, for the zones the ring has room for (one
// zone at a time, after the previous commit, while an observer is
// installed). Entry ends at a zone whose entry raised an error or an abort
// request, as a serial loop would.
void zone_pipeline::enter_ahead()
{
    const std::int32_t before = entered_;
    const std::int32_t limit = std::min(end_, committed_ + ahead_);
    while (entered_ < limit) {
        const std::int32_t item = entered_ + 1;
        zone_outcome& o = outcome(item);
        o.solved = false;
        o.finished.store(false, std::memory_order_relaxed);
        o.entered = enter_service("calc_pops_n_elec_dens");
        if (engine_error_state.error_flag) {
            o.entered = false;
            end_ = item;
        } else if (abort_pending()) {
            end_ = item;
        }
        entered_ = item;
        published_.store(entered_, std::memory_order_release);
    }
    if (entered_ == before) return;
    if (entered_ == end_) closed_.store(true, std::memory_order_release);
    entries_changed_.fetch_add(1, std::memory_order_release);
    entries_changed_.notify_all();
}

// Commits the finished zones at the head of the list, in order.
zone_pipeline::progress zone_pipeline::commit_finished()
{
    while (committed_ < entered_) {
        zone_outcome& o = outcome(committed_ + 1);
        if (!o.finished.load(std::memory_order_acquire)) return progress::running;
        ++committed_;
        if (!commit_one(committed_, o)) return progress::stopped;
    }
    if (committed_ == count_) return progress::complete;
    return committed_ == end_ ? progress::stopped : progress::running;
}

// Writes the zone's held log records, replays its held errors and commits
// it. False at a failure or when the commit stops the loop.
bool zone_pipeline::commit_one(std::int32_t item, zone_outcome& o)
{
    if (!o.entered) return !engine_error_state.error_flag && commit_(item, 0.0, s_.carried.data());
    s_.last_slot = o.slot;
    if (!o.effects.replay()) return false;
    std::copy(o.populations.begin(), o.populations.end(), s_.carried.begin());
    return commit_(item, o.ne, o.populations.data());
}

// Sleeps until the zone to commit next is finished; called when every
// entered zone has been taken. The zone's thread wakes the coordinating
// thread only when it is the awaited one: each side stores its flag before
// reading the other's (sequentially consistent), so one of them sees the other.
void zone_pipeline::wait_for_head()
{
    const std::int32_t head = committed_ + 1;
    const std::uint32_t seen = awaited_finished_.load();
    awaited_.store(head);
    if (!outcome(head).finished.load()) awaited_finished_.wait(seen);
}

void zone_pipeline::stop()
{
    stopped_.store(true, std::memory_order_relaxed);
    closed_.store(true, std::memory_order_release);
    entries_changed_.fetch_add(1, std::memory_order_release);
    entries_changed_.notify_all();
}

// The next entered zone nobody has taken, or 0.
std::int32_t zone_pipeline::take()
{
    std::int32_t taken = taken_.load(std::memory_order_relaxed);
    while (taken < published_.load(std::memory_order_acquire))
        if (taken_.compare_exchange_weak(taken, taken + 1, std::memory_order_acq_rel)) return taken + 1;
    return 0;
}

// Solves a taken zone, unless the seam refused it, the loop stopped or a
// zone before it failed. A thread takes no zone after one it failed, so the
// slot of the first failing zone still holds that zone's state.
void zone_pipeline::solve(std::int32_t item, std::int32_t slot) noexcept
{
    zone_outcome& o = outcome(item);
    if (o.entered && item <= first_failure_.load() && !stopped_.load(std::memory_order_relaxed)) {
        const std::int32_t zone = zone_of_(item);
        o.elec_density_before = plasma_module().elec_density(zone);
        solve_zone(zone, slot, o);
        if (o.effects.errors.record.error_flag) note_failure(item);
    }
    o.finished.store(true);
    if (awaited_.load() != item) return;
    awaited_finished_.fetch_add(1);
    awaited_finished_.notify_one();
}

void zone_pipeline::note_failure(std::int32_t item)
{
    std::int32_t known = first_failure_.load();
    while (item < known && !first_failure_.compare_exchange_weak(known, item)) {
    }
}

void zone_pipeline::restore_unsolved_densities()
{
    for (std::int32_t item = committed_ + 1; item <= entered_; ++item) {
        const zone_outcome& o = outcome(item);
        if (o.solved) plasma_module().elec_density(zone_of_(item)) = o.elec_density_before;
    }
}

// The ring's length: at least one zone per worker.
std::int32_t zones_ahead(std::int32_t count, std::int32_t workers, std::size_t levels)
{
    const std::size_t within_memory = held_population_bytes / (levels * sizeof(double));
    const std::int32_t ahead = std::min(count, workers * zones_ahead_per_worker);
    return std::max(workers, static_cast<std::int32_t>(std::min(within_memory, static_cast<std::size_t>(ahead))));
}

}  // namespace

std::int32_t zone_population_team(std::int32_t count)
{
    return team_for_work(count, zone_populations_are_quick() ? least_quick_zones_per_thread : 1);
}

bool solve_zone_populations(std::int32_t count, const std::function<std::int32_t(std::int32_t)>& zone_of,
                            const zone_population_commit& commit)
{
    if (count < 1) return true;
    if (!allocate_lowering_zone_copies()) return false;
    lapack();  // loaded here, before the workers start: loading it changes the environment
    const std::int32_t workers = zone_population_team(count);
    const std::int32_t model_levels = atomic_module().num_levels;
    const auto levels = static_cast<std::size_t>(std::max({model_levels, active_num_levels(), std::int32_t{1}}));
    loop_state s;
    s.carried.assign(levels, 0.0);
    add_zone_population_scratch(s.copies);
    if (!s.copies.start(workers)) {
        report_alloc_error("solve_zone_populations", "worker copies", workers, 0, 0, 0, 0);
        return false;
    }
    const std::int32_t ahead = service_observer_installed() ? 1 : zones_ahead(count, workers, levels);
    std::optional<zone_pipeline> pipeline;
    try {
        pipeline.emplace(count, ahead, levels, zone_of, commit, s);
    } catch (const std::bad_alloc&) {
        report_alloc_error("solve_zone_populations", "held zone outcomes", ahead, 0, 0, 0, 0);
        return false;
    }
    bool complete = false;
    run_engine_team(workers, [&](std::int32_t slot) {
        if (slot == 1)
            complete = pipeline->coordinate(slot);
        else
            pipeline->work(slot);
    });
    pipeline->restore_unsolved_densities();
    pipeline->rethrow_held_exception();
    s.copies.adopt(s.last_slot);
    return complete;
}

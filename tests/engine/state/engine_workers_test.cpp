// The engine's worker threads: teams, loops over items, and idle workers
// that sleep.

#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "tests/engine/state/vector_registers_test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class EngineWorkers : public testing::Test {
protected:
    void SetUp() override { set_engine_thread_count(8); }
    void TearDown() override { set_engine_thread_count(0); }
};

TEST_F(EngineWorkers, EveryItemIsTakenOnceWhateverTheTeam)
{
    for (const std::int32_t team : {1, 2, 3, 8}) {
        for (const std::int64_t count : {0, 1, 7, 1000}) {
            SCOPED_TRACE(testing::Message() << "team " << team << ", " << count << " items");
            std::vector<std::atomic<int>> taken(static_cast<std::size_t>(count));
            std::atomic<bool> slot_in_team{true};
            for_each_item(count, team, [&](std::int64_t item, std::int32_t slot) {
                taken[static_cast<std::size_t>(item)].fetch_add(1);
                if (slot < 1 || slot > team) slot_in_team = false;
            });
            for (const std::atomic<int>& t : taken) EXPECT_EQ(t.load(), 1);
            EXPECT_TRUE(slot_in_team);
        }
    }
}

TEST_F(EngineWorkers, ATeamRunsItsSlotsAtOnceWithTheFirstOnTheCallingThread)
{
    constexpr std::int32_t team = 4;
    std::mutex m;
    std::set<std::int32_t> slots;
    std::set<std::thread::id> threads;
    std::thread::id first;
    // Every member waits for the others: the team is only complete when its
    // slots run at the same time.
    std::latch all_in(team);
    run_engine_team(team, [&](std::int32_t slot) {
        {
            const std::lock_guard<std::mutex> lock(m);
            slots.insert(slot);
            threads.insert(std::this_thread::get_id());
            if (slot == 1) first = std::this_thread::get_id();
        }
        all_in.arrive_and_wait();
    });
    EXPECT_EQ(slots, (std::set<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_EQ(first, std::this_thread::get_id());
}

// Every slot of the team ran once, all at the same time, each on a thread
// of its own, the first on the calling thread.
void expect_whole_team_on_own_threads(std::int32_t team)
{
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(team));
    std::vector<std::thread::id> threads(static_cast<std::size_t>(team));
    std::latch all_in(team);
    run_engine_team(team, [&](std::int32_t slot) {
        const auto at = static_cast<std::size_t>(slot - 1);
        runs[at].fetch_add(1);
        threads[at] = std::this_thread::get_id();
        all_in.arrive_and_wait();
    });
    for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1);
    EXPECT_EQ(threads.front(), std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), threads.size());
}

// Workers start while the ones made before them are already running: the
// first large team makes many at once, and the small teams after it use the
// first seats again.
TEST_F(EngineWorkers, ALargeTeamStartedAtOnceThenManySmallTeamsRunEverySlot)
{
    constexpr std::int32_t large = 64;
    set_engine_thread_count(large);
    {
        SCOPED_TRACE("the large team");
        expect_whole_team_on_own_threads(large);
    }
    for (int round = 0; round < 50; ++round) {
        const std::int32_t team = 2 + round % 3;
        SCOPED_TRACE(testing::Message() << "round " << round << ", team " << team);
        expect_whole_team_on_own_threads(team);
    }
}

// A worker starts with the registers of the thread that made it: one made
// by a thread whose vector registers some library left half in use would
// run all its arithmetic slowly.
TEST_F(EngineWorkers, WorkersStartWithTheUpperHalvesOfTheVectorRegistersUnused)
{
    if (!upper_vector_registers_observable()) GTEST_SKIP() << "the processor does not report the state";
    constexpr std::int32_t team = 8;
    std::vector<std::atomic<int>> in_use(static_cast<std::size_t>(team));
    std::latch all_in(team);
    leave_upper_vector_registers_in_use();
    const bool caller_in_use = upper_vector_registers_in_use();
    run_engine_team(team, [&](std::int32_t slot) {
        if (slot > 1) in_use[static_cast<std::size_t>(slot - 1)] = upper_vector_registers_in_use() ? 1 : 0;
        all_in.arrive_and_wait();
    });
    clear_upper_vector_registers();
    ASSERT_TRUE(caller_in_use);
    for (std::int32_t slot = 2; slot <= team; ++slot) EXPECT_EQ(in_use[static_cast<std::size_t>(slot - 1)], 0) << slot;
}

TEST_F(EngineWorkers, TheTeamIsNoLargerThanTheEngineThreadCount)
{
    set_engine_thread_count(2);
    std::atomic<std::int32_t> members{0}, largest{0};
    run_engine_team(8, [&](std::int32_t slot) {
        ++members;
        for (std::int32_t seen = largest; slot > seen && !largest.compare_exchange_weak(seen, slot);) {
        }
        // Slot 1 waits for the worker, so the team is whole.
        while (slot == 1 && members < 2) std::this_thread::yield();
    });
    EXPECT_EQ(members, 2);
    EXPECT_EQ(largest, 2);
}

TEST_F(EngineWorkers, ATeamAskedForInsideATeamRunsOnTheAskingThreadAlone)
{
    std::atomic<int> inner_calls{0};
    std::atomic<bool> alone{true};
    std::latch all_in(3);
    run_engine_team(3, [&](std::int32_t) {
        all_in.arrive_and_wait();
        const std::thread::id asking = std::this_thread::get_id();
        run_engine_team(3, [&](std::int32_t slot) {
            ++inner_calls;
            if (slot != 1 || std::this_thread::get_id() != asking) alone = false;
        });
    });
    EXPECT_EQ(inner_calls, 3);
    EXPECT_TRUE(alone);
}

TEST_F(EngineWorkers, ASecondThreadsTeamRunsAloneWhileTheWorkersAreTaken)
{
    std::latch first_running(1), second_done(1);
    std::thread first([&] {
        run_engine_team(2, [&](std::int32_t slot) {
            if (slot == 1) first_running.count_down();
            second_done.wait();
        });
    });
    first_running.wait();
    std::atomic<int> members{0};
    run_engine_team(4, [&](std::int32_t slot) {
        ++members;
        EXPECT_EQ(slot, 1);
    });
    second_done.count_down();
    first.join();
    EXPECT_EQ(members, 1);
}

TEST_F(EngineWorkers, AWorkersExceptionReachesTheCallerAfterTheWholeTeam)
{
    std::atomic<int> finished{0};
    std::latch all_in(4);
    EXPECT_THROW(run_engine_team(4,
                                 [&](std::int32_t slot) {
                                     all_in.arrive_and_wait();
                                     if (slot == 3) throw std::runtime_error("slot 3");
                                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                     ++finished;
                                 }),
                 std::runtime_error);
    EXPECT_EQ(finished, 3);
    // The workers serve the next team as before.
    std::latch next_in(4);
    run_engine_team(4, [&](std::int32_t) { next_in.arrive_and_wait(); });
}

TEST_F(EngineWorkers, PhasedItemsStartOnlyOnceThePhaseBeforeHasFinished)
{
    // Two empty phases among them: the order runs across them.
    const std::vector<std::int64_t> counts = {5, 0, 40, 1, 0, 17};
    std::atomic<std::int64_t> clock{0};
    std::vector<std::vector<std::int64_t>> started(counts.size()), ended(counts.size());
    std::vector<std::vector<std::atomic<int>>> calls(counts.size());
    for (std::size_t p = 0; p < counts.size(); ++p) {
        started[p].resize(static_cast<std::size_t>(counts[p]));
        ended[p].resize(static_cast<std::size_t>(counts[p]));
        calls[p] = std::vector<std::atomic<int>>(static_cast<std::size_t>(counts[p]));
    }
    for_each_phased_item(counts, 4, [&](std::size_t phase, std::int64_t item, std::int32_t) {
        const auto i = static_cast<std::size_t>(item);
        started[phase][i] = clock++;
        calls[phase][i]++;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ended[phase][i] = clock++;
    });
    std::int64_t last_end = -1;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "phase " << p);
        for (const std::atomic<int>& c : calls[p]) EXPECT_EQ(c.load(), 1);
        if (counts[p] == 0) continue;
        EXPECT_GT(*std::min_element(started[p].begin(), started[p].end()), last_end);
        last_end = *std::max_element(ended[p].begin(), ended[p].end());
    }
}

TEST_F(EngineWorkers, AThrowingPhasedItemEndsTheLoopWithoutWaitingForEver)
{
    const std::vector<std::int64_t> counts = {8, 8, 8};
    std::atomic<int> after{0};
    EXPECT_THROW(for_each_phased_item(counts, 4,
                                      [&](std::size_t phase, std::int64_t item, std::int32_t) {
                                          if (phase == 1 && item == 2) throw std::runtime_error("item 2");
                                          if (phase == 2) ++after;
                                      }),
                 std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST_F(EngineWorkers, ThreadsShareALoopOnlyWhereEachGetsItsLeastWork)
{
    struct Case {
        std::int64_t items, least;
        std::int32_t expected;
    };
    const Case cases[] = {{0, 100, 1}, {99, 100, 1}, {199, 100, 1}, {200, 100, 2}, {799, 100, 7},
                          {800, 100, 8}, {1000000, 100, 8}, {5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, at least " << c.least);
        EXPECT_EQ(team_for_work(c.items, c.least), c.expected);
    }
    split_loops_regardless_of_work(true);
    EXPECT_EQ(team_for_work(3, 100), 3);
    EXPECT_EQ(team_for_work(20, 100), 8);
    split_loops_regardless_of_work(false);
    EXPECT_EQ(team_for_work(20, 100), 1);
}

// With no room left in the address space for a thread's stack, not one
// worker starts: the team runs on the calling thread alone, and so does a
// loop asked for inside it. The check runs in a fresh process (a death-test
// child re-executing this test), whose pool has no worker yet.
TEST(EngineWorkersWithoutThreads, ATeamAndTheLoopsInsideItRunAloneWhenNoWorkerStarts)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers map the address space their own way";
#endif
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run_without_room_for_threads = [] {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages_in_use = 0;
        statm >> pages_in_use;
        // Room for the heap to grow a little, not for an 8 MB stack.
        const rlim_t bytes = pages_in_use * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{2} << 20);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
        try {
            std::thread([] {}).join();
            std::exit(2);  // the limit leaves room for a thread: nothing is shown
        } catch (const std::system_error&) {
        }
        set_engine_thread_count(4);
        const std::thread::id caller = std::this_thread::get_id();
        int outer = 0, inner = 0;
        bool alone = true;
        run_engine_team(4, [&](std::int32_t slot) {
            ++outer;
            alone = alone && slot == 1 && std::this_thread::get_id() == caller;
            run_engine_team(4, [&](std::int32_t inner_slot) {
                ++inner;
                alone = alone && inner_slot == 1 && std::this_thread::get_id() == caller;
            });
        });
        std::exit(outer == 1 && inner == 1 && alone ? 0 : 1);
    };
    EXPECT_EXIT(run_without_room_for_threads(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Workers that spun while waiting would spend processor time while the
// calling thread sleeps; sleeping workers spend none. A processor-time
// budget (its suite name ends in "Budget"), which the thread-sanitizer step
// leaves out.
using EngineWorkersBudget = EngineWorkers;

TEST_F(EngineWorkersBudget, IdleWorkersSpendNoProcessorTime)
{
    for_each_item(8000, 8, [](std::int64_t, std::int32_t) {});
    const double before = process_cpu_seconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(process_cpu_seconds() - before, 0.02) << "7 workers idle for 0.2 s";
}

}  // namespace

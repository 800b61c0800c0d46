// The engine's worker threads: what waking a team costs, and short parallel
// loops on a machine whose every CPU runs a busy loop (child processes
// started here), where waiting workers that spun would take processor time
// from the threads with work. Wall time, and the process's CPU time per
// iteration (cpu_s: the work itself is 8 ms of one CPU an iteration).

#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// About `microseconds` of arithmetic on one CPU.
double work_for(double microseconds)
{
    double x = 1.0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::micro>(microseconds);
    while (std::chrono::steady_clock::now() < end)
        for (int k = 0; k < 100; ++k) x = std::sqrt(x + 1.0);
    return x;
}

// One busy loop per CPU in child processes, for the life of the object.
class busy_loops {
public:
    busy_loops()
    {
        const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
        for (long k = 0; k < cpus; ++k) {
            const pid_t child = fork();
            if (child == 0) {
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (child > 0) children_.push_back(child);
        }
    }
    ~busy_loops()
    {
        for (const pid_t child : children_) kill(child, SIGKILL);
        for (const pid_t child : children_) waitpid(child, nullptr, 0);
    }
    busy_loops(const busy_loops&) = delete;
    busy_loops& operator=(const busy_loops&) = delete;

private:
    std::vector<pid_t> children_;
};

void bench_team_wake(benchmark::State& state)
{
    const auto threads = static_cast<std::int32_t>(state.range(0));
    set_engine_thread_count(threads);
    for (auto _ : state) run_engine_team(threads, [](std::int32_t slot) { benchmark::DoNotOptimize(slot); });
    set_engine_thread_count(0);
}
BENCHMARK(bench_team_wake)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 100 loops of 8 items of 10 us each, one after the other, as a phase of
// short passes does.
void short_loops(benchmark::State& state)
{
    const auto threads = static_cast<std::int32_t>(state.range(0));
    set_engine_thread_count(threads);
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = process_cpu_seconds();
        for (int loop = 0; loop < 100; ++loop)
            for_each_item(8, threads, [](std::int64_t, std::int32_t) { benchmark::DoNotOptimize(work_for(10.0)); });
        cpu += process_cpu_seconds() - before;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    set_engine_thread_count(0);
}

void bench_short_loops(benchmark::State& state) { short_loops(state); }
BENCHMARK(bench_short_loops)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void bench_short_loops_beside_busy_loops(benchmark::State& state)
{
    const busy_loops busy;
    short_loops(state);
}
BENCHMARK(bench_short_loops_beside_busy_loops)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

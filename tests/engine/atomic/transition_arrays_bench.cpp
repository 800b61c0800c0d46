// Cost of allocating the level transition arrays of one gas (those sized by
// the counting pass of its atomic data file) per decade of transitions: in
// every iteration the allocation for n transitions and for n / 10, timed
// back to back in the thread's CPU time (which a loaded machine disturbs
// less than the wall clock), so that the ratio of the two comes from one
// run.

#include "atomic_data_test_support.h"

#include <benchmark/benchmark.h>

#include <ctime>

using namespace atomic_data_test;

namespace {

double thread_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double seconds_to_allocate(int transitions)
{
    const double start = thread_cpu_seconds();
    allocate_transition_arrays({.total = transitions, .radiative = transitions});
    return thread_cpu_seconds() - start;
}

void allocate_level_transition_arrays(benchmark::State& state)
{
    const int transitions = static_cast<int>(state.range(0));
    atomic_test::prepare_gases(1);
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
    double smaller = 0.0;
    double larger = 0.0;
    for (auto _ : state) {
        smaller += seconds_to_allocate(transitions / 10);
        const double seconds = seconds_to_allocate(transitions);
        larger += seconds;
        state.SetIterationTime(seconds);
        if (engine_error_state.error_flag) state.SkipWithError("the transition arrays were refused");
    }
    state.counters["ratio_to_tenth"] = larger / smaller;
    state.counters["transitions"] = transitions;
}

}  // namespace

BENCHMARK(allocate_level_transition_arrays)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

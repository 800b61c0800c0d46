// Cost of counting the groups of the selected levels (it must grow linearly
// with the levels, also when every level is its own group) and the memory
// of the level index table per level.

#include "atomic_test_model.h"

#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/state/module_atomic.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One gas of n selected levels, each in a group of its own.
void one_group_per_level(int n)
{
    static bool prepared = false;
    if (!prepared) atomic_test::prepare_gases(1);
    prepared = true;
    pop_model_kind = 1;
    atm_file_tables& t = atm_tables();
    auto& atomic = atomic_module();
    t.atm_file_num_levels_level(1) = n;
    for (int l = 1; l <= n; ++l) {
        atomic.level_selection_level(l, 1) = 1;
        t.atm_file_sc_index_pop(l, 1) = l;
        t.atm_file_sc_index_spec(l, 1) = l;
    }
}

void BM_CollapseLevelsAtm(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    one_group_per_level(n);
    for (auto _ : state) {
        collapse_levels_atm();
        benchmark::DoNotOptimize(atomic_module().nlevlk_group_pop(1));
    }
    state.SetComplexityN(n);
    state.counters["levels_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CollapseLevelsAtm)->Arg(1000)->Arg(10000)->Arg(75000)->Complexity(benchmark::oN);

// Levels in ion stages of 100 levels each. Initialising a table only sizes
// one tracker per level; pairs take storage as they are filed.
void BM_InitTransitionTrackers(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int stage_size = 100;
    std::vector<int> lastUpper(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        lastUpper[std::size_t(i - 1)] = std::min(n, ((i - 1) / stage_size + 1) * stage_size);
    for (auto _ : state) InitTransitionTrackers(TRANSITION_TABLE_LEVELS, n, lastUpper);
    state.SetComplexityN(n);
    state.counters["tracker_bytes_per_level"] = static_cast<double>(sizeof(TransitionTracker));
}
BENCHMARK(BM_InitTransitionTrackers)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

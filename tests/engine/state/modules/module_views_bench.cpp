// Cost of reading the active model through a view against reading the
// model's array directly, and how the allocation of the per-transition
// arrays of a time step grows with the number of transitions.

#include "engine/state/active_atomic_model.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t population = 0;
constexpr std::int32_t one_million = 1000000;

// Allocates a million levels for the population model, then activates that model so that the
// energy view can be read. The values are written through the array itself, in both benchmarks.
void allocate_population_energies() {
    module_atomic& atomic = atomic_module();
    atomic.num_levels_group_pop = one_million;
    alloc_atomic_group_pop_module_atomic();
    set_active_atomic_model(population);
    for (std::int32_t i = 1; i <= one_million; ++i) atomic.energy_group_pop(i) = 1.0e-3 * i;
}

void BM_SumThroughView(benchmark::State& state) {
    allocate_population_energies();
    const auto& energy = atomic_module().energy;
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int32_t i = 1; i <= one_million; ++i) sum += energy(i);
        // Keeps the compiler from dropping the sum, and with it the loop being timed.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * one_million);
}
BENCHMARK(BM_SumThroughView);

// The same data and loop as BM_SumThroughView, except that the array is read directly; the
// difference in items per second is the cost of the view.
void BM_SumDirect(benchmark::State& state) {
    allocate_population_energies();
    const auto& energy = atomic_module().energy_group_pop;
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int32_t i = 1; i <= one_million; ++i) sum += energy(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * one_million);
}
BENCHMARK(BM_SumDirect);

void BM_AllocateTimeStepTransitionArrays(benchmark::State& state) {
    // The transition count is set from the benchmark argument before timing starts, so the timed
    // loop holds just the two allocation calls.
    atrans_module().num_trans_group_pop = static_cast<std::int32_t>(state.range(0));
    set_active_atomic_model(population);
    for (auto _ : state) {
        alloc_transitions_module_atrans();
        alloc_transitions_module_rate_coefs();
    }
    state.SetComplexityN(state.range(0));
}
// The three sizes grow by factors of ten, and the times are fitted against a linear law.
BENCHMARK(BM_AllocateTimeStepTransitionArrays)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oN);

}  // namespace

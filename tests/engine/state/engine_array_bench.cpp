// Element access of a 3-D engine array against a hand-indexed std::vector
// over the same elements, in the same loop order (first index innermost).
// In a release build without bounds checks the array should cost at most
// 1.1 times the vector.

#include "engine/state/engine_array.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Allocates an n^3 array of ones; a failure skips the benchmark.
bool AllocateOnes(benchmark::State& state, engine_array<double, 3>& array, int n) {
    if (!array.allocate("bench", n, n, n)) {
        state.SkipWithError("allocation failed");
        return false;
    }
    array.fill(1.0);
    return true;
}

// Updates every element of an n^3 block once per iteration, first index
// innermost; element(i, j, k) gives the 1-based element to update.
template <class Element>
void AccumulateFirstIndexInnermost(benchmark::State& state, int n, Element element) {
    for (auto _ : state) {
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    double& v = element(i, j, k);
                    v = v * 0.5 + 1.0;
                }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * n * n);
}

void AccumulateEngineArray3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine_array<double, 3> array;
    if (!AllocateOnes(state, array, n)) return;
    AccumulateFirstIndexInnermost(state, n, [&](int i, int j, int k) -> double& { return array(i, j, k); });
}

void AccumulateHandIndexedVector3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> values(std::size_t(n) * n * n, 1.0);
    AccumulateFirstIndexInnermost(state, n, [&](int i, int j, int k) -> double& {
        return values[std::size_t(i - 1) + std::size_t(n) * (std::size_t(j - 1) + std::size_t(n) * std::size_t(k - 1))];
    });
}

void AccumulateThroughView3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine_array<double, 3> array;
    if (!AllocateOnes(state, array, n)) return;
    engine_array_view<double, 3> view("bench_view");
    view.associate(array);
    AccumulateFirstIndexInnermost(state, n, [&](int i, int j, int k) -> double& { return view(i, j, k); });
}

BENCHMARK(AccumulateEngineArray3d)->RangeMultiplier(2)->Range(16, 128);
BENCHMARK(AccumulateHandIndexedVector3d)->RangeMultiplier(2)->Range(16, 128);
BENCHMARK(AccumulateThroughView3d)->RangeMultiplier(2)->Range(16, 128);

}  // namespace

// Element access of a 3-D engine array against a hand-indexed std::vector
// over the same elements, in the same loop order (first index innermost).
// In a release build without bounds checks the array should cost at most
// 1.1 times the vector.

#include "engine/state/engine_array.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace {

void AccumulateEngineArray3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine_array<double, 3> array;
    if (!array.allocate("bench", n, n, n)) {
        state.SkipWithError("allocation failed");
        return;
    }
    array.fill(1.0);
    for (auto _ : state) {
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) array(i, j, k) = array(i, j, k) * 0.5 + 1.0;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * array.size());
}

void AccumulateHandIndexedVector3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> values(std::size_t(n) * n * n, 1.0);
    for (auto _ : state) {
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    double& v = values[std::size_t(i - 1) + std::size_t(n) * (std::size_t(j - 1) + std::size_t(n) * std::size_t(k - 1))];
                    v = v * 0.5 + 1.0;
                }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void AccumulateThroughView3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine_array<double, 3> array;
    if (!array.allocate("bench", n, n, n)) {
        state.SkipWithError("allocation failed");
        return;
    }
    array.fill(1.0);
    engine_array_view<double, 3> view("bench_view");
    view.associate(array);
    for (auto _ : state) {
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) view(i, j, k) = view(i, j, k) * 0.5 + 1.0;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * array.size());
}

BENCHMARK(AccumulateEngineArray3d)->RangeMultiplier(2)->Range(16, 128);
BENCHMARK(AccumulateHandIndexedVector3d)->RangeMultiplier(2)->Range(16, 128);
BENCHMARK(AccumulateThroughView3d)->RangeMultiplier(2)->Range(16, 128);

}  // namespace

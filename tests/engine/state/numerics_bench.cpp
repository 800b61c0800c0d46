// Cost of one table lookup as the table grows: locate_in_array and
// interpolator_1D bisect, so the time per call should grow as log n.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/state/interpolation.h"
#include "engine/state/numeric_utils.h"

namespace {

// An ascending photon-energy-like grid (logarithmic) with its ordinates, and
// a fixed set of query points spread over it, drawn once outside the timing.
struct LookupFixture {
    std::vector<double> xs, ys, queries;

    explicit LookupFixture(std::int64_t n)
    {
        for (std::int64_t i = 0; i < n; ++i) {
            xs.push_back(1.0 * std::pow(1.0001, static_cast<double>(i)));
            ys.push_back(static_cast<double>(i % 17));
        }
        std::mt19937 random(3);
        std::uniform_real_distribution<double> inside(xs.front(), xs.back());
        for (int q = 0; q < 4096; ++q) queries.push_back(inside(random));
    }
};

void BM_locate_in_array(benchmark::State& state)
{
    const LookupFixture fixture(state.range(0));
    const int n = static_cast<int>(fixture.xs.size());
    std::size_t q = 0;
    for (auto _ : state) {
        int j = 0;
        locate_in_array(fixture.xs.data(), n, fixture.queries[q], j);
        benchmark::DoNotOptimize(j);
        q = (q + 1) % fixture.queries.size();
    }
    state.SetComplexityN(state.range(0));
}

void BM_interpolator_1D(benchmark::State& state)
{
    const LookupFixture fixture(state.range(0));
    const int n = static_cast<int>(fixture.xs.size());
    std::size_t q = 0;
    for (auto _ : state) {
        double y = 0;
        interpolator_1D(fixture.xs.data(), fixture.ys.data(), n, fixture.queries[q], 0.0, 0, y);
        benchmark::DoNotOptimize(y);
        q = (q + 1) % fixture.queries.size();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_locate_in_array)->RangeMultiplier(8)->Range(8, 1 << 21)->Complexity(benchmark::oLogN);
BENCHMARK(BM_interpolator_1D)->RangeMultiplier(8)->Range(8, 1 << 21)->Complexity(benchmark::oLogN);

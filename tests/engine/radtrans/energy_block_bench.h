#pragma once
// The energy-block benchmarks of the two-dimensional sweeps: `energies`
// photon energies shared among state.range(0) threads, each with its own
// Scratch; wall-clock time, with the CPU time of all threads beside it
// (register with ->Apply(energy_block_threads)).

#include "tests/engine/radtrans/energy_block.h"

#include <benchmark/benchmark.h>

#include <cstddef>

template <class Scratch, class Solve>
void time_energy_block(benchmark::State& state, std::size_t energies, Solve solve)
{
    const auto threads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        if (solve_energy_block<Scratch>(energies, threads, solve) > 0) state.SkipWithError("sweep failed");
    }
    state.counters["energies"] =
        benchmark::Counter(static_cast<double>(energies), benchmark::Counter::kIsIterationInvariantRate);
}

inline void energy_block_threads(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

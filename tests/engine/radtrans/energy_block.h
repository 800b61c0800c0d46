#pragma once
// Photon energies 0..energies-1 shared among threads: energy g on thread
// g % threads, each thread with its own Scratch. solve(g, scratch) returns
// false to end that thread's share. Returns the number of energies that
// failed.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

template <class Scratch, class Solve>
std::size_t solve_energy_block(std::size_t energies, std::size_t threads, Solve solve)
{
    std::atomic<std::size_t> failures = 0;
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back([&solve, &failures, t, threads, energies] {
            Scratch scratch;
            for (std::size_t g = t; g < energies; g += threads)
                if (!solve(g, scratch)) {
                    ++failures;
                    return;
                }
        });
    for (std::thread& worker : workers) worker.join();
    return failures;
}

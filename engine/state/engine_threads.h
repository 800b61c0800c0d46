#pragma once
// The one engine-wide thread count of the engine's parallel loops.
//
// set_engine_thread_count(n): n workers from now on; 0 means the hardware
//   concurrency, 1 (and any negative value) serial. Set through this call
//   only; no environment variable changes it.
// engine_thread_count(): the count in force, at least 1; the hardware
//   concurrency until a count is set.
//
// A parallel loop gives each worker its own output slots, so its results do
// not depend on the count.

#include <cstdint>

void set_engine_thread_count(std::int32_t n);
std::int32_t engine_thread_count();

// True on a thread that works in a worker slot of a parallel loop (see
// worker_array_copies.h); such threads leave the engine's shared records
// (timers, status channel) to the coordinating thread.
bool on_loop_worker();

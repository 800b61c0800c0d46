#pragma once
// The one engine-wide thread count of the engine's parallel loops.
//
// set_engine_thread_count(n): n threads from now on; 0 means the default
//   below, 1 (and any negative value) serial. Set through this call only;
//   the program adds no variable of its own.
// engine_thread_count(): the count in force, at least 1; the default until
//   a count is set.
// The default is the number of CPUs in the process's affinity mask (what
//   taskset or a batch system gives the run), capped by OMP_NUM_THREADS
//   when the user has set it to a positive count (its first entry when it
//   is a list; any other value is ignored, as the OpenMP runtime does).
//
// note_thread_environment(): reads the affinity mask and OMP_NUM_THREADS
//   now, once for the life of the process; otherwise the first call that
//   needs them does. The program calls it at start-up, before it sets
//   OMP_NUM_THREADS=1 to load the BLAS library (lapack_routines.h), so that
//   the user's own value is the one read.
// default_engine_thread_count(cpus, omp_num_threads): the default for a
//   mask of `cpus` CPUs and the variable's text (nullptr when unset).
//
// A parallel loop gives each worker its own output slots, so its results do
// not depend on the count.

#include <cstdint>

void set_engine_thread_count(std::int32_t n);
std::int32_t engine_thread_count();

void note_thread_environment();
std::int32_t default_engine_thread_count(std::int32_t cpus, const char* omp_num_threads);

// True on a thread that works in a worker slot of a parallel loop (see
// worker_array_copies.h); such threads leave the engine's shared records
// (timers, status channel) to the coordinating thread.
bool on_loop_worker();

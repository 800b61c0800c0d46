#pragma once
// The environment the OpenMP runtime reads as it initialises. The runtime
// comes into the process with the BLAS library the engine loads
// (lapack_routines.h) and, in a program that draws, with the expression
// parser, which needs it, before main. It reads its variables once, as it
// initialises. With OMP_PROC_BIND, OMP_PLACES or GOMP_CPU_AFFINITY set (or
// their per-device forms, OMP_PLACES_ALL and the like) it binds the thread
// that initialises it to the first of its places: the engine's threads,
// which that thread starts, would inherit one CPU, or a CPU outside the
// process's affinity mask. The engine's threads follow the mask the process
// was given and OMP_NUM_THREADS (engine_threads.h) instead, and its parallel
// loops are its only parallelism, so the runtime never sees the binding
// variables:
//
// - at the program's start, before any library initialises, the binding
//   variables are hidden, and they are shown again once every library the
//   program is linked with has initialised (before main), so that the
//   programs a run starts see the user's environment. This holds in every
//   program that loads the BLAS library;
// - openmp_loading_environment, while it lives: OMP_NUM_THREADS=1 (the
//   runtime then reserves one BLAS work buffer instead of one for each
//   processor) and no binding variable, for a runtime that initialises as
//   the BLAS library loads. Its end puts back every variable as it was.
//   Changing the environment is unsafe beside other threads: made at
//   start-up, before any thread starts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

class openmp_loading_environment {
public:
    openmp_loading_environment();
    ~openmp_loading_environment();
    openmp_loading_environment(const openmp_loading_environment&) = delete;
    openmp_loading_environment& operator=(const openmp_loading_environment&) = delete;

private:
    // Each variable changed, with its value before (nullopt: unset).
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

#pragma once
// The environment the OpenMP runtime reads as it initialises, when it comes
// into the process with the BLAS library the engine loads at run time
// (lapack_routines.h). The runtime reads its variables once, as it
// initialises; the engine's threads follow the mask the process was given
// and OMP_NUM_THREADS (engine_threads.h), and its parallel loops are its
// only parallelism, so the runtime must not bind them
// (openmp_binding_variables.h).
//
// In a program that draws, the runtime comes in before main with the
// libraries the plot library links (its expression parser, and Qt Core's
// hash library); the plot library hides the binding variables from it
// there (plot/openmp_start_environment.cpp). A program of the engine alone,
// without Qt, loads the runtime here only.
//
// openmp_loading_environment, while it lives: OMP_NUM_THREADS=1 (the
// runtime then reserves one BLAS work buffer instead of one for each
// processor) and no binding variable, for a runtime that initialises as the
// BLAS library loads. Its end puts back every variable as it was. Changing
// the environment is unsafe beside other threads: made at start-up, before
// any thread starts.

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

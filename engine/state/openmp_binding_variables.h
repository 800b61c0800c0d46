#pragma once
// The OpenMP runtime's binding variables. With OMP_PROC_BIND, OMP_PLACES or
// GOMP_CPU_AFFINITY set (or their per-device forms, OMP_PLACES_ALL and the
// like) the runtime binds the thread that initialises it to the first of
// its places as it initialises: every thread that thread starts later
// inherits one CPU, or a CPU outside the process's affinity mask. The
// programs' threads follow the mask the process was given instead, so the
// runtime never sees these variables (openmp_environment.h for the engine,
// plot/openmp_start_environment.cpp for every program that draws).
//
// Header-only: the plot library, which never links the engine, recognises
// them with the same test.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::array<std::string_view, 3> openmp_binding_variables = {"OMP_PROC_BIND", "OMP_PLACES",
                                                                             "GOMP_CPU_AFFINITY"};

// Whether an environment entry ("NAME=value") sets a binding variable;
// OpenMP 5.1 also reads each with the suffix _ALL, _DEV or _DEV_n. Plain
// character loops, unchecked by the sanitizers: it also runs at the
// program's start, before the C library and the sanitizers have
// initialised.
__attribute__((no_sanitize("address", "thread", "undefined"))) inline bool sets_openmp_binding_variable(
    const char* entry)
{
    for (const std::string_view variable : openmp_binding_variables) {
        std::size_t k = 0;
        while (k < variable.size() && entry[k] == variable[k])
            ++k;
        if (k == variable.size() && (entry[k] == '=' || entry[k] == '_')) return true;
    }
    return false;
}

#pragma once
// The time a benchmark's step took.

#include <chrono>

namespace didevod::test {

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace didevod::test

#pragma once
// Points per line: the two grids (kinetics and spectrum) take at most 101
// requested points per bound-bound transition.

#include <cstdint>
#include <string_view>

inline constexpr std::int32_t max_points_per_line_request = 101;

// Raises error 1 " FATAL ERROR:  Number of frequency pts requested per line
// is too large.  [Exception thrown in -routine-]".
void raise_too_many_line_points(std::string_view routine);

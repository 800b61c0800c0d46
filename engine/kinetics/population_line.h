#pragma once
// A line of a zone's population table, the bytes of the format
// "(I6,T13,1PE12.4)" laid out directly: a file holds one per group and zone,
// too many to go through the format interpreter.

#include <cstddef>
#include <cstdint>

namespace population_file {

// The line with its line end.
inline constexpr std::size_t population_line_size = 25;

// Writes the line of group `index` holding `population` at `line`, which
// holds population_line_size characters.
void put_population_line(char* line, std::int32_t index, double population);

}  // namespace population_file

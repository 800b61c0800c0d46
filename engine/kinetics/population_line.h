#pragma once
// A line of a zone's population table, the bytes of the format
// "(I6,T13,1PE12.4)" laid out directly: a file holds one per group and zone,
// too many to go through the format interpreter.

#include <cstddef>
#include <cstdint>
#include <string>

namespace population_file {

// The line with its line end.
inline constexpr std::size_t population_line_size = 25;

// Appends the line of group `index` holding `population`.
void append_population_line(std::string& block, std::int32_t index, double population);

}  // namespace population_file

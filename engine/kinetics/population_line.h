#pragma once
// Lines of a zone's block in the population file, laid out directly: a file
// holds one population line per group and zone, too many to go through the
// format interpreter, and one zone line per zone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace population_file {

// The line with its line end.
inline constexpr std::size_t population_line_size = 25;

// Writes the line of group `index` holding `population` at `line`, which
// holds population_line_size characters: the bytes of the format
// "(I6,T13,1PE12.4)".
void put_population_line(char* line, std::int32_t index, double population);

// Writes the populations into the population columns of successive lines
// laid out by put_population_line(), the first at `first_line`: lines of the
// same group differ only there.
void put_populations(char* first_line, std::span<const double> populations);

// Appends the line that opens the table of zone `zone` (hydro zone
// `hydro_zone`) with its line end: the bytes of "(A,I6,A,I6)" with
// "# DCA zone index = " and "       Hydro zone index = ", and in a local
// block "(A,I6,A,I6,A,1PE12.4)" with "   Electron density : " and the
// electron density.
void append_zone_line(std::string& text, std::int32_t zone, std::int32_t hydro_zone,
                      std::optional<double> electron_density);

}  // namespace population_file

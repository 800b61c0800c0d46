#pragma once
// Columns and fixed texts shared by the population file's writer and reader.

#include <string_view>

namespace population_file {

inline constexpr int format_type = 3;
inline constexpr int preamble_lines = 7;

// Line 1: "#  File format type:" then the type in columns 21-24.
inline constexpr int format_type_first_column = 21;
inline constexpr int format_type_last_column = 24;
// Level and group count lines: the count in columns 33-38.
inline constexpr int count_first_column = 33;
inline constexpr int count_last_column = 38;
// Level lines: the configuration from column 73 to the end of the line.
inline constexpr int configuration_column = 73;
// Zone lines: zone index, and in local blocks the electron density; the
// columns moved with format type 3.
inline constexpr int zone_index_first_column = 20;
inline constexpr int zone_index_last_column = 25;
inline constexpr int zone_index_last_column_before_3 = 22;
inline constexpr int elec_density_first_column = 80;
inline constexpr int elec_density_first_column_before_3 = 74;
inline constexpr int elec_density_width = 12;
// Population lines: the population in columns 13-24.
inline constexpr int population_first_column = 13;
inline constexpr int population_last_column = 24;

// Lines between the tables: "#" and the separator before each count line,
// the three lines after it, the six title lines of the map.
inline constexpr int lines_after_count = 3;
inline constexpr int lines_before_group_count = 2;
inline constexpr int map_title_lines = 6;
// Zone blocks: two lines before the zone line, two after it.
inline constexpr int lines_before_zone_line = 2;
inline constexpr int lines_after_zone_line = 2;

// Widest values the integer columns hold.
inline constexpr long long widest_index = 999999;  // I6
inline constexpr long long widest_small = 99;      // I2: atomic number, ion stage
inline constexpr long long widest_weight = 9999;   // I4: statistical weight

inline constexpr std::string_view read_error_detail = "Problem reading population output file.";

}  // namespace population_file

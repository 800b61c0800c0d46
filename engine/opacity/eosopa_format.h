#pragma once
// What each format number carries (formats above 7 read as 7 where a
// reader takes them at all).

#include <cstdint>
#include <string>
#include <string_view>

inline bool has_element_block(std::int32_t format) { return format >= 4; }
inline bool has_ignored_header_lines(std::int32_t format) { return format >= 5; }
inline bool has_opacity_flag(std::int32_t format) { return format >= 6; }
inline bool has_aux_ids(std::int32_t format) { return format >= 7; }
inline bool has_derivative_tables(std::int32_t format) { return format <= 5; }
inline bool format_is_known(std::int32_t format) { return format >= 1 && format <= 7; }

// Text element fields: ion stages in 6 columns from column 30, atomic
// numbers and identifiers in 8 from column 28, fractions in 8 from column
// 24; element e (from 1) moves them 8, 10 and 10 columns right.
inline int stage_column(int e) { return 30 + 8 * (e - 1); }
inline int number_column(int e) { return 28 + 10 * (e - 1); }
inline int fraction_column(int e) { return 24 + 10 * (e - 1); }

inline constexpr std::int32_t max_text_elements = 5;
inline constexpr std::int32_t max_record_elements = 100;
inline constexpr std::int32_t unformatted_marker = 99;
inline constexpr int comment_record_bytes = 80;
// The ignored record of formats 5 to 7: two doubles and an integer.
inline constexpr int ignored_record_bytes = 2 * 8 + 4;

// Engine error 2 of both readers for a format outside 1 to 7.
void raise_unknown_format(std::int32_t table);

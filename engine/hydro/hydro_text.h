#pragma once
// Text helpers of the simulation-data input: names as the files and the
// workspace give them, and messages composed from several pieces.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class engine_text_array;

// The text up to its first NUL, without trailing blanks.
std::string clean_name(std::string_view text);

// A name is blank when its first character is a blank (or it is empty).
bool is_blank_name(std::string_view text);

// `text` cut or blank-padded to `length` characters.
std::string padded_text(std::string_view text, std::size_t length);

// One free-format line: a leading blank, then the pieces one after another,
// cut to the buffer length the message is stored in.
std::string free_format_message(std::initializer_list<std::string_view> pieces,
                                std::size_t buffer_length);

// The positions (from 1, ascending) of every entry among the first
// `entries` of `table` whose cleaned text equals the cleaned `wanted` name,
// case included. A file may give one name to several variables: whoever
// reads one of them by name or by position reads one of these.
std::vector<std::int32_t> find_names(const engine_text_array& table, std::int32_t entries,
                                     std::string_view wanted);

// The last of find_names; 0 when there is none.
std::int32_t find_name(const engine_text_array& table, std::int32_t entries,
                       std::string_view wanted);

#pragma once

// The engine's one Fortran-style I/O facility. Readers and writers of engine
// files call these functions and never format or parse numbers themselves.
//
// Formatted records (see fortran_format.h for the edit descriptors):
//   write_formatted(unit, format, {items})   one or more records to a unit
//   write_formatted(text, format, {items})   the same into a string; records
//                                            are separated by '\n'
//   read_formatted(unit, format, {items})    fixed-column input from a unit
//   read_formatted(text, format, {items})    the same from a string ('\n'
//                                            separates records)
// Output: a value that does not fit fills its field with asterisks; rounding
// is the correct rounding of the binary value, ties to even.
// Input: blanks inside a numeric field are ignored, an all-blank field reads
// 0, a record shorter than the columns asked is padded with blanks; reals take
// "E", "e", "D", "d" or a sign alone as exponent mark; without a decimal point
// the last d digits of an Fw.d or Ew.d field are decimals; with a scale factor
// k an E or D field without an exponent reads as the number written divided
// by 10^k. A malformed field gives io_status::bad_field.
//
// Records laid out by the caller, for writers of one fixed line shape that
// is too hot for a format: the fields are edited exactly as the Iw and
// kPEw.d descriptors edit them, and the records go out in one write.
//   edit_integer(field, value)                  Iw, w = field.size()
//   edit_exponent(field, decimals, scale, value) kPEw.d, w = field.size()
//   edit_exponent_column(first_field, stride, width, decimals, scale, values)
//                                               kPEw.d of each value, the one
//                                               of values[i] at first_field +
//                                               i * stride
//   write_records(unit, text)                   text holds whole records,
//                                               each ended by '\n'
//
// Column fields, for readers that describe a record layout as data:
//   read_integer_field(record, first_column, last_column, value)
//   read_real_field(record, first_column, last_column, value, decimals, scale)
//
// Free format (list-directed) output: the record begins with one blank; texts
// follow without separators; an integer is right-aligned in 12 columns; a
// double is written as 1PE24.16 and a float as 1PE15.8 (two-digit exponents
// as "E+dd", three-digit ones as "+ddd"). Into a fixed-length buffer the text
// is blank-padded and what does not fit is lost.
//
// List-directed input: items separated by blanks, commas or line ends, over as
// many lines as needed; "r*c" repeats c r times; an empty item (",,", "r*")
// leaves its variable unchanged; "/" ends the read leaving the rest unchanged.
// The rest of the last line read is skipped. An integer item holding a real is
// io_status::bad_field; end of file before all items is io_status::end_of_file
// with the items read so far kept.
//
// Unformatted sequential records: a 4-byte little-endian byte count, the data
// and the count again. Items are written in their own width (4-byte integers,
// 4- and 8-byte IEEE reals, texts with their length), little-endian. A read
// that asks fewer bytes than the record holds skips the rest; more is
// io_status::record_too_short. End of file at a record boundary is
// io_status::end_of_file. Length markers are checked against the file before
// anything is read.
//
// Every function returns a status of fortran_status.h (0 ok, < 0 end of file,
// > 0 error); none throws or ends the process.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/state/fortran_format.h"
#include "engine/state/fortran_items.h"
#include "engine/state/fortran_status.h"
#include "engine/state/fortran_units.h"

namespace didevod::fortran {

int write_formatted(int unit, const Format& format, std::span<const OutItem> items);
int write_formatted(int unit, const Format& format, std::initializer_list<OutItem> items);
int write_formatted(std::string& text, const Format& format, std::span<const OutItem> items);
int write_formatted(std::string& text, const Format& format, std::initializer_list<OutItem> items);

void edit_integer(std::span<char> field, std::int64_t value);
void edit_exponent(std::span<char> field, int decimals, int scale, double value);
void edit_exponent_column(char* first_field, std::size_t stride, std::size_t width, int decimals, int scale,
                          std::span<const double> values);
int write_records(int unit, std::string_view text);

int read_formatted(int unit, const Format& format, std::span<const InItem> items);
int read_formatted(int unit, const Format& format, std::initializer_list<InItem> items);
int read_formatted(std::string_view text, const Format& format, std::span<const InItem> items);
int read_formatted(std::string_view text, const Format& format, std::initializer_list<InItem> items);

int read_integer_field(std::string_view record, int first_column, int last_column, std::int32_t& value);
int read_real_field(std::string_view record, int first_column, int last_column, double& value,
                    int decimals = 0, int scale = 0);

int write_free(int unit, std::initializer_list<OutItem> items);
void write_free(std::span<char> buffer, std::initializer_list<OutItem> items);
std::string free_format(std::initializer_list<OutItem> items);

int read_list(int unit, std::span<const InItem> items);
int read_list(int unit, std::initializer_list<InItem> items);
int read_list(std::string_view text, std::span<const InItem> items);
int read_list(std::string_view text, std::initializer_list<InItem> items);

int write_unformatted(int unit, std::span<const OutItem> items);
int write_unformatted(int unit, std::initializer_list<OutItem> items);
int read_unformatted(int unit, std::span<const InItem> items);
int read_unformatted(int unit, std::initializer_list<InItem> items);

}  // namespace didevod::fortran

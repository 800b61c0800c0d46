#pragma once

// Editing of single fields, shared by the formatted, free-format and
// list-directed transfers. Internal to the I/O facility.

#include <cstdint>
#include <string_view>

namespace didevod::fortran::edit {

// Output: each writes exactly `width` characters at `field`; a value that does
// not fit fills the field with asterisks.
void put_integer(char* field, int width, std::int64_t value, int min_digits);
void put_fixed(char* field, int width, int decimals, double value);
// exponent_digits > 0 writes the exponent with exactly that many digits
// after the letter and the sign (the Ee form).
void put_exponent(char* field, int width, int decimals, int scale, char letter, double value,
                  int exponent_digits = 0);
void put_text(char* field, int width, std::string_view text);

// Input of fixed fields: blanks are ignored, an all-blank field is 0.
// Returns an io_status value.
int get_integer(std::string_view field, std::int32_t& value);
// Without a decimal point the last `decimals` digits are decimals; without an
// exponent the value is divided by 10^scale.
int get_real(std::string_view field, int decimals, int scale, double& value);
int get_real(std::string_view field, int decimals, int scale, float& value);

// Input of list-directed items: the token holds no blanks, no separators.
int get_list_integer(std::string_view token, std::int32_t& value);
int get_list_real(std::string_view token, double& value);
int get_list_real(std::string_view token, float& value);

}  // namespace didevod::fortran::edit

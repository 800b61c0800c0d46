#pragma once

// Decimal digits of output fields. Internal to the I/O facility.

#include <array>
#include <cstring>

namespace didevod::fortran::edit {

// "00" to "99".
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Writes the two digits of `pair` (below 100) at `out`.
inline void put_digit_pair(char* out, unsigned pair) { std::memcpy(out, &digit_pairs[2 * pair], 2); }

// Writes the first `significant` decimal digits of `magnitude` (positive and
// finite) at `digits`, the exact binary value correctly rounded with ties to
// even; returns the decimal exponent of the first digit (1.5 gives "15" and
// 0 for two digits).
int scientific_digits(double magnitude, int significant, char* digits);

// The five significant digits of `magnitude` (positive and finite), rounded
// as above, as "d.dddd" at `text`; returns the decimal exponent of the first
// digit. The mantissa of every 1PEw.4 field.
int put_five_digit_mantissa(double magnitude, char* text);

}  // namespace didevod::fortran::edit

#pragma once

// Decimal digits of output fields. Internal to the I/O facility.

#include <array>
#include <bit>
#include <cstdint>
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

// The five digits of most values come quicker from one product of doubles:
// a power of ten within 2^-53 of the exact one times the value is the exact
// product to within 2.3e-11 at 10^5, and the half added for the rounding
// moves it by at most 2^-37 more, which settles the rounding for every value
// more than 2^-26 from a half-way point.
inline constexpr int least_quick_power = -300;
inline constexpr int greatest_quick_power = 300;
// 10^q for q from least_quick_power to greatest_quick_power, each the double
// nearest to it.
extern const std::array<double, greatest_quick_power - least_quick_power + 1> quick_powers_of_ten;

// The five significant digits of `magnitude` (positive), rounded as
// scientific_digits() rounds them, as a whole number in [10^4, 10^5), and the
// decimal exponent of the first digit; false for a value that close to a
// half-way point, for zero, for values beyond 10^-289 to 10^289 (where a
// power would leave the doubles) and for those that are not finite.
inline bool quick_five_digits(double magnitude, std::uint32_t& whole, int& exponent) {
    const int biased = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
    if (biased < 1023 - 960 || biased > 1023 + 960) return false;
    // The value lies in decade `low` or the next (floor(b log10 2) for a
    // value in [2^b, 2^(b+1))); of the products for both, the one below 10^5
    // is kept.
    const int low = ((biased - 1023) * 78913) >> 18;
    const double* scale = &quick_powers_of_ten[static_cast<std::size_t>(3 - low - least_quick_power)];
    const double in_low_decade = magnitude * scale[1];
    const double in_next_decade = magnitude * scale[0];
    const bool next_decade = in_low_decade >= 1e5;
    // Rounded by truncation of the value plus a half, which is exact but
    // next to a half-way point, where the sum lies next to a whole number.
    const double rounded_up = (next_decade ? in_next_decade : in_low_decade) + 0.5;
    const auto truncated = static_cast<std::int32_t>(rounded_up);
    const double above = rounded_up - truncated;
    constexpr double margin = 0x1p-26;
    if (above < margin || above > 1 - margin) [[unlikely]]
        return false;
    whole = static_cast<std::uint32_t>(truncated);
    exponent = low + (next_decade ? 1 : 0);
    if (whole == 100000) [[unlikely]] {
        whole = 10000;
        ++exponent;
    }
    return true;
}

// Writes `whole` (in [10^4, 10^5)) as "d.dddd" at `text`. The digits come by
// multiplication: whole * 2^32 / 10^4 (the factor rounded up) holds the first
// digit above its low 32 bits and the other four as a fraction, two of which
// each multiplication by 100 brings up. The factor's excess grows to less
// than 0.07 of a unit of the last pair, so it never reaches the next digit.
inline void put_five_digit_mantissa(std::uint32_t whole, char* text) {
    std::uint64_t scaled = std::uint64_t{whole} * 429497;
    text[0] = static_cast<char>('0' + (scaled >> 32));
    text[1] = '.';
    scaled = (scaled & 0xffffffff) * 100;
    put_digit_pair(text + 2, static_cast<unsigned>(scaled >> 32));
    scaled = (scaled & 0xffffffff) * 100;
    put_digit_pair(text + 4, static_cast<unsigned>(scaled >> 32));
}

}  // namespace didevod::fortran::edit

#pragma once

// The fields of hot record layouts the quick way: plain Iw fields of up to
// seven digits and 1PEw.4 fields of most values, each laid out in a few
// whole-word stores, the first character in the lowest byte of a word. Each
// returns false, having written nothing, where it does not apply, and the
// general editing takes over; where it applies it writes the bytes the
// general editing writes. Internal to the I/O facility.

#include "engine/state/fortran_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace didevod::fortran::edit {

static_assert(std::endian::native == std::endian::little, "fields are laid out in words, first character lowest");

inline constexpr std::uint64_t eight_blanks = 0x2020202020202020ULL;
inline constexpr std::uint64_t eight_zeros = 0x3030303030303030ULL;

// The eight decimal digits of n (below 10^8) as characters, leading zeros
// included. The halves of four digits split into pairs and the pairs into
// digits, all lanes at once; each division is a multiplication that is
// exact over the lane's range.
inline std::uint64_t eight_digit_characters(std::uint32_t n) {
    std::uint64_t lanes = n / 10000 | std::uint64_t{n % 10000} << 32;
    std::uint64_t high = (lanes * 10486 >> 20) & 0x0000007F0000007FULL;
    lanes = high | (lanes - high * 100) << 16;
    high = (lanes * 103 >> 10) & 0x000F000F000F000FULL;
    lanes = high | (lanes - high * 10) << 8;
    return lanes | eight_zeros;
}

// Iw for 4 <= w <= 16 and a value below 10^7 in magnitude that fits.
inline bool put_quick_integer(char* field, int width, std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude >= 10000000 || width < 4 || width > 16) return false;
    std::uint64_t text = eight_digit_characters(static_cast<std::uint32_t>(magnitude));
    // Below 10^7 the first of the eight digits is a zero, room for the sign;
    // zero keeps its last digit.
    const int leading_zeros = std::min(std::countr_zero(text ^ eight_zeros) / 8, 7);
    if (8 - leading_zeros + (negative ? 1 : 0) > width) return false;
    text ^= (text ^ eight_blanks) & ((std::uint64_t{1} << (8 * leading_zeros)) - 1);
    if (negative) text ^= std::uint64_t{' ' ^ '-'} << (8 * (leading_zeros - 1));
    if (width >= 8) {
        std::memcpy(field, &eight_blanks, 8);
        std::memcpy(field + width - 8, &text, 8);
    } else {
        // The last `width` characters, as two words of four that may overlap.
        const auto first = static_cast<std::uint32_t>(text >> (8 * (8 - width)));
        const auto last = static_cast<std::uint32_t>(text >> 32);
        std::memcpy(field, &first, 4);
        std::memcpy(field + width - 4, &last, 4);
    }
    return true;
}

// The exponent parts of plain E fields with one digit before the point, for
// every decimal exponent quick_five_digits() gives: "E+dd", "E-dd" and, past
// 99, "+ddd", "-ddd".
inline constexpr int least_quick_exponent = -300;
inline constexpr int greatest_quick_exponent = 300;

inline constexpr auto quick_exponent_marks = [] {
    std::array<std::array<char, 4>, greatest_quick_exponent - least_quick_exponent + 1> marks{};
    for (int exponent = least_quick_exponent; exponent <= greatest_quick_exponent; ++exponent) {
        const int magnitude = exponent < 0 ? -exponent : exponent;
        const char sign = exponent < 0 ? '-' : '+';
        const auto digit = [magnitude](int place) { return static_cast<char>('0' + magnitude / place % 10); };
        marks[static_cast<std::size_t>(exponent - least_quick_exponent)] =
            magnitude > 99 ? std::array<char, 4>{sign, digit(100), digit(10), digit(1)}
                           : std::array<char, 4>{'E', sign, digit(10), digit(1)};
    }
    return marks;
}();

// 1PEw.4 for 11 <= w <= 19 and the values quick_five_digits() takes.
inline bool put_quick_five_digit_exponent(char* field, int width, double value) {
    std::uint32_t whole = 0;
    int exponent = 0;
    if (width < 11 || width > 19 || !quick_five_digits(std::fabs(value), whole, exponent)) return false;
    // Blanks, then in the last eleven columns the sign or a blank, "d.dddd"
    // and the exponent part.
    std::memcpy(field, &eight_blanks, 8);
    char* const text = field + (width - 11);
    text[0] = value < 0 ? '-' : ' ';
    put_five_digit_mantissa(whole, text + 1);
    std::memcpy(text + 7, quick_exponent_marks[static_cast<std::size_t>(exponent - least_quick_exponent)].data(), 4);
    return true;
}

}  // namespace didevod::fortran::edit

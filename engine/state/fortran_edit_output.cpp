// Output editing of one field. Decimal digits are the exact binary value
// correctly rounded (ties to even), so the fields show what Fortran shows.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/state/fortran_edit.h"
#include "engine/state/fortran_digits.h"
#include "engine/state/fortran_quick_fields.h"

namespace didevod::fortran::edit {

namespace {

// Large enough for any field the format parser accepts: at most 309 integer
// digits of a double and 1000 decimals.
constexpr std::size_t scratch_size = 1400;

void fill_stars(char* field, int width) { std::memset(field, '*', static_cast<std::size_t>(width)); }

// Copies and blanks of the few characters of a field: up to 16 go in two
// overlapping moves of a fixed size, cheaper than a call to the library.
template <std::size_t size>
void move_fixed(char* out, const char* in) {
    char chunk[size];
    std::memcpy(chunk, in, size);
    std::memcpy(out, chunk, size);
}

void move_short(char* out, const char* in, std::size_t count) {
    if (count >= 8) {
        move_fixed<8>(out, in);
        move_fixed<8>(out + count - 8, in + count - 8);
    } else if (count >= 4) {
        move_fixed<4>(out, in);
        move_fixed<4>(out + count - 4, in + count - 4);
    } else if (count > 0) {
        out[0] = in[0];
        out[count / 2] = in[count / 2];
        out[count - 1] = in[count - 1];
    }
}

char* copy_chars(char* out, const char* in, std::size_t count) {
    if (count > 16) {
        std::memcpy(out, in, count);
    } else {
        move_short(out, in, count);
    }
    return out + count;
}

void put_blanks(char* out, std::size_t count) {
    if (count > 16) {
        std::memset(out, ' ', count);
    } else {
        move_short(out, "                ", count);
    }
}

// Right-aligns `length` characters of `text` in the field, with an optional
// minus sign in front; asterisks when they do not fit.
void put_right_aligned(char* field, int width, bool negative, const char* text, std::size_t length) {
    const std::size_t needed = length + (negative ? 1 : 0);
    const auto room = static_cast<std::size_t>(std::max(width, 0));
    if (needed > room) return fill_stars(field, width);
    const std::size_t blanks = room - needed;
    put_blanks(field, blanks);
    char* out = field + blanks;
    if (negative) *out++ = '-';
    copy_chars(out, text, length);
}

void put_not_finite(char* field, int width, double value) {
    if (std::isnan(value)) return put_right_aligned(field, width, false, "NaN", 3);
    const bool negative = value < 0;
    if (width - (negative ? 1 : 0) >= 8) return put_right_aligned(field, width, negative, "Infinity", 8);
    put_right_aligned(field, width, negative, "Inf", 3);
}

bool has_nonzero_digit(const char* begin, const char* end) {
    return std::any_of(begin, end, [](char c) { return c >= '1' && c <= '9'; });
}

// Writes the exponent part of an E or D field at `out`: the letter, the
// sign and exactly `digits` digits; false when the exponent needs more.
bool append_fixed_exponent(char* out, char letter, int exponent, int digits) {
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    const int magnitude = std::abs(exponent);
    if (magnitude >= limit) return false;
    *out++ = letter;
    *out++ = exponent < 0 ? '-' : '+';
    for (int place = limit / 10; place > 0; place /= 10) *out++ = static_cast<char>('0' + magnitude / place % 10);
    return true;
}

// Writes the exponent part of an E or D field at `out`, of the plain form
// ("E+dd", "+ddd"), or of exactly `digits` digits when that is positive;
// false when it needs more than three digits, or more than `digits`.
bool append_exponent(char* out, char letter, int exponent, int digits) {
    if (digits > 0) return append_fixed_exponent(out, letter, exponent, digits);
    const int magnitude = std::abs(exponent);
    if (magnitude > 999) return false;
    if (magnitude <= 99) *out++ = letter;
    *out++ = exponent < 0 ? '-' : '+';
    if (magnitude > 99) *out++ = static_cast<char>('0' + magnitude / 100);
    put_digit_pair(out, static_cast<unsigned>(magnitude % 100));
    return true;
}

// Number of decimal digits of n, none for zero.
int decimal_length(std::uint64_t n) {
    if (n == 0) return 0;
    int length = 1;
    for (std::uint64_t bound = 10; length < 20 && n >= bound; bound *= 10) ++length;
    return length;
}

// Writes the `significant` digits of a finite value at `digits`; returns the
// exponent of the form 0.d1d2... * 10^exponent (0 for zero).
int put_significant_digits(char* digits, int significant, double value) {
    if (value == 0) {
        std::memset(digits, '0', static_cast<std::size_t>(significant));
        return 0;
    }
    return scientific_digits(std::fabs(value), significant, digits) + 1;
}

}  // namespace

void put_integer(char* field, int width, std::int64_t value, int min_digits) {
    if (min_digits < 0 && put_quick_integer(field, width, value)) return;
    std::uint64_t magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // Iw.0 shows nothing for zero, Iw one digit at least, Iw.m leading zeros
    // up to m digits.
    const int count = std::max(decimal_length(magnitude), min_digits < 0 ? 1 : min_digits);
    if (count + (value < 0 ? 1 : 0) > width) return fill_stars(field, width);
    char* const first = field + (width - count);
    // Digits from the right, two at a time, then the leading zeros.
    char* out = field + width;
    for (; magnitude >= 10; magnitude /= 100) {
        out -= 2;
        put_digit_pair(out, static_cast<unsigned>(magnitude % 100));
    }
    if (magnitude != 0) *--out = static_cast<char>('0' + magnitude);
    while (out != first) *--out = '0';
    if (value < 0) *--out = '-';
    put_blanks(field, static_cast<std::size_t>(out - field));
}

void put_fixed(char* field, int width, int decimals, double value) {
    if (!std::isfinite(value)) return put_not_finite(field, width, value);
    const double magnitude = std::fabs(value);
    // Reject values with more integer digits than the field before
    // converting them (a double has at most 309).
    if (width <= 308 && magnitude >= std::pow(10.0, width)) return fill_stars(field, width);
    char text[scratch_size];
    char* end = std::to_chars(text, text + sizeof text - 1, magnitude, std::chars_format::fixed, decimals).ptr;
    if (decimals == 0) *end++ = '.';
    const char* begin = text;
    const bool negative = std::signbit(value) && has_nonzero_digit(begin, end);
    const std::size_t length = static_cast<std::size_t>(end - begin);
    // The zero before the point is optional: drop it when the field is tight,
    // but only when a decimal digit remains (Fw.0 never shows a bare point).
    if (begin[0] == '0' && decimals > 0 && length + (negative ? 1 : 0) > static_cast<std::size_t>(width)) ++begin;
    put_right_aligned(field, width, negative, begin, static_cast<std::size_t>(end - begin));
}

void put_exponent(char* field, int width, int decimals, int scale, char letter, double value, int exponent_digits) {
    if (!std::isfinite(value)) return put_not_finite(field, width, value);
    // Significant digits shown: d+k for the 0.ddd forms (k <= 0), d+1 when k
    // digits stand before the point.
    const int significant = scale <= 0 ? decimals + scale : decimals + 1;
    const auto shown = static_cast<std::size_t>(significant);
    // Sign, the 0.ddd forms ("0.", -k zeros, the digits; the zero before the
    // point is dropped when the field is tight) or k digits, "." and the
    // rest, then the exponent part, which in the plain form always takes
    // four characters.
    const bool negative = std::signbit(value) && value != 0;
    const std::size_t zeros = scale <= 0 ? static_cast<std::size_t>(-scale) : 0;
    const std::size_t mark_length = exponent_digits > 0 ? static_cast<std::size_t>(exponent_digits) + 2 : 4;
    std::size_t length = (negative ? 1 : 0) + zeros + shown + 1 + mark_length;
    const auto room = static_cast<std::size_t>(std::max(width, 0));
    const bool leading_zero = scale <= 0 && length + 1 <= room;
    if (leading_zero) ++length;
    if (length > room) return fill_stars(field, width);
    char* out = field + (room - length);
    put_blanks(field, static_cast<std::size_t>(out - field));
    if (negative) *out++ = '-';
    if (leading_zero) *out++ = '0';
    int exponent = 0;  // value = 0.d1d2... * 10^exponent
    if (scale > 0) {
        // The digits go one place to the right of their own, and the first k
        // move back in front of the point.
        exponent = put_significant_digits(out + 1, significant, value);
        for (int i = 0; i < scale; ++i) out[i] = out[i + 1];
        out[scale] = '.';
    } else {
        *out++ = '.';
        if (zeros > 0) std::memset(out, '0', zeros);
        exponent = put_significant_digits(out + zeros, significant, value);
    }
    if (!append_exponent(field + (room - mark_length), letter,
                         value == 0 ? 0 : exponent - scale, exponent_digits))
        fill_stars(field, width);
}

void put_text(char* field, int width, std::string_view text) {
    // An empty view may have no data pointer at all, so nothing is copied
    // from it (not even zero bytes).
    const std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        if (w > 0) std::memcpy(field, text.data(), w);
        return;
    }
    std::memset(field, ' ', w - text.size());
    if (!text.empty()) std::memcpy(field + (w - text.size()), text.data(), text.size());
}

}  // namespace didevod::fortran::edit

// Output editing of one field. Decimal digits are the exact binary value
// correctly rounded (ties to even), so the fields show what Fortran shows:
// a few digits come from the value scaled by powers of ten, the rest and the
// near-ties from std::to_chars with a precision.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/state/fortran_edit.h"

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
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return true;
}

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// "00" to "99".
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Most digits the scaled form below gives: its rounding error then stays
// far below the distance that decides a digit.
constexpr int most_scaled_digits = 9;

// The value times 10^shift, by exact powers of ten up to 10^22, each step
// one correctly rounded operation; returns the number of steps.
int scale_by_power_of_ten(double value, int shift, double& scaled) {
    constexpr std::size_t largest = exact_powers_of_ten.size() - 1;
    const double step = exact_powers_of_ten[largest];
    auto k = static_cast<std::size_t>(std::abs(shift));
    int steps = 1;
    scaled = value;
    for (; k > largest; k -= largest, ++steps) scaled = shift >= 0 ? scaled * step : scaled / step;
    scaled = shift >= 0 ? scaled * exact_powers_of_ten[k] : scaled / exact_powers_of_ten[k];
    return steps;
}

// scientific_digits() for a few digits without a decimal conversion: the
// value is scaled to `significant` digits before the point (one rounding
// within 10^±22, one more for each further 10^22) and rounded to a whole
// number. False, leaving the exact conversion to decide, when the scaled
// value lies within its rounding error of a half-way point.
bool scaled_scientific_digits(double magnitude, int significant, char* digits, int& exponent) {
    if (significant < 1 || significant > most_scaled_digits || !std::isnormal(magnitude)) return false;
    // The exponent field of a normal double: magnitude lies in [2^(b-1), 2^b),
    // so its decimal exponent is floor((b-1) log10 2) or one more; the
    // product in integers is that floor for |b| < 1650.
    const int binary_exponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1022;
    int decimal_exponent = ((binary_exponent - 1) * 78913) >> 18;
    const double top = exact_powers_of_ten[static_cast<std::size_t>(significant)];
    double scaled = 0.0;
    int roundings = scale_by_power_of_ten(magnitude, significant - 1 - decimal_exponent, scaled);
    if (scaled >= top) {
        ++decimal_exponent;
        roundings = scale_by_power_of_ten(magnitude, significant - 1 - decimal_exponent, scaled);
    }
    // scaled < 10^9, so truncation is its floor.
    const double fraction = scaled - static_cast<double>(static_cast<std::uint32_t>(scaled));
    // Each rounding is at most scaled * 2^-53 (to first order, with at most
    // 16 of them); twice their sum is kept clear of the tie.
    if (std::fabs(fraction - 0.5) <= roundings * scaled * 0x1p-52) return false;
    // Away from the tie the sum cannot cross a whole number through its own
    // rounding (at most ulp(scaled)), so it rounds to nearest, and the
    // digits need not wait for the test above.
    auto rounded = static_cast<std::uint32_t>(scaled + 0.5);
    if (rounded == static_cast<std::uint32_t>(top)) {
        rounded /= 10;
        ++decimal_exponent;
    }
    // Two digits at a time, which halves the chain of divisions.
    int i = significant;
    for (; i >= 2; i -= 2) {
        std::memcpy(digits + i - 2, &digit_pairs[2 * (rounded % 100)], 2);
        rounded /= 100;
    }
    if (i == 1) digits[0] = static_cast<char>('0' + rounded);
    exponent = decimal_exponent;
    return true;
}

// The first `significant` decimal digits of a positive value, correctly
// rounded; returns the decimal exponent of the first digit.
int scientific_digits(double magnitude, int significant, char* digits) {
    if (int exponent = 0; scaled_scientific_digits(magnitude, significant, digits, exponent)) return exponent;
    char text[scratch_size];
    const char* end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, significant - 1).ptr;
    // text: d[.ddd]e±xx[x]
    digits[0] = text[0];
    const char* mark = text + 1;
    if (significant > 1) {
        std::memcpy(digits + 1, text + 2, static_cast<std::size_t>(significant - 1));
        mark = text + 1 + significant;
    }
    int exponent = 0;
    for (const char* p = mark + 2; p != end; ++p) exponent = exponent * 10 + (*p - '0');
    return mark[1] == '-' ? -exponent : exponent;
}

}  // namespace

void put_integer(char* field, int width, std::int64_t value, int min_digits) {
    std::uint64_t magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // Iw.0 shows nothing for zero; Iw shows one digit at least.
    const int least = min_digits < 0 ? 1 : min_digits;
    // Digits from the right, the leading zeros of Iw.m among them.
    char* out = field + width;
    for (int written = 0; magnitude != 0 || written < least; ++written) {
        if (out == field) return fill_stars(field, width);
        *--out = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (value < 0) {
        if (out == field) return fill_stars(field, width);
        *--out = '-';
    }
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
    char digits[scratch_size];
    int exponent = 0;  // value = 0.d1d2... * 10^exponent
    if (value == 0) {
        std::memset(digits, '0', shown);
    } else {
        exponent = scientific_digits(std::fabs(value), significant, digits) + 1;
    }
    // Sign, the 0.ddd forms ("0.", -k zeros, the digits; the zero before the
    // point is dropped when the field is tight) or k digits, "." and the
    // rest, then the exponent part, which in the plain form always takes
    // four characters.
    const bool negative = std::signbit(value) && value != 0;
    const std::size_t zeros = scale <= 0 ? static_cast<std::size_t>(-scale) : 0;
    const std::size_t mark_length = exponent_digits > 0 ? static_cast<std::size_t>(exponent_digits) + 2 : 4;
    std::size_t length = (negative ? 1 : 0) + zeros + shown + 1 + mark_length;
    const bool leading_zero = scale <= 0 && length + 1 <= static_cast<std::size_t>(width);
    if (leading_zero) ++length;
    if (length > static_cast<std::size_t>(width)) return fill_stars(field, width);
    char* out = field + (static_cast<std::size_t>(width) - length);
    if (!append_exponent(out + (length - mark_length), letter, value == 0 ? 0 : exponent - scale, exponent_digits))
        return fill_stars(field, width);
    put_blanks(field, static_cast<std::size_t>(out - field));
    if (negative) *out++ = '-';
    if (leading_zero) *out++ = '0';
    const std::size_t before_point = scale <= 0 ? 0 : static_cast<std::size_t>(scale);
    out = copy_chars(out, digits, before_point);
    *out++ = '.';
    std::memset(out, '0', zeros);
    out += zeros;
    copy_chars(out, digits + before_point, shown - before_point);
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

// Input editing of one field or list item. A real is rebuilt as a plain
// decimal text with its exponent already adjusted for implied decimals and
// the scale factor, then converted once, so the result is the floating-point
// number nearest the decimal value written.

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/state/fortran_edit.h"
#include "engine/state/fortran_status.h"

namespace didevod::fortran::edit {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q'; }

// Exponents beyond this cannot change the result (under- or overflow anyway);
// capping keeps the arithmetic in range.
constexpr long exponent_cap = 100000;

int parse_integer_text(std::string_view text, bool skip_blanks, std::int32_t& value) {
    bool negative = false;
    bool seen_sign = false;
    bool seen_digit = false;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (is_blank(c)) {
            if (skip_blanks) continue;
            return io_status::bad_field;
        }
        if ((c == '+' || c == '-') && !seen_sign && !seen_digit) {
            seen_sign = true;
            negative = c == '-';
        } else if (is_digit(c)) {
            seen_digit = true;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return io_status::bad_field;
        } else {
            return io_status::bad_field;
        }
    }
    if (seen_sign && !seen_digit) return io_status::bad_field;
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > std::numeric_limits<std::int32_t>::max()) return io_status::bad_field;
    value = static_cast<std::int32_t>(signed_value);
    return io_status::ok;
}

// "NaN", "Inf", "Infinity" with an optional sign, in any letter case.
template <typename Real>
bool parse_not_finite(std::string_view text, Real& value) {
    std::string word;
    for (const char c : text)
        if (!is_blank(c)) word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        word.erase(0, 1);
    }
    if (word == "NAN") {
        value = std::numeric_limits<Real>::quiet_NaN();
        return true;
    }
    if (word == "INF" || word == "INFINITY") {
        value = negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
        return true;
    }
    return false;
}

// The decimal text of a real field: sign, mantissa digits with an optional
// point, and the exponent to apply.
struct DecimalNumber {
    std::string mantissa;  // sign, digits and at most one point
    long exponent = 0;
    bool has_point = false;
    bool has_exponent = false;
    bool has_digit = false;
    int leading_position = 0;  // decimal position of the first nonzero digit, before the exponent
};

int split_decimal(std::string_view text, bool skip_blanks, DecimalNumber& number) {
    std::size_t i = 0;
    const auto next_significant = [&]() {
        while (i < text.size() && skip_blanks && is_blank(text[i])) ++i;
    };
    next_significant();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.mantissa.push_back(text[i++]);
    int integer_digits = 0;
    int fraction_zeros = 0;
    bool nonzero_seen = false;
    for (;; ++i) {
        next_significant();
        if (i >= text.size()) break;
        const char c = text[i];
        if (is_digit(c)) {
            number.has_digit = true;
            if (c != '0') nonzero_seen = true;
            if (!number.has_point && nonzero_seen) ++integer_digits;
            if (number.has_point && !nonzero_seen) ++fraction_zeros;
            number.mantissa.push_back(c);
        } else if (c == '.' && !number.has_point) {
            number.has_point = true;
            number.mantissa.push_back(c);
        } else {
            break;
        }
    }
    number.leading_position = integer_digits > 0 ? integer_digits : -fraction_zeros;
    if (i >= text.size()) return io_status::ok;
    if (!number.has_digit) return io_status::bad_field;

    // Exponent: a letter with an optional sign, or a sign alone.
    number.has_exponent = true;
    if (is_exponent_letter(text[i])) {
        ++i;
        next_significant();
    }
    int sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
    bool exponent_digit = false;
    for (;; ++i) {
        next_significant();
        if (i >= text.size()) break;
        if (!is_digit(text[i])) return io_status::bad_field;
        exponent_digit = true;
        if (number.exponent < exponent_cap) number.exponent = number.exponent * 10 + (text[i] - '0');
    }
    if (!exponent_digit) return io_status::bad_field;
    number.exponent *= sign;
    return io_status::ok;
}

template <typename Real>
int convert_decimal(DecimalNumber& number, Real& value) {
    std::string& text = number.mantissa;
    text.push_back('e');
    char exponent_text[24];
    text.append(exponent_text,
                std::to_chars(exponent_text, exponent_text + sizeof exponent_text, number.exponent).ptr);
    Real result{};
    const auto [end, error] = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), text.data() + text.size(),
                                              result, std::chars_format::scientific);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of the type: too small reads as zero, too large is
        // an error rather than a silent infinity.
        if (number.leading_position + number.exponent > 0) return io_status::bad_field;
        value = text[0] == '-' ? -Real{0} : Real{0};
        return io_status::ok;
    }
    if (error != std::errc{} || end != text.data() + text.size()) return io_status::bad_field;
    value = result;
    return io_status::ok;
}

template <typename Real>
int parse_real_text(std::string_view text, bool skip_blanks, int decimals, int scale, Real& value) {
    DecimalNumber number;
    const int status = split_decimal(text, skip_blanks, number);
    if (status != io_status::ok) return parse_not_finite(text, value) ? io_status::ok : status;
    if (!number.has_digit) {
        // An all-blank field reads 0; a sign or point alone is malformed.
        if (!number.mantissa.empty()) return io_status::bad_field;
        value = 0;
        return io_status::ok;
    }
    if (!number.has_point) number.exponent -= decimals;
    if (!number.has_exponent) number.exponent -= scale;
    return convert_decimal(number, value);
}

// A malformed item leaves `value` unchanged: std::from_chars stores the
// prefix it could read, so it converts into a local first.
template <typename Real>
int parse_list_real_text(std::string_view token, Real& value) {
    // Most items are plain decimal numbers: convert them directly.
    if (!token.empty() && token[0] != '+') {
        Real result{};
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), result);
        if (error == std::errc{} && end == token.data() + token.size()) {
            value = result;
            return io_status::ok;
        }
    }
    if (token.empty()) return io_status::bad_field;
    return parse_real_text(token, false, 0, 0, value);
}

}  // namespace

int get_integer(std::string_view field, std::int32_t& value) { return parse_integer_text(field, true, value); }

int get_real(std::string_view field, int decimals, int scale, double& value) {
    return parse_real_text(field, true, decimals, scale, value);
}

int get_real(std::string_view field, int decimals, int scale, float& value) {
    return parse_real_text(field, true, decimals, scale, value);
}

int get_list_integer(std::string_view token, std::int32_t& value) {
    if (token.empty()) return io_status::bad_field;
    return parse_integer_text(token, false, value);
}

int get_list_real(std::string_view token, double& value) { return parse_list_real_text(token, value); }

int get_list_real(std::string_view token, float& value) { return parse_list_real_text(token, value); }

}  // namespace didevod::fortran::edit

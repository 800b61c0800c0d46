// Digits of E and D fields, the exact binary value correctly rounded.
//
// Up to nine digits come from one 64 x 64-bit product of the value's
// significand with a tabulated power of ten: the product places the value
// between two candidate results to within 2^-28 of a unit, which settles the
// rounding unless the value lies that close to a half-way point. An exact
// half-way point is recognised by divisibility and goes to the even digit;
// any other value that close (about one in 10^8) and longer digit strings
// take std::to_chars with a precision.

#include "engine/state/fortran_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace didevod::fortran::edit {

namespace {

using uint128 = unsigned __int128;

// Most digits the product gives: its error must stay far below a unit.
constexpr int most_product_digits = 9;

// Decimal exponents of the smallest subnormal and of the largest double.
constexpr int least_decimal_exponent = -324;
constexpr int greatest_decimal_exponent = 308;

// The powers of ten that bound the decades of all doubles and scale any of
// them to 1 to 9 digits before the point.
constexpr int least_power = least_decimal_exponent;
constexpr int greatest_power = most_product_digits - 1 - least_decimal_exponent;

// 10^q as mantissa * 2^exponent with mantissa in [2^63, 2^64): the exact
// value's mantissa cut to a whole number, so at most one unit below it.
struct power_of_ten {
    std::uint64_t mantissa;
    int exponent;
};

// Whether the mantissa of 10^q is exact: 5^q is below 2^64 up to q = 27.
constexpr bool is_exact_power(int q) { return q >= 0 && q <= 27; }

// A positive number limbs * 2^exponent, the 256-bit limbs (most significant
// first) with the top bit set. Each step to the next power of ten truncates
// the bits that fall off the end; over the whole table that stays below a
// 2^-240 part, far below the 64 bits kept.
struct wide_power {
    std::array<std::uint64_t, 4> limbs{std::uint64_t{1} << 63, 0, 0, 0};
    int exponent = -255;

    constexpr void shift_left() {
        for (std::size_t i = 0; i < limbs.size(); ++i)
            limbs[i] = limbs[i] << 1 | (i + 1 < limbs.size() ? limbs[i + 1] >> 63 : 0);
        --exponent;
    }
    constexpr void normalize() {
        while (limbs[0] >> 63 == 0) shift_left();
    }
    constexpr void times_ten() {
        // Four bits of room first, then the product from the low limb up.
        for (std::size_t i = limbs.size(); i-- > 0;)
            limbs[i] = limbs[i] >> 4 | (i > 0 ? limbs[i - 1] << 60 : 0);
        exponent += 4;
        std::uint64_t carry = 0;
        for (std::size_t i = limbs.size(); i-- > 0;) {
            const uint128 product = static_cast<uint128>(limbs[i]) * 10 + carry;
            limbs[i] = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        normalize();
    }
    constexpr void divide_by_ten() {
        std::uint64_t remainder = 0;
        for (std::uint64_t& limb : limbs) {
            const uint128 dividend = static_cast<uint128>(remainder) << 64 | limb;
            limb = static_cast<std::uint64_t>(dividend / 10);
            remainder = static_cast<std::uint64_t>(dividend % 10);
        }
        normalize();
    }
    constexpr power_of_ten top() const { return {limbs[0], exponent + 192}; }
};

// The powers of ten in order, each handed to `keep` with its q.
template <typename Keep>
constexpr void for_each_power(Keep keep) {
    wide_power up;
    for (int q = 0; q <= greatest_power; ++q, up.times_ten()) keep(q, up);
    wide_power down;
    for (int q = -1; q >= least_power; --q) {
        down.divide_by_ten();
        keep(q, down);
    }
}

constexpr auto powers_of_ten = [] {
    std::array<power_of_ten, greatest_power - least_power + 1> table{};
    for_each_power([&table](int q, const wide_power& p) { table[static_cast<std::size_t>(q - least_power)] = p.top(); });
    return table;
}();

// The bits the steps lose stay below the last 16 of the 256; a zero among the
// 64 bits after the mantissa stops any carry from them, so the mantissa is
// the exact value's cut to a whole number.
constexpr bool mantissas_are_cut_exactly = [] {
    bool exact = true;
    for_each_power([&exact](int, const wide_power& p) { exact = exact && p.limbs[1] != ~std::uint64_t{0}; });
    return exact;
}();
static_assert(mantissas_are_cut_exactly);
static_assert(powers_of_ten[-least_power].mantissa == std::uint64_t{1} << 63);
static_assert(powers_of_ten[-least_power + 27].mantissa == 7450580596923828125ULL << 1);

// 10^n for n <= 9 and 5^n for n <= 27, the powers of five below 2^64.
constexpr auto small_powers(std::uint64_t base, std::size_t count) {
    std::array<std::uint64_t, 28> powers{};
    powers[0] = 1;
    for (std::size_t n = 1; n < count; ++n) powers[n] = powers[n - 1] * base;
    return powers;
}
constexpr auto powers_of_ten_u64 = small_powers(10, most_product_digits + 1);
constexpr auto powers_of_five = small_powers(5, 28);

// The value as significand * 2^exponent, the significand's top bit set.
struct normalized_double {
    std::uint64_t significand;
    int exponent;
};

normalized_double normalized(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) [[unlikely]] {
        const int lead = std::countl_zero(bits);
        return {bits << lead, -1074 - lead};
    }
    return {bits << 11 | std::uint64_t{1} << 63, biased - 1075 - 11};
}

// Whether value * 10^power is exactly an odd number of halves: the value's
// power of two must cancel the ten's to exactly 2^-1, and a negative power
// needs its five's in the significand.
bool is_half_way(const normalized_double& value, int power) {
    if (std::countr_zero(value.significand) + value.exponent + power != -1) return false;
    if (power >= 0) return true;
    return -power < static_cast<int>(powers_of_five.size()) &&
           value.significand % powers_of_five[static_cast<std::size_t>(-power)] == 0;
}

// The `count` digits of number (below 10^count, count <= 9), two at a time
// from the right, in 32-bit steps; past four digits the four lowest are
// split off first so that the two chains of divisions run side by side.
void put_digits(std::uint32_t number, int count, char* digits) {
    if (count > 4) {
        const std::uint32_t low_four = number % 10000;
        put_digit_pair(digits + count - 4, low_four / 100);
        put_digit_pair(digits + count - 2, low_four % 100);
        number /= 10000;
        count -= 4;
    }
    for (; count >= 2; count -= 2) {
        put_digit_pair(digits + count - 2, number % 100);
        number /= 100;
    }
    if (count == 1) digits[0] = static_cast<char>('0' + number);
}

// The decimal exponent of the value: floor(b log10 2) for a value in
// [2^b, 2^(b+1)) (the product in integers is that floor for |b| < 1650),
// or one more when the value reaches the next power of ten, which then lies
// in the same binary interval and has its mantissa at or below the value's.
int decimal_exponent_of(const normalized_double& value) {
    const int binary = value.exponent + 63;
    const int low = (binary * 78913) >> 18;
    const power_of_ten& next = powers_of_ten[static_cast<std::size_t>(low + 1 - least_power)];
    const std::uint64_t next_ceiling = next.mantissa + (is_exact_power(low + 1) ? 0 : 1);
    return low + (next.exponent + 63 == binary && value.significand >= next_ceiling ? 1 : 0);
}

// The `significant` digits of a normal or subnormal value as a whole number
// from the tabulated product, and the decimal exponent of the first digit;
// false, leaving the decision to an exact conversion, for a value within the
// product's error of a half-way point.
bool product_significand(double magnitude, int significant, std::uint64_t& whole, int& exponent) {
    const normalized_double value = normalized(magnitude);
    int decimal_exponent = decimal_exponent_of(value);
    const int power = significant - 1 - decimal_exponent;
    const power_of_ten& scale = powers_of_ten[static_cast<std::size_t>(power - least_power)];
    // value * 10^power = product * 2^-point lies in [10^(n-1), 10^n) for n
    // significant digits, so 97 <= point <= 127: the whole number sits in
    // the high word, below its last `shift` bits.
    const uint128 product = static_cast<uint128>(value.significand) * scale.mantissa;
    const int shift = -(value.exponent + scale.exponent) - 64;
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    whole = high >> shift;
    // The fraction in units of 2^-64; the exact one lies less than 2^32 + 1
    // units above it (the table's truncation and the low bits dropped).
    const std::uint64_t fraction = high << (64 - shift) | low >> shift;
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    constexpr std::uint64_t error = (std::uint64_t{1} << 32) + 1;
    if (fraction > half - error && fraction <= half) [[unlikely]] {
        if (!is_half_way(value, power)) return false;
        whole += whole & 1;
    } else {
        whole += fraction > half ? 1 : 0;
    }
    if (whole == powers_of_ten_u64[static_cast<std::size_t>(significant)]) [[unlikely]] {
        whole /= 10;
        ++decimal_exponent;
    }
    exponent = decimal_exponent;
    return true;
}

// The double nearest to mantissa * 2^exponent (a normal double).
constexpr double nearest_double(const power_of_ten& p) {
    std::uint64_t significand = p.mantissa >> 11;
    const std::uint64_t dropped = p.mantissa & 0x7ff;
    if (dropped > 0x400 || (dropped == 0x400 && (significand & 1) != 0)) ++significand;
    int exponent = p.exponent + 11;
    if (significand >> 53 != 0) {
        significand >>= 1;
        ++exponent;
    }
    const auto biased = static_cast<std::uint64_t>(exponent + 52 + 1023);
    return std::bit_cast<double>(biased << 52 | (significand & ((std::uint64_t{1} << 52) - 1)));
}

constexpr auto nearest_powers = [] {
    std::array<double, quick_powers_of_ten.size()> table{};
    for (int q = least_quick_power; q <= greatest_quick_power; ++q)
        table[static_cast<std::size_t>(q - least_quick_power)] =
            nearest_double(powers_of_ten[static_cast<std::size_t>(q - least_power)]);
    return table;
}();
static_assert(nearest_powers[-least_quick_power] == 1.0 && nearest_powers[22 - least_quick_power] == 1e22);
static_assert(nearest_powers[-1 - least_quick_power] == 0.1 && nearest_powers[300 - least_quick_power] == 1e300);
static_assert(nearest_powers[0] == 1e-300 && nearest_powers[-23 - least_quick_power] == 1e-23);

// The digits from std::to_chars with a precision, for what the product
// cannot settle.
int converted_digits(double magnitude, int significant, char* digits) {
    // Large enough for the longest conversion: 1000 decimals and an exponent.
    char text[1400];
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

int scientific_digits(double magnitude, int significant, char* digits) {
    std::uint64_t whole = 0;
    int exponent = 0;
    if (significant >= 1 && significant <= most_product_digits &&
        product_significand(magnitude, significant, whole, exponent)) {
        put_digits(static_cast<std::uint32_t>(whole), significant, digits);
        return exponent;
    }
    return converted_digits(magnitude, significant, digits);
}

const std::array<double, greatest_quick_power - least_quick_power + 1> quick_powers_of_ten = nearest_powers;

}  // namespace didevod::fortran::edit

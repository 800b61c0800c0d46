// Formatted and free-format output: field editing, rounding, asterisk fills,
// tabs and the format interpreter's record handling.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/state/fortran_io.h"

namespace didevod::fortran {
namespace {

std::string written(const Format& format, std::initializer_list<OutItem> items) {
    std::string text;
    EXPECT_EQ(write_formatted(text, format, items), io_status::ok);
    return text;
}

struct IntegerCase {
    const char* format;
    std::int64_t value;
    const char* expected;
};

TEST(FortranIo, WritesIntegerFields) {
    const IntegerCase cases[] = {
        {"(I5)", 42, "   42"},
        {"(I5)", -42, "  -42"},
        {"(I5)", 123456, "*****"},
        {"(I5)", -1234, "-1234"},
        {"(I5)", -12345, "*****"},
        {"(I4.4)", 12, "0012"},
        {"(I3.3)", 5, "005"},
        {"(I4.3)", -12, "-012"},
        {"(I3.3)", -12, "***"},
        {"(I8)", 2147483647, "********"},
        {"(I10)", std::numeric_limits<std::int32_t>::min(), "**********"},
        {"(I11)", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {"(I20)", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"(I3.0)", 0, "   "},
        {"(I3)", 0, "  0"},
    };
    for (const IntegerCase& c : cases)
        EXPECT_EQ(written(c.format, {c.value}), c.expected) << c.format << " of " << c.value;
}

struct RealCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(FortranIo, WritesRealFieldsWithCorrectRounding) {
    const RealCase cases[] = {
        {"(F5.1)", 0.5, "  0.5"},
        {"(F5.1)", 99.96, "100.0"},
        {"(F5.1)", 1234.5, "*****"},
        {"(F4.1)", 99.96, "****"},
        // Exact binary ties round to even; 0.15 lies below its decimal value.
        {"(F5.1)", 0.25, "  0.2"},
        {"(F5.1)", 0.35, "  0.3"},
        {"(F6.2)", 0.375, "  0.38"},
        {"(F5.1)", 0.15, "  0.1"},
        {"(F4.2)", 0.5, "0.50"},
        {"(F3.2)", 0.5, ".50"},
        {"(F4.2)", -0.5, "-.50"},
        {"(F5.1)", -0.04, "  0.0"},
        {"(F4.0)", 12.5, " 12."},
        // Fw.0 needs the zero before the point: without room, asterisks.
        {"(F2.0)", 0.3, "0."},
        {"(F1.0)", 0.3, "*"},
        {"(F1.0)", -0.4, "*"},
        {"(F1.0)", 0.0, "*"},
        {"(F8.3)", -3.14159, "  -3.142"},
        {"(F5.1)", std::numeric_limits<double>::quiet_NaN(), "  NaN"},
        {"(F10.1)", -std::numeric_limits<double>::infinity(), " -Infinity"},
        {"(F4.1)", std::numeric_limits<double>::infinity(), " Inf"},
        {"(1PE12.4)", 1234.5, "  1.2345E+03"},
        {"(1PE12.4)", 9.99995, "  1.0000E+01"},
        {"(1PE12.4)", 1e-5, "  1.0000E-05"},
        {"(1PE12.4)", -1e300, " -1.0000+300"},
        {"(1PE12.5)", 0.0, " 0.00000E+00"},
        {"(E12.5)", 1234.5, " 0.12345E+04"},
        {"(E12.5)", -1234.5, "-0.12345E+04"},
        {"(E11.5)", -1234.5, "-.12345E+04"},
        {"(E12.5)", 0.0, " 0.00000E+00"},
        {"(1PE11.3)", 1e-100, "  1.000-100"},
        {"(1PE8.3)", 123.0, "********"},
        {"(1PE10.2)", 1.0, "  1.00E+00"},
        {"(ES10.2)", 1.0, "  1.00E+00"},
        {"(1PD10.2)", 1.0, "  1.00D+00"},
        {"(2PE12.4)", 1234.5, "  12.345E+02"},
        {"(-1PE12.4)", 1234.5, "  0.0123E+05"},
        {"(1PE12.4)", 4.9406564584124654e-324, "  4.9407-324"},
        {"(1PE12.4)", 1.7976931348623157e308, "  1.7977+308"},
    };
    for (const RealCase& c : cases)
        EXPECT_EQ(written(c.format, {c.value}), c.expected) << c.format << " of " << c.value;
}

// A 1PE30.dE3 field of v as the C library's exactly rounded conversion
// gives it: "%.*e" writes d.ddde+dd, the field d.dddE+ddd ("d." without
// decimals).
std::string library_exponent_field(int decimals, double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", decimals, v);
    std::string field(text);
    const std::size_t mark = field.find('e');
    const int exponent = std::stoi(field.substr(mark + 1));
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    field = field.substr(0, mark) + (decimals == 0 ? "." : "") + tail;
    return std::string(30 - field.size(), ' ') + field;
}

// Every value's E fields with 1 to `most_decimals` + 1 significant digits
// against the library's.
void expect_library_digits(const std::vector<double>& values, int most_decimals) {
    for (int decimals = 0; decimals <= most_decimals; ++decimals) {
        const Format format("(1PE30." + std::to_string(decimals) + "E3)");
        for (double v : values)
            ASSERT_EQ(written(format, {v}), library_exponent_field(decimals, v)) << decimals << " decimals of " << v;
    }
}

// The digits of E fields against the C library's exactly rounded
// conversion: random values over the whole range and values on and next to
// decimal half-way points, where a conversion that rounds twice goes wrong.
TEST(FortranIo, ExponentFieldDigitsAreExactlyRounded) {
    std::mt19937_64 random(20261213);
    std::vector<double> values;
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-320, 300);
    for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, decade(random)));
    for (int digits = 1; digits <= 9; ++digits)
        for (int i = 0; i < 300; ++i) {
            const double tie = (std::floor(mantissa(random) * std::pow(10.0, digits)) + 0.5) *
                               std::pow(10.0, decade(random) / 10 - digits);
            values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
        }
    for (double exact : {0.125, 2.5, 1.5e-7, 12345.5, 999999.5, 99999.5}) values.push_back(exact);
    expect_library_digits(values, 10);
}

// An odd number in [first, last] drawn at random; 0 when there is none.
std::uint64_t random_odd(std::mt19937_64& random, std::uint64_t first, std::uint64_t last) {
    if (first % 2 == 0) ++first;
    if (last % 2 == 0) --last;
    if (first > last || last == 0) return 0;
    return first + 2 * std::uniform_int_distribution<std::uint64_t>(0, (last - first) / 2)(random);
}

// Exact half-way points of n digits (n = 1 to 9) at every decade where a
// double holds one: (2D+1)/2 * 10^p with D of n digits is (2D+1) 5^p 2^(p-1)
// for p >= 0, and for p < 0 a double only when 2D+1 = K 5^-p, the value then
// being K 2^(p-1). With their neighbours either side.
std::vector<double> exact_half_way_points(std::mt19937_64& random) {
    std::vector<double> values;
    std::uint64_t ten_to_n = 1;
    for (int n = 1; n <= 9; ++n) {
        ten_to_n *= 10;
        const std::uint64_t least = ten_to_n / 5 + 1, greatest = 2 * ten_to_n - 1;  // the odd 2D+1
        std::uint64_t five_to_j = 1;
        for (int j = 0; j <= 22; ++j, five_to_j *= 5)
            for (int p : {j, -j}) {
                if (p == 0 && j > 0) continue;
                std::uint64_t integer = 0;
                if (p >= 0 && greatest <= ((std::uint64_t{1} << 53) - 1) / five_to_j) {
                    integer = random_odd(random, least, greatest) * five_to_j;
                } else if (p < 0) {
                    integer = random_odd(random, (least + five_to_j - 1) / five_to_j, greatest / five_to_j);
                }
                if (integer == 0) continue;
                const double tie = std::ldexp(static_cast<double>(integer), p - 1);
                values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
            }
    }
    return values;
}

// Around every power of ten a double reaches: the power and its neighbours,
// and for n = 1 to 9 digits the nearest double to 9...95 * 10^(k-n-1),
// which rounds up into the next decade or stays below it (9.99995 for n = 5),
// with its neighbours.
std::vector<double> decade_edges() {
    std::vector<double> values;
    for (int k = -323; k <= 308; ++k) {
        std::vector<std::string> texts = {"1e" + std::to_string(k)};
        for (int n = 1; n <= 9; ++n) texts.push_back(std::string(static_cast<std::size_t>(n), '9') + "5e" + std::to_string(k - n - 1));
        for (const std::string& text : texts) {
            const double v = std::strtod(text.c_str(), nullptr);
            if (v == 0 || !std::isfinite(v)) continue;
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)});
        }
    }
    return values;
}

// The ends of the range: every power of two among the subnormals, random
// subnormals, the smallest and largest normals and their neighbours.
std::vector<double> range_ends(std::mt19937_64& random) {
    constexpr double least_normal = std::numeric_limits<double>::min();
    constexpr double greatest = std::numeric_limits<double>::max();
    std::vector<double> values = {least_normal, std::nextafter(least_normal, 0.0), std::nextafter(least_normal, 1.0),
                                  greatest, std::nextafter(greatest, 0.0)};
    for (int i = 0; i < 52; ++i) values.push_back(std::ldexp(std::numeric_limits<double>::denorm_min(), i));
    std::uniform_int_distribution<std::uint64_t> subnormal_bits(1, (std::uint64_t{1} << 52) - 1);
    for (int i = 0; i < 2000; ++i) values.push_back(std::bit_cast<double>(subnormal_bits(random)));
    return values;
}

// Where the digits could come out wrong by one: exact half-way points of
// every digit count, values that round into the next decade, subnormals and
// the ends of the range.
TEST(FortranIo, ExponentFieldDigitsAtHalfWayPointsDecadeEdgesAndRangeEnds) {
    std::mt19937_64 random(20261214);
    std::vector<double> values = exact_half_way_points(random);
    for (const std::vector<double>& more : {decade_edges(), range_ends(random)})
        values.insert(values.end(), more.begin(), more.end());
    // Half-way points go to the even digit: 1.0312|5 down, 1234|5.5 up.
    ASSERT_EQ(written(Format("(1PE12.4)"), {1.03125}), "  1.0312E+00");
    ASSERT_EQ(written(Format("(1PE12.4)"), {12345.5}), "  1.2346E+04");
    expect_library_digits(values, 9);
}

// An Iw field as the C library right-aligns the value, or asterisks.
std::string library_integer_field(int width, std::int64_t value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
    return length > width ? std::string(static_cast<std::size_t>(width), '*') : std::string(text);
}

// Iw fields of every width a record uses, for values at each digit count's
// ends, either sign, and random values of every size.
TEST(FortranIo, IntegerFieldsOfEveryWidthAgreeWithTheLibrary) {
    std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()};
    constexpr std::int64_t largest_power = 1000000000000000000;
    for (std::int64_t power = 1;; power *= 10) {
        for (std::int64_t v : {power - 1, power, power + 1}) values.insert(values.end(), {v, -v});
        if (power == largest_power) break;
    }
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 3000; ++i) {
        const auto bits = static_cast<std::int64_t>(random());
        values.insert(values.end(), {bits, bits >> (i % 63)});
    }
    for (int width = 1; width <= 22; ++width) {
        const Format format("(I" + std::to_string(width) + ")");
        for (std::int64_t v : values) {
            const std::string expected = library_integer_field(width, v);
            ASSERT_EQ(written(format, {v}), expected) << "I" << width << " of " << v;
            std::string field(static_cast<std::size_t>(width), '?');
            edit_integer(field, v);
            ASSERT_EQ(field, expected) << "edited I" << width << " of " << v;
        }
    }
}

// Values where a five-digit field could go wrong: both zeros, the
// non-finite values, the ends of the range, exact ties and their neighbours,
// values that round into the next decade, and two- and three-digit
// exponents either side of 99.
std::vector<double> five_digit_edge_values() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(), 1.03125, 12345.5, 99999.5,
                                  9.99995, 9.99995e99, 9.99995e-100, 1e99, 1e100, 1e-99, 1e-100, 9.9999e99};
    std::mt19937_64 random(20261216);
    for (const std::vector<double>& more : {decade_edges(), range_ends(random), exact_half_way_points(random)})
        values.insert(values.end(), more.begin(), more.end());
    return values;
}

// The caller-laid 1PEw.4 field has its own layout and its own way to the
// digits: it must hold the bytes the format writes for every double, at
// every width from too narrow to wide, and for every five-digit mantissa.
TEST(FortranIo, EditedFiveDigitExponentFieldEqualsTheFormat) {
    std::vector<double> values = five_digit_edge_values();
    for (int mantissa = 10000; mantissa <= 99999; ++mantissa) values.push_back(mantissa * 1e-3);
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> decade(-324.0, 308.3);
    for (int i = 0; i < 30000; ++i) {
        const double magnitude = std::pow(10.0, decade(random));
        values.insert(values.end(), {magnitude, -magnitude, std::bit_cast<double>(random())});
    }
    for (int width = 1; width <= 20; ++width) {
        const Format format("(1PE" + std::to_string(width) + ".4)");
        for (double v : values) {
            std::string field(static_cast<std::size_t>(width), '?');
            edit_exponent(field, 4, 1, v);
            ASSERT_EQ(field, written(format, {v})) << "1PE" << width << ".4 of " << std::hexfloat << v;
        }
    }
}

// A column of fields in successive records: each field as the format writes
// it, for the quick form and for others, the bytes between them untouched.
TEST(FortranIo, EditedExponentColumnHoldsEachFieldBetweenUntouchedBytes) {
    const std::vector<double> values = {1.03125, -2.5e-300, 0.0, std::numeric_limits<double>::infinity(), 6.02214076e23,
                                        -1.0e-5, 9.99995, std::numeric_limits<double>::denorm_min()};
    constexpr std::size_t width = 12, stride = 15;
    for (const auto& [decimals, scale] : {std::pair{4, 1}, std::pair{3, 0}, std::pair{2, 2}}) {
        std::string text(values.size() * stride, '|');
        edit_exponent_column(text.data() + 1, stride, width, decimals, scale, values);
        const Format format("(" + std::to_string(scale) + "PE12." + std::to_string(decimals) + ")");
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string_view record(text.data() + i * stride, stride);
            EXPECT_EQ(record.substr(1, width), written(format, {values[i]})) << i << " with " << decimals;
            EXPECT_EQ(record.front(), '|');
            EXPECT_EQ(record.substr(1 + width), "||");
        }
    }
}

TEST(FortranIo, WritesTextFieldsAndTabs) {
    EXPECT_EQ(written("(A10)", {"abc"}), "       abc");
    EXPECT_EQ(written("(A2)", {"abc"}), "ab");
    EXPECT_EQ(written("(A)", {"abc  "}), "abc  ");
    // An empty text (a blank configuration) may come without any storage.
    EXPECT_EQ(written("(A3)", {std::string_view()}), "   ");
    EXPECT_EQ(written("(A)", {std::string_view()}), "");
    EXPECT_EQ(written("(A,T3,A)", {"abcdef", "X"}), "abXdef");
    EXPECT_EQ(written("(A,TL2,A)", {"abcdef", "XY"}), "abcdXY");

    const std::string tabbed = written("('#',T34,A)", {"x"});
    ASSERT_EQ(tabbed.size(), 34u);
    EXPECT_EQ(tabbed.find('x'), 33u);
    EXPECT_EQ(tabbed.substr(1, 32), std::string(32, ' '));

    // nX moves without writing: blanks appear only under later fields.
    EXPECT_EQ(written("(I2,3X,I2)", {1, 2}), " 1    2");
    EXPECT_EQ(written("(I2,3X)", {1}), " 1");
    EXPECT_EQ(written("('it''s',\"q\")", {}), "it'sq");
}

TEST(FortranIo, AcceptsLowerCaseAndBlanksInFormats) {
    EXPECT_EQ(written("( 1p e10.2 , i3 , t2 , a )", {1.0, 7, "x"}), " x1.00E+00  7");
    EXPECT_EQ(written("(es10.2,tr2,tl1,d10.2)", {1.0, 1.0}), "  1.00E+00   0.10D+01");
}

TEST(FortranIo, ScaleFactorAppliesToExponentFieldsOnly) {
    // A Fortran 1P left in effect would multiply the F field by 10.
    EXPECT_EQ(written("(1PE10.2,F6.2)", {1.0, 2.5}), "  1.00E+00  2.50");
    EXPECT_EQ(written("(1P,E10.2,E10.2)", {1.0, 2.0}), "  1.00E+00  2.00E+00");
    EXPECT_EQ(written("(1PE10.2,0PE10.2)", {1.0, 2.0}), "  1.00E+00  0.20E+01");
}

TEST(FortranIo, ExponentFieldWithGivenExponentDigits) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"(1PE15.5E3)", 1.23456e3, "   1.23456E+003"},
        {"(1PE15.5E3)", 1.6021789633902107e-16, "   1.60218E-016"},
        {"(1PE15.5E3)", 0.0, "   0.00000E+000"},
        {"(1PE15.5E3)", -2.5e-300, "  -2.50000E-300"},
        {"(ES12.3E1)", 4.0e5, "    4.000E+5"},
        {"(ES12.3E1)", 4.0e15, "************"},   // the exponent needs two digits
        {"(E12.4E3)", 1.0, " 0.1000E+001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(written(c.format, {c.value}), c.expected);
    }
    // After the exponent digits the next E begins a new field.
    EXPECT_EQ(written("(1PE10.2E2E10.2)", {1.0e-5, 2.0}), "  1.00E-05  2.00E+00");
    EXPECT_FALSE(Format("(E12.4E0)").valid());
    EXPECT_FALSE(Format("(E12.4E4)").valid());
}

TEST(FortranIo, RunsFormatOverRecordsRepeatsAndReversion) {
    const std::vector<double> values = {1, 2, 3, 4, 5};
    std::string text;
    ASSERT_EQ(write_formatted(text, "(1P2E10.2)", {values}), io_status::ok);
    EXPECT_EQ(text, "  1.00E+00  2.00E+00\n  3.00E+00  4.00E+00\n  5.00E+00");

    // Reversion restarts at the last top-level group, not at the literal.
    ASSERT_EQ(write_formatted(text, "('head',/,2(I3))", {std::span<const std::int32_t>(std::vector<std::int32_t>{1, 2, 3, 4, 5})}),
              io_status::ok);
    EXPECT_EQ(text, "head\n  1  2\n  3  4\n  5");

    // Output stops at the first data descriptor without an item; ':' stops
    // before trailing literals.
    EXPECT_EQ(written("(I3,' a',I3,' b')", {7}), "  7 a");
    EXPECT_EQ(written("(I3,:,' a')", {7}), "  7");
    EXPECT_EQ(written("('#')", {}), "#");
}

TEST(FortranIo, RefusesBadFormatsAndMismatchedItems) {
    const char* malformed[] = {"(I5", "(Q5)", "(F5)", "(E12)", "(I)", "(T0)", "('open)", "(2T5)", "(4PE10.2)", "(-2PE10.2)",
                               "(I5))", "(-1X)"};
    std::string text = "kept";
    for (const char* format : malformed) {
        EXPECT_FALSE(Format(format).valid()) << format;
        EXPECT_EQ(write_formatted(text, format, {1}), io_status::bad_format) << format;
    }
    EXPECT_EQ(write_formatted(text, "(I5)", {1.5}), io_status::item_type_mismatch);
    EXPECT_EQ(write_formatted(text, "(F5.1)", {1}), io_status::item_type_mismatch);
    EXPECT_EQ(write_formatted(text, "(A)", {1}), io_status::item_type_mismatch);
    // Items left over with no data descriptor would loop for ever.
    EXPECT_EQ(write_formatted(text, "('x')", {1}), io_status::bad_format);
    EXPECT_EQ(write_formatted(text, "(I2,('x'))", {1, 2}), io_status::bad_format);
}

TEST(FortranIo, WritesFreeFormat) {
    EXPECT_EQ(free_format({"Exception thrown in -x-:", "  n = ", 7}), " Exception thrown in -x-:  n =            7");
    EXPECT_EQ(free_format({-5}), "           -5");
    EXPECT_EQ(free_format({std::int64_t{-1234567890123}}), " -1234567890123");
    EXPECT_EQ(free_format({"x=", 0.1}), " x=  1.0000000000000001E-01");
    EXPECT_EQ(free_format({1.0f}), "  1.00000000E+00");

    char buffer[12];
    write_free(buffer, {"abc", 42});
    EXPECT_EQ(std::string(buffer, sizeof buffer), " abc        ");
    char wide[8];
    write_free(wide, {"ab"});
    EXPECT_EQ(std::string(wide, sizeof wide), " ab     ");
}

TEST(FortranIo, FreeFormatRealsReadBackUnchanged) {
    const double values[] = {0.1, 1.0 / 3.0, 6.02214076e23, -2.2250738585072014e-308, 1e300};
    for (const double value : values) {
        double back = 0;
        ASSERT_EQ(read_list(free_format({value}), {back}), io_status::ok);
        EXPECT_EQ(back, value);
    }
    const float single = 1.0f / 3.0f;
    float back = 0;
    ASSERT_EQ(read_list(free_format({single}), {back}), io_status::ok);
    EXPECT_EQ(back, single);
}

}  // namespace
}  // namespace didevod::fortran

// Fixed-column and list-directed input from texts.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/state/fortran_io.h"

namespace didevod::fortran {
namespace {

// One field read twice, to show where the scale factor matters and where it does not.
struct RealFieldCase {
    const char* field;
    double with_scale;     // read as 1PE12.4
    double without_scale;  // read as E12.4
};

// Expected values are the doubles nearest the decimal numbers, which is what
// a single conversion of the adjusted decimal text gives.
TEST(FortranIo, ReadsRealFieldsWithAndWithoutScaleFactor) {
    // The scale factor of 1 divides by ten only when the field has no exponent: "12.345" gives
    // 1.2345, but "1.2345E+01" stays 12.345. A sign alone starts an exponent, so "1.2345-01" is
    // 0.12345. Without a decimal point the last four digits are the fraction, so "12345" is 1.2345
    // before scaling. Blanks between digits are skipped, and a value too small for a double reads
    // as zero.
    const RealFieldCase cases[] = {
        {"  1.2345E+01", 12.345, 12.345},
        {"      12.345", 1.2345, 12.345},
        {"      1.2345", 0.12345, 1.2345},
        {"   1.2345-01", 0.12345, 0.12345},
        {"  1.2345D+01", 12.345, 12.345},
        {"  1.2345d+01", 12.345, 12.345},
        {"  1.2345e+01", 12.345, 12.345},
        {"            ", 0.0, 0.0},
        {"   1 2.3 45 ", 1.2345, 12.345},
        {"  12345     ", 0.12345, 1.2345},
        {"      12345.", 1234.5, 12345.0},
        {"     1.0E 01", 10.0, 10.0},
        {"    -1.5+300", -1.5e300, -1.5e300},
        {"     1.0-400", 0.0, 0.0},
    };
    for (const RealFieldCase& c : cases) {
        // Starts at -1 so that the zero read from a blank field is seen to be stored.
        double scaled = -1;
        double plain = -1;
        ASSERT_EQ(read_formatted(c.field, "(1PE12.4)", {scaled}), io_status::ok) << c.field;
        ASSERT_EQ(read_formatted(c.field, "(E12.4)", {plain}), io_status::ok) << c.field;
        // Compared exactly, so a reader that converted first and then divided by ten could fail by
        // a rounding error.
        EXPECT_EQ(scaled, c.with_scale) << c.field;
        EXPECT_EQ(plain, c.without_scale) << c.field;
    }
}

TEST(FortranIo, ScaleFactorOnInputFollowsTheFormat) {
    const struct {
        const char* format;
        double expected;
    } cases[] = {{"(ES10.2)", 1.5},  {"(1PES10.2)", 0.15}, {"(1PE10.2)", 0.15},
                 {"(1PD10.2)", 0.15}, {"(1PF10.2)", 1.5},   {"(2PE10.2)", 0.015}};
    // The same text goes through every format. The scale factor divides D, E and ES input by its
    // power of ten, so 2P gives 0.015, while F input is expected to stay 1.5.
    for (const auto& c : cases) {
        double value = 0;
        ASSERT_EQ(read_formatted("       1.5", c.format, {value}), io_status::ok) << c.format;
        EXPECT_EQ(value, c.expected) << c.format;
    }
    double scaled = 0;
    double unscaled = 0;
    // A scale factor stays in force for the descriptors after it, so the second field needs 0P to
    // be read unscaled.
    ASSERT_EQ(read_formatted("  1.5  1.5", "(1PE5.2,0PE5.2)", {scaled, unscaled}), io_status::ok);
    EXPECT_EQ(scaled, 0.15);
    EXPECT_EQ(unscaled, 1.5);
}

TEST(FortranIo, ReadsFixedAndIntegerFields) {
    const struct {
        const char* field;
        double expected;
    } fixed_cases[] = {{"      5", 0.5}, {"     5.", 5.0}, {"     12", 1.2}, {"  -1 2", -1.2}, {"       ", 0.0}};
    // With F7.1 a field without a point has one implied decimal: "12" is 1.2, and "-1 2" is first
    // joined to -12 and then read as -1.2. An explicit point overrides this, so "5." is 5.0.
    for (const auto& c : fixed_cases) {
        double value = -1;
        ASSERT_EQ(read_formatted(c.field, "(F7.1)", {value}), io_status::ok) << c.field;
        EXPECT_EQ(value, c.expected) << c.field;
    }

    const struct {
        const char* field;
        int status;
        std::int32_t expected;
    } integer_cases[] = {
        {"  4 2", io_status::ok, 42},       {"     ", io_status::ok, 0},         {"   +7", io_status::ok, 7},
        {"  -13", io_status::ok, -13},      {"  4x2", io_status::bad_field, -1}, {"    -", io_status::bad_field, -1},
        {" 4.0 ", io_status::bad_field, -1}, {"4-2  ", io_status::bad_field, -1},
    };
    // The start value of -1 doubles as the expected value of the rejected fields, which must leave
    // the variable alone. A blank field is no error and stores 0.
    for (const auto& c : integer_cases) {
        std::int32_t value = -1;
        EXPECT_EQ(read_formatted(c.field, "(I5)", {value}), c.status) << c.field;
        EXPECT_EQ(value, c.expected) << c.field;
    }
    std::int32_t wide = 0;
    // The lowest 32-bit value must be accepted although its magnitude is one more than the largest
    // positive value; that same magnitude without the sign is rejected.
    EXPECT_EQ(read_formatted("-2147483648", "(I11)", {wide}), io_status::ok);
    EXPECT_EQ(wide, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(read_formatted("2147483648", "(I11)", {wide}), io_status::bad_field);
}

TEST(FortranIo, RejectsMalformedRealFields) {
    // These are shorter than the 12 columns of the format, so what is rejected is their content,
    // not their length: a second point, an exponent without digits, or no digits at all.
    const char* fields[] = {"1.2.3", "1.0E", "1.0E+", "abc", "1,5", "+", "."};
    for (const char* field : fields) {
        double value = 7;
        EXPECT_EQ(read_formatted(field, "(E12.4)", {value}), io_status::bad_field) << field;
        EXPECT_EQ(value, 7) << field;
    }
    double huge = 0;
    // Overflow is an error, unlike underflow, which reads as zero.
    EXPECT_EQ(read_formatted("1.0E+400", "(E12.4)", {huge}), io_status::bad_field);
}

TEST(FortranIo, ReadsFieldsByColumnsTabsAndRecords) {
    std::int32_t value = 0;
    // T18 moves to column 18, just past the 17 letters, and the five columns from there hold "
    // 42".
    ASSERT_EQ(read_formatted("abcdefghijklmnopq   42", "(T18,I5)", {value}), io_status::ok);
    EXPECT_EQ(value, 42);

    // A short record reads as padded with blanks.
    std::int32_t first = -1;
    std::int32_t second = -1;
    // The second field lies wholly beyond the record, so it reads as blank and stores 0 instead of
    // failing.
    ASSERT_EQ(read_formatted("   12", "(I5,I5)", {first, second}), io_status::ok);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 0);

    // '/' and reversion go to the next record; running out of records is end of file.
    ASSERT_EQ(read_formatted("  1\n  2\r\n", "(I3/I3)", {first, second}), io_status::ok);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    std::array<std::int32_t, 4> values{};
    // The format serves two items; the other two make it start over on the next record, which
    // yields 3 and 4.
    ASSERT_EQ(read_formatted("  1  2\n  3  4", "(2I3)", {std::span<std::int32_t>(values)}), io_status::ok);
    EXPECT_EQ(values, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    first = second = -1;
    // The first item is stored before the missing record is noticed, so a failed read can leave
    // part of its variables changed.
    EXPECT_EQ(read_formatted("  5", "(I3/I3)", {first, second}), io_status::end_of_file);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, -1);

    // Column ranges, as readers describe their records.
    const std::string header = "format_version:   7" + std::string(34, ' ') + "12";
    // Columns count from 1 and both ends are included: the 7 is in column 19, and after 34 blanks
    // the 12 fills columns 54 and 55.
    ASSERT_EQ(read_integer_field(header, 18, 19, value), io_status::ok);
    EXPECT_EQ(value, 7);
    ASSERT_EQ(read_integer_field(header, 54, 55, value), io_status::ok);
    EXPECT_EQ(value, 12);
    // The header has 55 columns, so this range is all padding and reads as 0.
    ASSERT_EQ(read_integer_field(header, 90, 99, value), io_status::ok);
    EXPECT_EQ(value, 0);
    double real = 0;
    // The last argument acts as a scale factor of 1: the field has no exponent, so 0.1 becomes
    // 0.01. Column 18 is one past the end of the text and counts as blank.
    ASSERT_EQ(read_real_field("ndatte:    0.1000", 8, 18, real, 0, 1), io_status::ok);
    EXPECT_EQ(real, 0.01);
    // Column 0 does not exist, and the range is refused as a bad format rather than as a bad
    // field.
    EXPECT_EQ(read_integer_field(header, 0, 3, value), io_status::bad_format);
}

TEST(FortranIo, ReadsTextFieldsAndSinglePrecision) {
    char narrow[3];
    // A field wider than its variable keeps the rightmost characters, so five columns into three
    // give "cde".
    ASSERT_EQ(read_formatted("abcde", "(A5)", {narrow}), io_status::ok);
    EXPECT_EQ(std::string(narrow, 3), "cde");
    char wide[4];
    // A field narrower than its variable is stored from the left and filled with blanks.
    ASSERT_EQ(read_formatted("abcde", "(A2)", {wide}), io_status::ok);
    EXPECT_EQ(std::string(wide, 4), "ab  ");
    // Without a width, A takes the length of the variable, here 4, and the two missing columns
    // read as blanks.
    ASSERT_EQ(read_formatted("ab", "(A)", {wide}), io_status::ok);
    EXPECT_EQ(std::string(wide, 4), "ab  ");

    std::string rest;
    std::string sized(3, ' ');
    // A string with a length sets the width of its field, so sized takes three characters; rest
    // has no length yet and takes the remainder of the record.
    ASSERT_EQ(read_formatted("xyz# comment line", "(A,A)", {sized, rest}), io_status::ok);
    EXPECT_EQ(sized, "xyz");
    EXPECT_EQ(rest, "# comment line");

    float single = 0;
    ASSERT_EQ(read_formatted("  1.0000E+30", "(E12.4)", {single}), io_status::ok);
    EXPECT_EQ(single, 1.0e30f);
    double real = 0;
    // The descriptor must suit the type of the variable: an integer descriptor does not fill a
    // double, even though the text is a number.
    EXPECT_EQ(read_formatted("  1.0", "(I5)", {real}), io_status::item_type_mismatch);
}

// In expected, -1 marks a variable that the read must leave as it was.
struct ListCase {
    const char* text;
    int status;
    std::array<std::int32_t, 3> expected;
};

TEST(FortranIo, ReadsListDirectedIntegers) {
    // An empty place between commas is a null value that skips its variable, and "2*," skips two.
    // A slash ends the read with success, leaving the rest unchanged, whereas running out of text
    // is end of file. Reading stops once the items are filled, so trailing garbage is not looked
    // at. After a bad item the later variables stay untouched, even where valid text follows.
    const ListCase cases[] = {
        {"1 2,3", io_status::ok, {1, 2, 3}},
        {"1,,3", io_status::ok, {1, -1, 3}},
        {"1 2 /", io_status::ok, {1, 2, -1}},
        {"2*,7", io_status::ok, {-1, -1, 7}},
        {",2 , 3", io_status::ok, {-1, 2, 3}},
        {"1\n\n 2\n3 4", io_status::ok, {1, 2, 3}},
        {"2*5 6", io_status::ok, {5, 5, 6}},
        {"  -4\t+5 6 garbage", io_status::ok, {-4, 5, 6}},
        {"1 2", io_status::end_of_file, {1, 2, -1}},
        {"", io_status::end_of_file, {-1, -1, -1}},
        {"1 3.5 2", io_status::bad_field, {1, -1, -1}},
        {"1 3.0 2", io_status::bad_field, {1, -1, -1}},
        {"4*1", io_status::ok, {1, 1, 1}},
        {"1 2 3*9 garbage", io_status::ok, {1, 2, 9}},
        {"0*1 2 3", io_status::bad_field, {-1, -1, -1}},
    };
    for (const ListCase& c : cases) {
        std::array<std::int32_t, 3> values{-1, -1, -1};
        // The variables are passed as three separate items, so a repeat such as "2*5" has to carry
        // over from one item to the next.
        EXPECT_EQ(read_list(c.text, {values[0], values[1], values[2]}), c.status) << c.text;
        EXPECT_EQ(values, c.expected) << c.text;
    }
}

TEST(FortranIo, ReadsListDirectedRealsAndTexts) {
    const struct {
        const char* text;
        std::array<double, 3> expected;
    } cases[] = {
        {"3*1.5", {1.5, 1.5, 1.5}},
        {"1.0D+02 1.5e3 2", {100.0, 1500.0, 2.0}},
        {"1.0+05, -2.5d-1, +3", {1.0e5, -0.25, 3.0}},
        {"0.1 1e-400 -7.E2", {0.1, 0.0, -700.0}},
        // A repeat count that runs past the last item fills what is left.
        {"1 2 3*9", {1.0, 2.0, 9.0}},
        {"2*0.5 4*2.5e1 junk", {0.5, 0.5, 25.0}},
    };
    for (const auto& c : cases) {
        std::array<double, 3> values{};
        // Here one span is the only item, so repeats are spread over its elements. As in fixed
        // fields, D is accepted as exponent letter and "1.0+05" is read as 1.0e5.
        ASSERT_EQ(read_list(c.text, {std::span<double>(values)}), io_status::ok) << c.text;
        EXPECT_EQ(values, c.expected) << c.text;
    }
    // A malformed item is an error that leaves its variable as it was.
    for (const char* malformed : {"1.0.0", "1.5.2", "1e999", "-1d999", "2.5e", "2.5e+"}) {
        // Seven is a value that none of the malformed texts could give, so a partial store would
        // show.
        double value = 7;
        EXPECT_EQ(read_list(malformed, {value}), io_status::bad_field) << malformed;
        EXPECT_EQ(value, 7) << malformed;
        // Repeated for single precision, which must reject the same texts and keep its variable
        // too.
        float single = 7;
        EXPECT_EQ(read_list(malformed, {single}), io_status::bad_field) << malformed;
        EXPECT_EQ(single, 7) << malformed;
    }

    std::string quoted;
    std::string bare;
    char fixed[4];
    // Inside quotes a doubled apostrophe stands for one, and commas and blanks belong to the text.
    // A bare text ends at a blank or comma, and one longer than its variable loses its end:
    // "toolong" becomes "tool".
    ASSERT_EQ(read_list("'ab''c, d' xyz,toolong", {quoted, bare, fixed}), io_status::ok);
    EXPECT_EQ(quoted, "ab'c, d");
    EXPECT_EQ(bare, "xyz");
    EXPECT_EQ(std::string(fixed, 4), "tool");
    // A quote left open at the end of the text is a bad field, not an end of file.
    EXPECT_EQ(read_list("'open", {quoted}), io_status::bad_field);
}

}  // namespace
}  // namespace didevod::fortran

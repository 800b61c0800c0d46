// The population and zone lines laid out directly must hold the bytes the
// general formats write, for every value: the file's reader and older files
// rely on them.

#include "engine/kinetics/population_line.h"
#include "engine/state/fortran_io.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

std::string general_line(std::int32_t index, double population)
{
    static const fortran::Format line("(I6,T13,1PE12.4)");
    std::string text;
    EXPECT_EQ(fortran::write_formatted(text, line, {index, population}), fortran::io_status::ok);
    return text + '\n';
}

// The line laid out in the middle of a block, which must stay untouched
// around it.
std::string direct_line(std::int32_t index, double population)
{
    std::string block = "before" + std::string(population_file::population_line_size, '?') + "after";
    population_file::put_population_line(block.data() + 6, index, population);
    EXPECT_EQ(block.substr(0, 6), "before");
    EXPECT_EQ(block.substr(block.size() - 5), "after");
    return block.substr(6, population_file::population_line_size);
}

// The population field from the C++ library's correctly rounded conversion,
// an independent check of the digits: "d.dddd", then "E±dd", or "±ddd" for
// three-digit exponents.
std::string population_field_from_to_chars(double population)
{
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, std::fabs(population), std::chars_format::scientific, 4).ptr = '\0';
    const std::string mantissa(text, 6);
    const int exponent = population == 0.0 ? 0 : std::atoi(text + 7);
    const std::string digits = std::to_string(std::abs(exponent));
    const std::string sign = exponent < 0 ? "-" : "+";
    std::string field = (population < 0.0 ? "-" : "") + mantissa +
                        (std::abs(exponent) > 99 ? sign + digits : "E" + sign + (digits.size() < 2 ? "0" : "") + digits);
    return std::string(12 - field.size(), ' ') + field;
}

std::vector<double> edge_values()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double tie = 1.03125;  // 1.0312|5 exactly: ties to even
    std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 0.5, 1234.5, 12345.5, 1.03125, 1.03135,
        std::nextafter(tie, 0.0), std::nextafter(tie, 2.0), 9.99995, 9.99994999, 0.999995, 99999.5, 9.99995e-100,
        9.99995e99, 1e-100, 1e100, 1e-99, 9.9999e99, 1e-5, 1e22, 1e23, 1e-22, 1e-23,
        std::numeric_limits<double>::denorm_min(), 1e-310, -2.5e-315, std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), std::nextafter(1e-307, 0.0),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(), inf, -inf};
    return values;
}

// Random doubles over every decade, random bit patterns (denormals, NaNs and
// infinities among them) and values a hair from half-way between two
// five-digit results, where a scaled conversion could round the wrong way.
std::vector<double> random_values()
{
    std::mt19937_64 generator(20261213);
    std::uniform_real_distribution<double> decade(-324.0, 308.3);
    std::uniform_int_distribution<int> five_digits(10000, 99999);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) {
        const double magnitude = std::pow(10.0, decade(generator));
        values.push_back(i % 2 == 0 ? magnitude : -magnitude);
        values.push_back(std::bit_cast<double>(generator()));
        const double half_way = (five_digits(generator) + 0.5) * std::pow(10.0, exponent(generator));
        values.push_back(half_way);
        values.push_back(std::nextafter(half_way, 0.0));
        values.push_back(std::nextafter(half_way, 1e308));
    }
    return values;
}

TEST(KineticsPopfileLine, EqualsTheGeneralFormatForEdgeAndRandomValues)
{
    std::vector<double> values = edge_values();
    const std::vector<double> more = random_values();
    values.insert(values.end(), more.begin(), more.end());
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size() && mismatches < 10; ++i) {
        const double v = values[i];
        const auto index = static_cast<std::int32_t>(i % 999999 + 1);
        const std::string line = direct_line(index, v);
        const std::string expected = general_line(index, v);
        if (line != expected) ++mismatches;
        EXPECT_EQ(line, expected) << "value " << std::hexfloat << v;
        if (std::isfinite(v) && line.substr(12, 12) != population_field_from_to_chars(v)) {
            ++mismatches;
            ADD_FAILURE() << "digits of " << std::hexfloat << v << ": " << line;
        }
    }
}

TEST(KineticsPopfileLine, IndexFillsColumnsOneToSixOrShowsAsterisks)
{
    struct Case {
        std::int32_t index;
        std::string_view line;
    };
    for (const Case& c : {Case{1, "     1        1.0000E+00\n"}, Case{999999, "999999        1.0000E+00\n"},
                          Case{1000000, "******        1.0000E+00\n"}, Case{-99999, "-99999        1.0000E+00\n"},
                          Case{0, "     0        1.0000E+00\n"}}) {
        EXPECT_EQ(direct_line(c.index, 1.0), c.line);
        EXPECT_EQ(direct_line(c.index, 1.0), general_line(c.index, 1.0));
    }
}

// Zone lines of both kinds against their formats: indices at the ends of
// their columns and beyond (asterisks), densities of every kind, the line
// appended after what the text already holds.
TEST(KineticsPopfileLine, ZoneLineEqualsItsFormat)
{
    static const fortran::Format nonlocal_line("(A,I6,A,I6)");
    static const fortran::Format local_line("(A,I6,A,I6,A,1PE12.4)");
    const std::string_view zone_label = "# DCA zone index = ";
    const std::string_view hydro_label = "       Hydro zone index = ";
    const std::string_view density_label = "   Electron density : ";
    std::vector<double> densities = edge_values();
    std::mt19937_64 generator(20261218);
    std::uniform_real_distribution<double> decade(10.0, 30.0);
    for (int i = 0; i < 200; ++i) densities.push_back(std::pow(10.0, decade(generator)));
    for (const auto& [zone, hydro_zone] : {std::pair{1, 1}, std::pair{999999, 5}, std::pair{12, 999999},
                                           std::pair{1000000, 3}, std::pair{-99999, -100000}, std::pair{0, 0}}) {
        std::string expected;
        ASSERT_EQ(fortran::write_formatted(expected, nonlocal_line, {zone_label, zone, hydro_label, hydro_zone}),
                  fortran::io_status::ok);
        std::string text = "held\n";
        population_file::append_zone_line(text, zone, hydro_zone, std::nullopt);
        EXPECT_EQ(text, "held\n" + expected + '\n') << zone << " " << hydro_zone;
        for (double density : densities) {
            ASSERT_EQ(fortran::write_formatted(expected, local_line,
                                               {zone_label, zone, hydro_label, hydro_zone, density_label, density}),
                      fortran::io_status::ok);
            text.clear();
            population_file::append_zone_line(text, zone, hydro_zone, density);
            EXPECT_EQ(text, expected + '\n') << zone << " " << hydro_zone << " " << std::hexfloat << density;
        }
    }
}

}  // namespace

/*
 * Builds lines of the population file as fixed-column bytes, with the number fields edited in
 * place by the Fortran-style routines. put_population_line() lays out a whole line in a caller's
 * buffer, and put_populations() then overwrites just the value field of lines already laid out.
 * append_zone_line() instead grows a string and fills it from left to right. The static assertions
 * tie the widths and labels here to the column constants of the file layout, so changing one
 * without the other stops the build.
 */
#include "engine/kinetics/population_line.h"

#include "engine/kinetics/population_file_layout.h"
#include "engine/state/fortran_io.h"

#include <cstring>
#include <string_view>

namespace population_file {

namespace {

constexpr std::size_t index_width = 6;
// Layout columns count from 1 and buffer offsets from 0, hence the minus one: T13 in the format
// becomes offset 12.
constexpr std::size_t population_begin = population_first_column - 1;
constexpr std::size_t population_width = population_last_column - population_first_column + 1;
// With the 12-character value this gives 12 + 12 + 1 = 25, the last character being the line end.
static_assert(population_begin + population_width + 1 == population_line_size);

constexpr std::string_view zone_label = "# DCA zone index = ";
constexpr std::string_view hydro_zone_label = "       Hydro zone index = ";
constexpr std::string_view density_label = "   Electron density : ";
static_assert(zone_label.size() + 1 == zone_index_first_column &&
              zone_label.size() + index_width == zone_index_last_column);
static_assert(zone_label.size() + hydro_zone_label.size() + 2 * index_width + density_label.size() + 1 ==
              elec_density_first_column);

// Returns the position just after the text, so calls can be nested in output order; nothing is
// terminated with a null.
char* put_text(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* put_index(char* out, std::int32_t index)
{
    didevod::fortran::edit_integer({out, index_width}, index);
    return out + index_width;
}

}  // namespace

void put_population_line(char* line, std::int32_t index, double population)
{
    didevod::fortran::edit_integer({line, index_width}, index);
    // Blanks the gap that the T13 tab skips, offsets 6 to 11; the buffer may hold old bytes there.
    std::memset(line + index_width, ' ', population_begin - index_width);
    didevod::fortran::edit_exponent({line + population_begin, population_width}, 4, 1, population);
    line[population_line_size - 1] = '\n';
}

void put_populations(char* first_line, std::span<const double> populations)
{
    // Steps one full line per value, so the index, blanks and line ends stay as they were; the
    // buffer needs a laid-out line for each population.
    didevod::fortran::edit_exponent_column(first_line + population_begin, population_line_size, population_width, 4, 1,
                                           populations);
}

void append_zone_line(std::string& text, std::int32_t zone, std::int32_t hydro_zone,
                      std::optional<double> electron_density)
{
    const std::size_t begin = text.size();
    // Two labels of 19 and 26 characters, two 6-character indices and the line end make 58
    // characters without a density.
    std::size_t length = zone_label.size() + hydro_zone_label.size() + 2 * index_width + 1;
    if (electron_density) length += density_label.size() + elec_density_width;
    // The resize may move the string's storage, so the write pointer is taken only afterwards. The
    // length must equal what is written below, since nothing trims the string later.
    text.resize(begin + length);
    char* out = put_index(put_text(text.data() + begin, zone_label), zone);
    out = put_index(put_text(out, hydro_zone_label), hydro_zone);
    if (electron_density) {
        out = put_text(out, density_label);
        didevod::fortran::edit_exponent({out, static_cast<std::size_t>(elec_density_width)}, 4, 1, *electron_density);
        out += elec_density_width;
    }
    *out = '\n';
}

}  // namespace population_file

#include "engine/kinetics/population_line.h"

#include "engine/kinetics/population_file_layout.h"
#include "engine/state/fortran_io.h"

#include <cstring>

namespace population_file {

namespace {

constexpr std::size_t index_width = 6;
constexpr std::size_t population_begin = population_first_column - 1;
constexpr std::size_t population_width = population_last_column - population_first_column + 1;
static_assert(population_begin + population_width + 1 == population_line_size);

}  // namespace

void put_population_line(char* line, std::int32_t index, double population)
{
    didevod::fortran::edit_integer({line, index_width}, index);
    std::memset(line + index_width, ' ', population_begin - index_width);
    didevod::fortran::edit_exponent({line + population_begin, population_width}, 4, 1, population);
    line[population_line_size - 1] = '\n';
}

}  // namespace population_file

/*
 * Builds the error texts of the input stores and raises them as engine errors, with integers laid
 * out by a Fortran format made at run time.
 */
#include "engine/runtime/store_messages.h"

#include "engine/runtime/line_points.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <string>

std::string store_exception_tag(std::string_view routine)
{
    return "[Exception thrown in -" + std::string(routine) + "-]";
}

void raise_with_integer(std::int32_t code, std::string_view prefix, std::int64_t value, int width,
                        std::string_view suffix)
{
    // Counts the characters of the printed value, minus sign included: -123 starts at 2, and the
    // rests -12 and -1 bring it to 4.
    int digits = value < 0 ? 2 : 1;
    for (std::int64_t rest = value / 10; rest != 0; rest /= 10) ++digits;
    // A Fortran integer field too narrow for its value prints asterisks, so the field widens: with
    // width 8, a ten-digit value gets I10 while 42 keeps I8 and six leading blanks.
    const int field = digits > width ? digits : width;
    std::string message;
    didevod::fortran::write_formatted(message, didevod::fortran::Format("(A,I" + std::to_string(field) + ",A)"),
                                      {prefix, value, suffix});
    raise_engine_error(code, message);
}

void raise_bad_count(std::string_view name, std::int64_t value, std::string_view routine)
{
    raise_with_integer(engine_error_code_exception, "FATAL ERROR:  Bad value for <" + std::string(name) + ">:  ",
                       value, 8, "   " + store_exception_tag(routine));
}

void raise_too_many_line_points(std::string_view routine)
{
    raise_engine_error(engine_error_code_phase,
                       " FATAL ERROR:  Number of frequency pts requested per line is too large.  " +
                           store_exception_tag(routine));
}

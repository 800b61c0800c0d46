/*
 * Composes error texts and passes them to raise_engine_error, either as a free-format record or as
 * a string in a fixed wording. The text builders raise nothing themselves: negative_intensity_text
 * goes through refused_value_text, which takes its number from shortest_number_text, and the
 * caller decides what to do with the result.
 */
#include "engine/runtime/error_messages.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <array>
#include <charconv>
#include <string>

namespace {

constexpr int message_buffer_length = 200;

}  // namespace

void raise_message_error(std::int32_t code, std::initializer_list<didevod::fortran::OutItem> pieces)
{
    // The array starts uninitialised and all 200 characters are passed on, so the message relies
    // on write_free to fill the part after the text.
    std::array<char, message_buffer_length> buffer;
    didevod::fortran::write_free(buffer, pieces);
    raise_engine_error(code, std::string_view(buffer.data(), buffer.size()));
}

void raise_bad_value(std::string_view routine, std::string_view name)
{
    const std::string message =
        "Exception thrown in -" + std::string(routine) + "-:  Bad value for <" + std::string(name) + ">";
    raise_engine_error(engine_error_code_exception, message);
}

void raise_not_connected(std::string_view routine)
{
    raise_engine_error(engine_error_code_exception,
                       "Exception thrown in -" + std::string(routine) + "-:  not connected");
}

std::string shortest_number_text(double value)
{
    std::array<char, 32> number{};
    // The longest shortest-form double, such as -1.7976931348623157e+308, has 24 characters, so 32
    // always suffice and the error code needs no check.
    const auto written = std::to_chars(number.data(), number.data() + number.size(), value);
    return std::string(number.data(), written.ptr);
}

std::string refused_value_text(std::string_view what, std::string_view kind, std::string_view path,
                               std::int64_t line, double value)
{
    return std::string(what) + " in " + std::string(kind) + " file:  filepath:  " + std::string(path) + ",  line " +
           std::to_string(line) + ":  " + shortest_number_text(value);
}

std::string negative_intensity_text(std::string_view kind, std::string_view path, std::int64_t line, double value)
{
    return refused_value_text("Negative intensity", kind, path, line, value);
}

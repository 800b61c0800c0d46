#pragma once
// Messages of the stores of the run input. Numbers go through the engine's
// Fortran-style formatting, so their field widths are those of the edit
// descriptors named here.

#include <cstdint>
#include <string>
#include <string_view>

// "[Exception thrown in -" + routine + "-]"
std::string store_exception_tag(std::string_view routine);

// Raises code with prefix, value in an integer field of width (wider when
// its digits need more) and suffix.
void raise_with_integer(std::int32_t code, std::string_view prefix, std::int64_t value, int width,
                        std::string_view suffix);

// Raises 9999 "FATAL ERROR:  Bad value for <name>:  " + value (I8) +
// "   [Exception thrown in -routine-]".
void raise_bad_count(std::string_view name, std::int64_t value, std::string_view routine);

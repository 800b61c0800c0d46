#pragma once
// Engine errors whose message is composed by the routine that raises them.
//
//   raise_message_error   raises an engine error whose message is written
//                  free-format into the engine's 200-character buffer.
//   raise_bad_value       raises 9999 "Exception thrown in -<routine>-:
//                  Bad value for <<name>>".
//   raise_not_connected   raises 9999 "Exception thrown in -<routine>-:
//                  not connected": a routine of a higher subsystem that a
//                  lower one calls through a registered call was never
//                  registered.
//   refused_value_text  the text of a data file's value that is refused:
//                  "<what> in <kind> file:  filepath:  <path>,  line <n>:
//                  <value>", the value in the shortest form that reads back.
//   negative_intensity_text  that text for a negative intensity of a
//                  spectrum file ("Negative intensity").
//   shortest_number_text  a double in the shortest form that reads back.

#include "engine/state/fortran_items.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

void raise_message_error(std::int32_t code, std::initializer_list<didevod::fortran::OutItem> pieces);
void raise_bad_value(std::string_view routine, std::string_view name);
void raise_not_connected(std::string_view routine);
std::string shortest_number_text(double value);
std::string refused_value_text(std::string_view what, std::string_view kind, std::string_view path,
                               std::int64_t line, double value);
std::string negative_intensity_text(std::string_view kind, std::string_view path, std::int64_t line, double value);

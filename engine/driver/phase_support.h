#pragma once
// The tests a step makes between its phases, and the engine messages the
// phases build.
//
//   step_error     true when the engine error flag is set; the error is
//                  exported to the application side and every output
//                  unit is closed, so the caller only returns.
//   step_aborted   true when the abort request is above 0; the abort is
//                  answered (at most once per step) and every output unit
//                  is closed, so the caller only returns.
//   raise_message_error   raises an engine error whose message is written
//                  free-format into the engine's 200-character buffer.
//   raise_bad_value       raises 9999 "Exception thrown in -<routine>-:
//                  Bad value for <<name>>".

#include "engine/state/fortran_items.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

bool step_error();
bool step_aborted();

void raise_message_error(std::int32_t code, std::initializer_list<didevod::fortran::OutItem> pieces);
void raise_bad_value(std::string_view routine, std::string_view name);

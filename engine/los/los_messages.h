#pragma once
// Messages of the detector set-up.
//
// raise_fatal_bad_value(what, routine): engine error 9999 "FATAL ERROR:  Bad
//   value for " + what + "[Exception thrown in -" + routine + "-]"; `what`
//   is the quantity in angle brackets with any words that follow it.
// raise_thrown(code, routine, detail): engine error `code` with
//   "Exception thrown in -" + routine + "-:  " + detail.

#include <cstdint>
#include <string_view>

void raise_fatal_bad_value(std::string_view what, std::string_view routine);
void raise_thrown(std::int32_t code, std::string_view routine, std::string_view detail);

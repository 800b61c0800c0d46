#pragma once
// A warning left in the engine error record: code and message change, the
// error flag does not, so the step goes on and the driver finds the text.

#include <cstdint>
#include <string_view>

void leave_engine_warning(std::int32_t code, std::string_view text);

// One record on the main output unit.
void write_main_output(std::string_view record);

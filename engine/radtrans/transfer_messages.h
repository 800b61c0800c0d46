#pragma once
// The numbered messages of the transfer set-up.
//
// raise_numbered_error(text, value, routine): code 1 with text, value
//   right-aligned in eight columns and "   [Exception thrown in -routine-]".
// raise_zone_node_error(routine, zone): code 9999 "Exception thrown in
//   -routine-:  bad node index for zone" with the zone in eight columns.
// raise_consistency_error(routine, detail): code 9999 "Exception thrown in
//   -routine-: " followed by the detail.

#include <cstdint>
#include <string_view>

void raise_numbered_error(std::string_view text, std::int32_t value, std::string_view routine);
void raise_zone_node_error(std::string_view routine, std::int32_t zone);
void raise_consistency_error(std::string_view routine, std::string_view detail);

#pragma once
// The zones that the lines of sight cross, as the line-of-sight code marks
// them (mark_crossed_zones, engine/los/crossed_zones.h, where the marking
// and its failures are described). The lines of sight lie above the
// kinetics and register their routine at start-up (connect_lines_of_sight);
// until then the call raises engine error 9999 naming mark_crossed_zones.

#include "engine/state/engine_array.h"

#include <cstdint>
#include <string_view>

using crossed_zone_marker = bool (*)(std::string_view routine, engine_array<engine_logical, 1>& marks,
                                     std::int32_t& newly_marked);

// nullptr restores the unconnected marker.
void register_crossed_zone_marker(crossed_zone_marker marker);

bool mark_zones_crossed_by_lines_of_sight(std::string_view routine, engine_array<engine_logical, 1>& marks,
                                          std::int32_t& newly_marked);

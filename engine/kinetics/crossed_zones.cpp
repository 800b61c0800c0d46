/*
 * Forwards the marking of crossed zones to a registered routine. The pointer starts at a stand-by
 * routine that raises an error and returns false, and returns to it on nullptr, so the call needs
 * no null check.
 */
#include "engine/kinetics/crossed_zones.h"

#include "engine/runtime/error_messages.h"

namespace {

bool unconnected_marker(std::string_view, engine_array<engine_logical, 1>&, std::int32_t&)
{
    raise_not_connected("mark_crossed_zones");
    return false;
}

crossed_zone_marker registered_marker = &unconnected_marker;

}  // namespace

void register_crossed_zone_marker(crossed_zone_marker marker)
{
    registered_marker = marker != nullptr ? marker : &unconnected_marker;
}

bool mark_zones_crossed_by_lines_of_sight(std::string_view routine, engine_array<engine_logical, 1>& marks,
                                          std::int32_t& newly_marked)
{
    return registered_marker(routine, marks, newly_marked);
}

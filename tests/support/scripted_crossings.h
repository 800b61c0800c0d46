#pragma once
// Scripted crossings of the lines of sight, for the tests that need zones
// crossed before the ray geometry exists. The script lists, by line of
// sight (detector grid point), the zones the line crosses and a ray-geometry
// failure to report (message_code not 0).
//
// This header installs the script as the crossed-zone marker of the
// kinetics (engine/kinetics/crossed_zones.h): every scripted line, in line
// order, marks its zones; a line with a failure leaves its code and message
// in engine_message_buffer and raises them. The marker records the routine
// each call names. scripted_line_geometry.h installs the same script one
// level lower, as the ray geometry of the line-of-sight code.

#include "engine/kinetics/crossed_zones.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace scripted {

struct line_crossings {
    std::vector<std::int32_t> zones;  // zone of each crossing, in order
    std::int32_t message_code = 0;    // left in engine_message_buffer when not 0
    std::string message;
};

struct crossing_script {
    std::map<std::int32_t, line_crossings> lines;  // by line of sight
    std::vector<std::string> routines;              // the routine of each marker call
};

inline crossing_script& crossings()
{
    static crossing_script script;
    return script;
}

inline void leave_ray_geometry_failure(const line_crossings& line)
{
    engine_message_buffer.code = line.message_code;
    std::memset(engine_message_buffer.text, 0, engine_message_length);
    std::memcpy(engine_message_buffer.text, line.message.data(),
                std::min<std::size_t>(line.message.size(), engine_message_length - 1));
}

inline bool crossed_zone_marker(std::string_view routine, engine_array<engine_logical, 1>& marks,
                                std::int32_t& newly_marked)
{
    crossings().routines.emplace_back(routine);
    for (const auto& [los, line] : crossings().lines) {
        if (line.message_code != 0) {
            leave_ray_geometry_failure(line);
            raise_engine_error(line.message_code, line.message);
            return false;
        }
        for (const std::int32_t zone : line.zones)
            if (zone >= 1 && zone <= marks.extent(1) && !marks(zone)) {
                marks(zone) = true;
                ++newly_marked;
            }
    }
    return true;
}

// Installs the scripted marker, empty, for the life of the object.
struct crossed_zones_installed {
    crossed_zones_installed()
    {
        crossings() = {};
        register_crossed_zone_marker(&crossed_zone_marker);
    }
    ~crossed_zones_installed()
    {
        register_crossed_zone_marker(nullptr);
        crossings() = {};
    }
    crossed_zones_installed(const crossed_zones_installed&) = delete;
    crossed_zones_installed& operator=(const crossed_zones_installed&) = delete;
};

}  // namespace scripted

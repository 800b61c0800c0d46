#pragma once
// The crossing script of scripted_crossings.h installed as the ray geometry
// of the line-of-sight code (set_line_grid_intersector), so that the
// crossing routine itself runs: line of sight i crosses the scripted zones
// of line i (the first max_crossings stored, the count of all returned) and
// leaves its scripted failure in engine_message_buffer. Lines without a
// script cross nothing.

#include "engine/los/grid_intersection.h"
#include "tests/support/scripted_crossings.h"

namespace scripted {

inline void line_grid_intersection(std::int32_t& los, std::int32_t& max_crossings, std::int32_t& /*input_data_type*/,
                                   std::int32_t& /*num_repeating_sectors*/, los_point& /*start*/,
                                   los_point& /*end*/, std::int32_t& /*option*/, std::int32_t& num_crossings,
                                   std::int32_t* zones, std::int32_t* second_indices, double* points)
{
    num_crossings = 0;
    const auto scripted = crossings().lines.find(los);
    if (scripted == crossings().lines.end())
        return;
    const line_crossings& line = scripted->second;
    num_crossings = static_cast<std::int32_t>(line.zones.size());
    const std::int32_t stored = std::min(num_crossings, max_crossings);
    for (std::int32_t k = 0; k < stored; ++k) {
        zones[k] = line.zones[static_cast<std::size_t>(k)];
        second_indices[k] = 0;
        std::fill_n(points + 3 * k, 3, 0.0);
    }
    if (line.message_code != 0)
        leave_ray_geometry_failure(line);
}

// Installs the scripted geometry, with an empty script, for the life of
// the object.
struct line_geometry_installed {
    line_geometry_installed()
    {
        crossings() = {};
        set_line_grid_intersector(&line_grid_intersection);
    }
    ~line_geometry_installed()
    {
        set_line_grid_intersector(nullptr);
        crossings() = {};
    }
    line_geometry_installed(const line_geometry_installed&) = delete;
    line_geometry_installed& operator=(const line_geometry_installed&) = delete;
};

}  // namespace scripted

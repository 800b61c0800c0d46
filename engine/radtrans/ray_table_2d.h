#pragma once
// The long-characteristics ray table of the RZ transfer: one straight ray
// through every zone centre for every direction of angle_set_2d(), with
// the cells it crosses (module_rays_2d) and, per zone and angle, the zone's
// own (seed) ray and the number of that ray's segments inside the zone.

#include "engine/state/engine_array.h"

#include <cstdint>

struct ray_table_2d_state {
    engine_array<std::int32_t, 2> ray_2d_intsect_ray_index{"ray_2d_intsect_ray_index"};          // (zones, angles)
    engine_array<std::int32_t, 2> num_ray_2d_intsects_by_angle{"num_ray_2d_intsects_by_angle"};  // (zones, angles)
};

ray_table_2d_state& ray_table_2d();

// Builds the angle set and the ray table of the RZ transfer without short
// characteristics; failures are engine errors.
void set_rt_angle_grid_2D();

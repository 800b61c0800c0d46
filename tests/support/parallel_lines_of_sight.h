#pragma once
// A detector of n parallel lines of sight (projection 0, one ray each) with
// its grid arrays allocated, for tests that trace lines of sight without
// placing a detector: line i runs from (0, 0, i) to (1, 0, i). n = 0
// leaves no lines of sight.

#include "engine/los/detector_values.h"
#include "engine/state/engine_allocation.h"

#include <cstdint>

namespace didevod::test {

inline void use_parallel_lines_of_sight(std::int32_t n)
{
    detector_values_type& det = detector_values();
    det.image_projection_type = 0;
    det.num_los = n;
    det.num_bl_source_pts = n;
    det.num_rays_per_los = n > 0 ? 1 : 0;
    allocate_r8_2d(det.pos_det_grid, "pos_det_grid", "test", 3, n, 0.0);
    allocate_r8_2d(det.pos_blt_grid, "pos_blt_grid", "test", 3, n, 0.0);
    for (std::int32_t i = 1; i <= n; ++i) {
        det.pos_det_grid(3, i) = i;
        det.pos_blt_grid(1, i) = 1.0;
        det.pos_blt_grid(3, i) = i;
    }
}

}  // namespace didevod::test

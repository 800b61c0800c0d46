/*
 * Computes polygon areas and keeps one process-wide loader pointer, which starts at a fallback
 * that raises an error and is never null, so callers can call it untested.
 */
#include "engine/hydro/spatial_grid.h"

#include "engine/runtime/pass_error_to_engine.h"

#include <cmath>

// Shoelace sum over the edges, the last point joined to the first by the modulo. The absolute
// value makes the result independent of winding: a unit square sums to 2 and gives 1.
double polygon_area(std::int32_t n, const double* xy) {
    if (n < 2) return 0.0;
    double twice_area = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t j = (i + 1) % n;
        twice_area += xy[i] * xy[n + j] - xy[j] * xy[n + i];
    }
    return std::abs(0.5 * twice_area);
}

namespace {

void unconnected_loader(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
                        const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
                        const std::int32_t*, const std::int32_t*, const std::int32_t*, const std::int32_t*,
                        const double*, const double*, double& characteristic_grid_size) {
    // The output is set before the error is raised, so the caller's variable holds a defined
    // value.
    characteristic_grid_size = 0.0;
    PassErrorToEngine(9999, "Exception thrown in -LoadSpatialGrid-:  not connected");
}

spatial_grid_loader registered_loader = &unconnected_loader;

}  // namespace

void register_spatial_grid_loader(spatial_grid_loader loader) {
    registered_loader = loader != nullptr ? loader : &unconnected_loader;
}

spatial_grid_loader registered_spatial_grid_loader() { return registered_loader; }

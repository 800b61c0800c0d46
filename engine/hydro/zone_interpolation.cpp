/*
 * Fills the shared grid and plasma modules with node positions and partial densities for a moment
 * between two stored times, w = 0 giving the first and w = 1 the second. Nodes move linearly. In
 * one and two dimensions each zone is then measured at both times and on the moved nodes, and its
 * mass and mass fractions are interpolated, so that density follows from mass over size. The
 * positions must therefore be complete before the zones are treated. A stop request ends the work
 * early and leaves the remaining entries at zero.
 */
#include "engine/hydro/time_interpolation.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Nodes gathered per zone; a zone of the engine's meshes has at most 8.
constexpr std::int32_t max_gathered_nodes = 8;

struct zone_sizes {
    double at_time1 = 0.0, at_time2 = 0.0, interpolated = 0.0;
};

// Size of zone z from a position table: length in 1-D, area in 2-D (no
// geometric factor), 0 otherwise.
template <class Positions>
double zone_size(std::int32_t z, std::int32_t dimensions, const Positions& position) {
    const auto& grid = hydro_grid_module();
    // The x values of the zone's nodes, then their y values: the two
    // columns of the table polygon_area takes.
    std::array<double, max_gathered_nodes> x{}, y{};
    std::int32_t count = 0;
    for (std::int32_t slot = 1; slot <= grid.num_nodes_for_element(z); ++slot) {
        const std::int32_t node = grid.node_indices_for_element(slot, z);
        // Slots without a node are skipped, and count advances for real nodes alone, so x and y
        // have no gaps.
        if (node < 1) continue;
        x[static_cast<std::size_t>(count)] = position(node, 1);
        if (dimensions >= 2) y[static_cast<std::size_t>(count)] = position(node, 2);
        ++count;
    }
    if (dimensions == 1) return count >= 2 ? std::abs(x[1] - x[0]) : 0.0;
    if (dimensions != 2) return 0.0;
    // The y column starts right after the count values of x, not at a fixed offset: with 4 nodes,
    // x fills xy[0..3] and y fills xy[4..7].
    std::array<double, 2 * max_gathered_nodes> xy{};
    std::copy_n(x.begin(), count, xy.begin());
    std::copy_n(y.begin(), count, xy.begin() + count);
    return polygon_area(count, xy.data());
}

bool check_zone_node_counts() {
    const auto& grid = hydro_grid_module();
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        // zone_size writes into arrays of this length without a bounds check, so a larger zone has
        // to be refused before any gathering.
        if (grid.num_nodes_for_element(z) <= max_gathered_nodes) continue;
        raise_engine_error(1, free_format_message({"Exception thrown in -interpolate_zone_values-:  zone ",
                                                   std::to_string(z), " has more than ",
                                                   std::to_string(max_gathered_nodes), " nodes"},
                                                  200));
        return false;
    }
    return true;
}

// False when a stop of the reading ends it.
bool interpolate_positions(double w, const engine_array<double, 2>& p1, const engine_array<double, 2>& p2) {
    auto& grid = hydro_grid_module();
    for (std::int32_t d = 1; d <= grid.num_dimensions; ++d)
        for (std::int32_t n = 1; n <= grid.num_nodes; ++n) {
            // The stop request is polled for each coordinate, so a long table can be abandoned
            // midway.
            if (reading_stop_requested()) return false;
            grid.node_position(n, d) = static_cast<float>(p1(n, d) + w * (p2(n, d) - p1(n, d)));
            reading_work_done(1);
        }
    return true;
}

double zone_total(const engine_array<double, 2>& density, std::int32_t z) {
    double total = 0.0;
    for (std::int32_t m = 1; m <= density.extent(1); ++m) total += density(m, z);
    return total;
}

// Partial densities of zone z: the interpolated mass fraction of each
// material times the zone's interpolated mass, over its interpolated size.
void interpolate_zone_densities(std::int32_t z, double w, const zone_sizes& size,
                                const engine_array<double, 2>& d1, const engine_array<double, 2>& d2) {
    auto& density = plasma_material_density();
    const double total1 = zone_total(d1, z), total2 = zone_total(d2, z);
    const double mass1 = size.at_time1 * total1, mass2 = size.at_time2 * total2;
    // Interpolating mass instead of density keeps a moving zone's mass right. With sizes 1 and 3
    // and total densities 6 and 2, the mass is 6 at both times; at w = 0.5 the size is 2 and the
    // density 3, where a linear density would give 4.
    const double mass = mass1 + w * (mass2 - mass1);
    for (std::int32_t m = 1; m <= density.extent(1); ++m) {
        // An empty zone has no composition, so its fractions count as 0 and the division by zero
        // is avoided.
        const double y1 = total1 > 0.0 ? d1(m, z) / total1 : 0.0;
        const double y2 = total2 > 0.0 ? d2(m, z) / total2 : 0.0;
        const double y = y1 + w * (y2 - y1);
        // A collapsed zone gets density 0 instead of a division by zero.
        if (size.interpolated <= 0.0) {
            density(m, z) = 0.0f;
            continue;
        }
        // The rounding to single precision before the division affects the last digits of the
        // result.
        const float zone_content = static_cast<float>(y * mass);
        density(m, z) = static_cast<float>(zone_content / size.interpolated);
    }
}

// Zones without a size rule (three dimensions): each partial density is
// interpolated linearly in time.
void interpolate_densities_linearly(double w, const engine_array<double, 2>& d1,
                                    const engine_array<double, 2>& d2) {
    auto& density = plasma_material_density();
    for (std::int32_t z = 1; z <= density.extent(2); ++z)
        for (std::int32_t m = 1; m <= density.extent(1); ++m)
            density(m, z) = static_cast<float>(d1(m, z) + w * (d2(m, z) - d1(m, z)));
}

}  // namespace

void interpolate_zone_values(double w, const engine_array<double, 2>& density1,
                             const engine_array<double, 2>& density2,
                             const engine_array<double, 2>& position1,
                             const engine_array<double, 2>& position2) {
    auto& grid = hydro_grid_module();
    // This runs before the arrays are cleared, so a refused mesh leaves the previous positions and
    // densities untouched.
    if (!check_zone_node_counts()) return;
    plasma_material_density().fill(0.0f);
    grid.node_position.fill(0.0f);
    if (!interpolate_positions(w, position1, position2)) return;
    // zone_size returns 0 in three dimensions, which would turn all densities into 0 in the loop
    // below.
    if (grid.num_dimensions > 2) return interpolate_densities_linearly(w, density1, density2);
    // Gives the stored positions the same (node, dimension) call form as the two tables, so
    // zone_size can take any of the three. It reads the rounded values, so the size belongs to the
    // positions as stored.
    const auto interpolated = [&grid](std::int32_t n, std::int32_t d) {
        return static_cast<double>(grid.node_position(n, d));
    };
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        if (reading_stop_requested()) return;
        const zone_sizes size{zone_size(z, grid.num_dimensions, position1),
                              zone_size(z, grid.num_dimensions, position2),
                              zone_size(z, grid.num_dimensions, interpolated)};
        interpolate_zone_densities(z, w, size, density1, density2);
        reading_work_done(1);
    }
}

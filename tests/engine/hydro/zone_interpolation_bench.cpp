// Cost of the mass-conserving zone interpolation on 2-D quadrilateral meshes
// of 10^3 to 10^5 zones; it should grow linearly with the zone count.

#include "engine/hydro/plasma_access.h"
#include "engine/hydro/time_interpolation.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_hydro.h"

#include <benchmark/benchmark.h>

namespace {

// A strip of n unit squares (n + 1 columns of two nodes), positions doubling
// in r between the two data sets, one material.
struct quad_strip {
    engine_array<double, 2> density1{"density1"}, density2{"density2"};
    engine_array<double, 2> position1{"position1"}, position2{"position2"};

    // Fills the shared grid and plasma modules besides the strip's own arrays, because
    // interpolate_zone_values is passed only the two data sets. The counts are set first since the
    // allocations use them.
    explicit quad_strip(std::int32_t zones) {
        auto& grid = hydro_grid_module();
        plasma_num_zones() = zones;
        plasma_num_materials() = 1;
        grid.num_dimensions = 2;
        grid.num_nodes = 2 * (zones + 1);
        grid.max_nodes_per_element = 4;
        allocate_r4_2d(grid.node_position, "node_position", "bench", grid.num_nodes, 2, 0.0);
        allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "bench", zones, 4);
        allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "bench", 4, zones, 0);
        allocate_r4_2d(plasma_material_density(), "material_density", "bench", 1, zones, 0.0);
        // Each square's area grows from 1 to 2 while its density falls from 2 to 1, so density
        // times area is 2 in both sets.
        allocate_r8_2d(density1, "density1", "bench", 1, zones, 2.0);
        allocate_r8_2d(density2, "density2", "bench", 1, zones, 1.0);
        allocate_r8_2d(position1, "position1", "bench", grid.num_nodes, 2, 0.0);
        allocate_r8_2d(position2, "position2", "bench", grid.num_nodes, 2, 0.0);
        for (std::int32_t column = 0; column <= zones; ++column) {
            for (std::int32_t row = 0; row < 2; ++row) {
                // Nodes count from 1, lower before upper in each column: column 3, row 1 gives 2 *
                // 3 + 1 + 1 = 8.
                const std::int32_t node = 2 * column + row + 1;
                position1(node, 1) = column;
                position2(node, 1) = 2.0 * column;
                position1(node, 2) = position2(node, 2) = row;
            }
        }
        for (std::int32_t z = 1; z <= zones; ++z) {
            const std::int32_t lower_left = 2 * (z - 1) + 1;
            // The corners go round the square in order, so its sides do not cross: zone 2 starts
            // at node 3 and gets 3, 5, 6, 4.
            const std::int32_t corners[4] = {lower_left, lower_left + 2, lower_left + 3, lower_left + 1};
            for (std::int32_t k = 1; k <= 4; ++k) grid.node_indices_for_element(k, z) = corners[k - 1];
        }
    }
};

void BM_InterpolateZoneValues(benchmark::State& state) {
    // Built before the timed loop, so allocation and filling stay out of the measurement.
    quad_strip strip(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        interpolate_zone_values(0.5, strip.density1, strip.density2, strip.position1, strip.position2);
        benchmark::DoNotOptimize(plasma_material_density().data());
    }
    // The linear fit requested at registration needs the zone count of each run.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InterpolateZoneValues)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace

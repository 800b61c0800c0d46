#include "engine/hydro/spatial_grid.h"

#include <algorithm>
#include <cmath>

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

spatial_grid_copy& stored_grid() {
    static spatial_grid_copy copy;
    return copy;
}

double mesh_extent_measure(const spatial_grid_copy& grid) {
    double product = 1.0;
    for (std::int32_t d = 0; d < grid.num_dimensions; ++d) {
        double lo = 0.0, hi = 0.0;
        for (std::int32_t n = 0; n < grid.num_nodes; ++n) {
            const double x = grid.node_positions[static_cast<std::size_t>(3 * n + d)];
            lo = n == 0 ? x : std::min(lo, x);
            hi = n == 0 ? x : std::max(hi, x);
        }
        product *= hi - lo;
    }
    return grid.num_dimensions > 0 ? std::pow(product, 1.0 / grid.num_dimensions) : 0.0;
}

}  // namespace

const spatial_grid_copy& last_spatial_grid() { return stored_grid(); }

void LoadSpatialGrid(const std::int32_t&, const std::int32_t& geometry_type,
                     const std::int32_t& input_data_type, const std::int32_t& title_flag,
                     const std::int32_t& num_dimensions, const std::int32_t& num_blocks,
                     const std::int32_t& num_zones, const std::int32_t& num_nodes,
                     const std::int32_t* nodes_per_element_in_block,
                     const std::int32_t* elements_in_block, const std::int32_t* nodes_for_element,
                     const std::int32_t* node_indices, const double* node_positions,
                     const double* cutoffs, double& characteristic_grid_size) {
    spatial_grid_copy& grid = stored_grid();
    grid = spatial_grid_copy{geometry_type, input_data_type, title_flag, num_dimensions,
                             num_blocks,    num_zones,       num_nodes,  {}, {}, {}, {}, {}, {}};
    grid.nodes_per_element_in_block.assign(nodes_per_element_in_block, nodes_per_element_in_block + num_blocks);
    grid.elements_in_block.assign(elements_in_block, elements_in_block + num_blocks);
    grid.nodes_for_element.assign(nodes_for_element, nodes_for_element + num_zones);
    grid.node_indices.assign(node_indices, node_indices + 8 * static_cast<std::size_t>(num_zones));
    grid.node_positions.assign(node_positions, node_positions + 3 * static_cast<std::size_t>(num_nodes));
    grid.cutoffs.assign(cutoffs, cutoffs + 6);
    characteristic_grid_size = input_data_type == 3 ? 1.0 : mesh_extent_measure(grid);
}

#pragma once
// One-dimensional meshes for the transfer tests, with the transfer set-up
// run on them as a non-local step would run it.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/transfer_zone_maps.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "tests/support/kinetics_fixture.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace transfer_1d_test {

// Zone k spans nodes zone_nodes[k - 1] (1-based node numbers) of node
// positions x (cm); geometry 111, 121 or 131. No materials; an atomic
// model is made active when none is (the transition maps are sized by it).
inline void load_mesh(std::int32_t geometry, const std::vector<float>& x,
                      const std::vector<std::pair<std::int32_t, std::int32_t>>& zone_nodes)
{
    hydro_input_settings().grid.geometry_type = geometry;
    hydro_input_settings().grid.input_data_type = 1;
    module_hydro_grid& g = hydro_grid_module();
    g.num_dimensions = 1;
    g.num_nodes = static_cast<std::int32_t>(x.size());
    g.max_nodes_per_element = 2;
    const std::int32_t zones = static_cast<std::int32_t>(zone_nodes.size());
    allocate_r4_2d(g.node_position, "node_position", "test", g.num_nodes, 1, 0.0);
    allocate_i4_2d(g.node_indices_for_element, "node_indices_for_element", "test", 2, zones, 0);
    for (std::int32_t n = 1; n <= g.num_nodes; ++n) g.node_position(n, 1) = x[static_cast<std::size_t>(n - 1)];
    for (std::int32_t k = 1; k <= zones; ++k) {
        g.node_indices_for_element(1, k) = zone_nodes[static_cast<std::size_t>(k - 1)].first;
        g.node_indices_for_element(2, k) = zone_nodes[static_cast<std::size_t>(k - 1)].second;
    }
    plasma_module().num_zones = zones;
    plasma_module().num_materials = 0;
    if (active_num_levels() == 0) kinetics_fixture::load_atomic_model(kinetics_fixture::hydrogen_three_levels());
}

// n zones of unit width from 0, numbered from the minimum face or, with
// reversed, from the maximum face.
inline void load_unit_zones(std::int32_t geometry, std::int32_t n, bool reversed = false)
{
    std::vector<float> x;
    std::vector<std::pair<std::int32_t, std::int32_t>> zones;
    for (std::int32_t k = 0; k <= n; ++k) x.push_back(static_cast<float>(k));
    for (std::int32_t k = 1; k <= n; ++k)
        zones.emplace_back(reversed ? n + 2 - k : k, reversed ? n + 1 - k : k + 1);
    load_mesh(geometry, x, zones);
}

// The transfer set-up on the loaded mesh with the run's angle counts;
// false at the first engine error.
inline bool set_up_transfer(std::int32_t num_angles_rr1, std::int32_t num_angles_rr2)
{
    module_photon_grid& pg = photon_grid_module();
    pg.num_angles_rr_grid = num_angles_rr1;
    pg.num_impact_params = num_angles_rr2;
    run_state().num_dca_zones = 0;
    get_rr_dca_zone_mapping_params(pg.num_rr_dca_zones);
    if (!engine_error_state.error_flag) get_num_photo_trans(pg.num_photo_trans);
    for (void (*step)() : {allocate_nonlocal_rad_rate_arrs, setup_rr_dca_zone_mapping, setup_rr_dca_trans_mapping,
                           setup_rad_rate_rt_angles})
        if (!engine_error_state.error_flag) step();
    return !engine_error_state.error_flag;
}

// Results of one solve: J and Lambda per transfer zone, H per node.
struct transfer_result {
    std::vector<double> j, lambda, h;
};

}  // namespace transfer_1d_test

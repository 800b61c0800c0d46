/*
 * Looks up a zone's two end nodes in the shared hydro grid and hands back their coordinates only
 * once the zone and both node indices are known to lie inside the mesh arrays.
 */
#include "engine/radtrans/zone_nodes_1d.h"

#include "engine/radtrans/transfer_messages.h"
#include "engine/state/module_hydro.h"

namespace {

bool node_in_mesh(std::int32_t node)
{
    const module_hydro_grid& g = hydro_grid_module();
    return node >= 1 && node <= g.num_nodes && g.node_position.allocated() && node <= g.node_position.extent(1) &&
           g.node_position.extent(2) >= 1;
}

}  // namespace

bool zone_bounds_1d(std::string_view routine, std::int32_t zone, float& x_a, float& x_b)
{
    const module_hydro_grid& g = hydro_grid_module();
    const engine_array<std::int32_t, 2>& nodes = g.node_indices_for_element;
    const bool zone_listed =
        nodes.allocated() && nodes.extent(1) >= 2 && zone >= 1 && zone <= nodes.extent(2);
    // Order matters: zone_listed must hold before nodes(1, zone) is read. On failure x_a and x_b
    // keep their old values.
    if (!zone_listed || !node_in_mesh(nodes(1, zone)) || !node_in_mesh(nodes(2, zone))) {
        raise_zone_node_error(routine, zone);
        return false;
    }
    x_a = g.node_position(nodes(1, zone), 1);
    x_b = g.node_position(nodes(2, zone), 1);
    return true;
}

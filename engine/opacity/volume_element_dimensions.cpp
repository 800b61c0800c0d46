/*
 * Derives a zone's thickness, its mean node position and a point for the ray geometry from the
 * node table of the hydro grid. The public routines all get their coordinates through
 * element_nodes, which checks the indices and pads them to three components, so the same 3-D
 * distance code serves every mesh dimension. An empty node list signals a failure already raised,
 * and the caller's output then stays as passed.
 */
#include "engine/opacity/volume_element_dimensions.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/runtime/error_messages.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Dividing by 0.51 roughly doubles the thickness: 1.02 cm becomes 2 cm.
constexpr double size_divisor = static_cast<double>(0.51F);
constexpr std::int32_t geometry_rz = 221;
constexpr std::int32_t geometry_xy = 211;
constexpr std::int32_t geometry_xy_pie = 212;

using point3 = std::array<double, 3>;

// The element's node coordinates in node-slot order (coordinates beyond
// the mesh's dimensions 0); empty after a failure.
std::vector<point3> element_nodes(std::int32_t zone, std::string_view routine)
{
    const module_hydro_grid& g = hydro_grid_module();
    // Allocation is tested before the extents are read, and all the tests come before the zone is
    // used as an index.
    if (zone < 1 || zone > plasma_module().num_zones || !g.num_nodes_for_element.allocated() ||
        zone > g.num_nodes_for_element.extent(1) || zone > g.node_indices_for_element.extent(2)) {
        raise_bad_value(routine, "zone");
        return {};
    }
    const std::int32_t n = g.num_nodes_for_element(zone);
    if (n < 1) {
        raise_engine_error(engine_error_code_exception, "n_nodes = 0 in -get_volume_element_dimensions-");
        return {};
    }
    // A count above the number of node slots would make the loop below read past the connectivity
    // table.
    if (n > g.node_indices_for_element.extent(1)) {
        raise_bad_value(routine, "n_nodes");
        return {};
    }
    // The clamp keeps d within the three components of point3, whatever dimension count the grid
    // holds.
    const std::int32_t dimensions = std::clamp(g.num_dimensions, 0, 3);
    std::vector<point3> nodes(static_cast<std::size_t>(n), point3{});
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t node = g.node_indices_for_element(i, zone);
        if (node < 1 || node > g.node_position.extent(1)) {
            raise_bad_value(routine, "node index");
            return {};
        }
        for (std::int32_t d = 1; d <= std::min(dimensions, g.node_position.extent(2)); ++d)
            nodes[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(d - 1)] =
                static_cast<double>(g.node_position(node, d));
    }
    return nodes;
}

// Distance between nodes i and j (1-based).
double edge(const std::vector<point3>& r, int i, int j)
{
    return vec3_distance(r[static_cast<std::size_t>(i - 1)].data(), r[static_cast<std::size_t>(j - 1)].data());
}

// (2 area / longest edge): the triangle's height over its longest edge.
double triangle_thickness(const std::vector<point3>& r)
{
    // The cross product's length is twice the area. Example: a 3-4-5 triangle gives 12 / 5 = 2.4.
    // When all nodes coincide the longest edge is 0, and 0 is returned instead of dividing by it.
    point3 u{}, v{}, normal{};
    for (std::size_t d = 0; d < 3; ++d) {
        u[d] = r[1][d] - r[0][d];
        v[d] = r[2][d] - r[0][d];
    }
    vec3_cross(u.data(), v.data(), normal.data());
    const double longest = std::max({edge(r, 1, 2), edge(r, 2, 3), edge(r, 3, 1)});
    return longest > 0.0 ? vec3_norm(normal.data()) / longest : 0.0;
}

// Edges 1-2 and 3-4 face each other, as do 2-3 and 4-1, so the nodes must run round the perimeter.
// A 4 by 1 rectangle gives means 4 and 1, hence 1; one collapsed edge makes the result 0.
double quad_thickness(const std::vector<point3>& r)
{
    return std::min(std::sqrt(edge(r, 1, 2) * edge(r, 3, 4)), std::sqrt(edge(r, 2, 3) * edge(r, 4, 1)));
}

// Each product takes the four edges along one direction: a and b within the two faces, c between
// them. The power 0.25 makes it a geometric mean, so a 2 x 3 x 5 box gives 2.
double hexahedron_thickness(const std::vector<point3>& r)
{
    const double a = std::pow(edge(r, 1, 2) * edge(r, 3, 4) * edge(r, 5, 6) * edge(r, 7, 8), 0.25);
    const double b = std::pow(edge(r, 2, 3) * edge(r, 4, 1) * edge(r, 6, 7) * edge(r, 8, 5), 0.25);
    const double c = std::pow(edge(r, 1, 5) * edge(r, 2, 6) * edge(r, 3, 7) * edge(r, 4, 8), 0.25);
    return std::min({a, b, c});
}

}  // namespace

void get_volume_element_dimensions(const std::int32_t& zone, double& size)
{
    constexpr std::string_view routine = "get_volume_element_dimensions";
    const std::vector<point3> r = element_nodes(zone, routine);
    if (r.empty()) return;
    const std::size_t n = r.size();
    switch (hydro_grid_module().num_dimensions) {
    case 1:
        if (n != 2) return raise_bad_value(routine, "n_nodes");
        size = edge(r, 1, 2) / size_divisor;
        return;
    case 2:
        if (n == 3) size = triangle_thickness(r) / size_divisor;
        else if (n == 4) size = quad_thickness(r) / size_divisor;
        else raise_bad_value(routine, "n_nodes");
        return;
    case 3:
        if (n != 8) return raise_bad_value(routine, "n_nodes");
        size = hexahedron_thickness(r) / size_divisor;
        return;
    // No error is raised here, so a caller must give size a value beforehand if it reads it
    // afterwards.
    default:
        return;
    }
}

// Only the mesh's own dimensions are written; higher components keep the caller's values. Corners
// (0,0), (2,0), (2,1), (0,1) average to (1, 0.5).
void calc_volume_element_centroid(const std::int32_t& zone, std::array<double, 3>& centroid)
{
    const std::vector<point3> r = element_nodes(zone, "calc_volume_element_centroid");
    if (r.empty()) return;
    const std::int32_t dimensions = std::clamp(hydro_grid_module().num_dimensions, 0, 3);
    for (std::int32_t d = 0; d < dimensions; ++d) {
        double sum = 0.0;
        for (const point3& node : r) sum += node[static_cast<std::size_t>(d)];
        centroid[static_cast<std::size_t>(d)] = sum / static_cast<double>(r.size());
    }
}

void get_volume_element_center(const std::int32_t& zone, std::array<double, 3>& point)
{
    std::array<double, 3> c{};
    calc_volume_element_centroid(zone, c);
    // The flag is shared by the engine, so an error already pending before the call also leaves
    // point untouched.
    if (engine_error_state.error_flag) return;
    switch (hydro_input_settings().grid.geometry_type) {
    case geometry_rz:
        // The second mesh coordinate of an RZ mesh is the axial one and goes into the third
        // component; the XY cases keep it in the second.
        point = {c[0], 0.0, c[1]};
        return;
    case geometry_xy:
    case geometry_xy_pie:
        point = {c[0], c[1], 0.0};
        return;
    default:
        return;
    }
}

#include "engine/hydro/mesh_to_1d.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"

#include <string>
#include <vector>

namespace {

// "<first><value as I4><second>[Exception thrown in -convert_hydro_2d_to_1d-]"
void raise_conversion_failure(const char* first, std::int32_t value, const char* second) {
    static const didevod::fortran::Format value_field("(I4)");
    std::string number;
    didevod::fortran::write_formatted(number, value_field, {value});
    raise_engine_error(1, std::string(first) + number + second +
                              "[Exception thrown in -convert_hydro_2d_to_1d-]");
}

bool check_preconditions() {
    const auto& grid = hydro_grid_module();
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (geometry != 211 && geometry != 212 && geometry != 221) {
        raise_conversion_failure("FATAL ERROR:  Geometry Type <", geometry, " > not supported.   ");
        return false;
    }
    if (grid.num_dimensions != 2) {
        raise_conversion_failure("FATAL ERROR:  Number of Dimensions <", grid.num_dimensions,
                                 " > invalid.   ");
        return false;
    }
    if (grid.num_nodes <= 0 || grid.num_nodes % 2 != 0) {
        raise_conversion_failure("FATAL ERROR:  Number of Nodes <", grid.num_nodes, " > invalid.   ");
        return false;
    }
    return true;
}

enum class axis_place { off_axis, first_axis, second_axis, origin };

axis_place place_of(float first, float second) {
    if (first == 0.0f && second == 0.0f) return axis_place::origin;
    if (second == 0.0f) return axis_place::first_axis;
    if (first == 0.0f) return axis_place::second_axis;
    return axis_place::off_axis;
}

// The 1-D node each 2-D node becomes (0 for none) and the kept positions;
// false with the error raised when the nodes do not form one strip.
bool number_axis_nodes(std::int32_t n, std::vector<std::int32_t>& node_index_1d,
                       std::vector<double>& position_1d) {
    const auto& grid = hydro_grid_module();
    std::int32_t on_first = 0, on_second = 0, at_origin = 0;
    for (std::int32_t node = 1; node <= grid.num_nodes; ++node) {
        switch (place_of(grid.node_position(node, 1), grid.node_position(node, 2))) {
            case axis_place::first_axis: ++on_first; break;
            case axis_place::second_axis: ++on_second; break;
            case axis_place::origin: ++at_origin; break;
            case axis_place::off_axis: break;
        }
    }
    if (at_origin > 2) {
        raise_conversion_failure("FATAL ERROR:  Number of Nodes at Origin <", at_origin, " > invalid.   ");
        return false;
    }
    const auto holds_strip = [&](std::int32_t on_axis) {
        return on_axis + at_origin == n || on_axis + at_origin == n + 1;
    };
    const axis_place kept = holds_strip(on_first)    ? axis_place::first_axis
                            : holds_strip(on_second) ? axis_place::second_axis
                                                     : axis_place::off_axis;
    if (kept == axis_place::off_axis) {
        raise_conversion_failure("FATAL ERROR:  axis_nodes_to_save <", 0, " > invalid.   ");
        return false;
    }
    const std::int32_t along = kept == axis_place::first_axis ? 1 : 2;
    std::int32_t k = 0;
    bool origin_taken = false;
    for (std::int32_t node = 1; node <= grid.num_nodes; ++node) {
        const axis_place place = place_of(grid.node_position(node, 1), grid.node_position(node, 2));
        const bool first_origin = place == axis_place::origin && !origin_taken;
        if (place != kept && !first_origin) continue;
        if (first_origin) origin_taken = true;
        ++k;
        if (k <= n) position_1d[static_cast<std::size_t>(k - 1)] = first_origin ? 0.0 : grid.node_position(node, along);
        node_index_1d[static_cast<std::size_t>(node - 1)] = k;
    }
    if (k != n) {
        raise_conversion_failure("FATAL ERROR:  Number of 1D nodes saved <", k, " > is incorrect.   ");
        return false;
    }
    return true;
}

// Each zone's two kept nodes, in the order of its 2-D nodes.
bool connect_zones(const std::vector<std::int32_t>& node_index_1d,
                   std::vector<std::int32_t>& zone_nodes_1d) {
    auto& grid = hydro_grid_module();
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        std::int32_t kept = 0;
        for (std::int32_t slot = 1; slot <= grid.num_nodes_for_element(z); ++slot) {
            const std::int32_t node = grid.node_indices_for_element(slot, z);
            const std::int32_t node_1d = node >= 1 ? node_index_1d[static_cast<std::size_t>(node - 1)] : 0;
            if (node_1d <= 0) continue;
            ++kept;
            if (kept <= 2) zone_nodes_1d[static_cast<std::size_t>(2 * (z - 1) + kept - 1)] = node_1d;
        }
        grid.num_nodes_for_element(z) = 2;
        if (kept != 2) {
            raise_conversion_failure("FATAL ERROR:  Number of 1D nodes connected to VE <", z,
                                     " > is incorrect.   ");
            return false;
        }
    }
    return true;
}

}  // namespace

void convert_hydro_2d_to_1d(std::int32_t& /*flag: only the spherical conversion exists*/) {
    if (!check_preconditions()) return;
    auto& grid = hydro_grid_module();
    const std::int32_t n = grid.num_nodes / 2;
    std::vector<std::int32_t> node_index_1d(static_cast<std::size_t>(grid.num_nodes), 0);
    std::vector<double> position_1d(static_cast<std::size_t>(n), -1.0);
    if (!number_axis_nodes(n, node_index_1d, position_1d)) return;

    grid.num_nodes = n;
    grid.num_dimensions = 1;
    hydro_input_settings().grid.geometry_type = 131;
    std::vector<std::int32_t> zone_nodes_1d(2 * static_cast<std::size_t>(plasma_num_zones()), -1);
    if (!connect_zones(node_index_1d, zone_nodes_1d)) return;

    grid.node_position.release();
    if (!grid.node_position.allocate("node_position", n, 1)) {
        raise_engine_error(1, "FATAL ERROR:  Allocating node_position.   "
                              "[Exception thrown in -convert_hydro_2d_to_1d-]");
        return;
    }
    for (std::int32_t k = 1; k <= n; ++k)
        grid.node_position(k, 1) = static_cast<float>(position_1d[static_cast<std::size_t>(k - 1)]);
    // Only two slots per zone stay meaningful; the rest hold the -1 filler.
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        for (std::int32_t slot = 1; slot <= grid.max_nodes_per_element; ++slot)
            grid.node_indices_for_element(slot, z) =
                slot <= 2 ? zone_nodes_1d[static_cast<std::size_t>(2 * (z - 1) + slot - 1)] : -1;
    }
    grid.max_nodes_per_element = 2;
}

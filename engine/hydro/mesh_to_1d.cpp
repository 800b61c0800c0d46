/*
 * Collapses a one-zone-wide strip of 2-D zones onto one of its axes and rewrites the shared hydro
 * grid as a 1-D spherical mesh. Working arrays are filled from the 2-D grid first, then the axis
 * nodes are numbered, each zone is tied to two of them, and the grid's positions and connectivity
 * are replaced. The numbering must finish before the grid's node count changes, because it loops
 * over the 2-D nodes. One abort poll is carried through the loops, so work counts towards it
 * across steps.
 */
#include "engine/hydro/mesh_to_1d.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"

#include <string>

namespace {

// "<first><value as I4><second>[Exception thrown in -convert_hydro_2d_to_1d-]"
void raise_conversion_failure(const char* first, std::int32_t value, const char* second) {
    // I4 right-justifies the number in four characters, so geometry 311 reads "< 311 >" in the
    // message.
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
    // A strip has two nodes at each zone boundary, so the 1-D mesh takes exactly half: 10 zones in
    // a row have 22 nodes and become 11. An odd count cannot be such a strip.
    if (grid.num_nodes <= 0 || grid.num_nodes % 2 != 0) {
        raise_conversion_failure("FATAL ERROR:  Number of Nodes <", grid.num_nodes, " > invalid.   ");
        return false;
    }
    return true;
}

enum class axis_place { off_axis, first_axis, second_axis, origin };

// Compares with exact zero, without a tolerance: (5, 0) is on the first axis, (5, 1e-12) is off
// both. The origin is tested first because it would also pass either axis test.
axis_place place_of(double first, double second) {
    if (first == 0.0 && second == 0.0) return axis_place::origin;
    if (second == 0.0) return axis_place::first_axis;
    if (first == 0.0) return axis_place::second_axis;
    return axis_place::off_axis;
}

// The conversion's working arrays, released on every way out.
struct working_arrays {
    engine_array<double, 1> position_1d;     // kept nodes' positions, -1 first
    engine_array<double, 2> position_2d;     // (node, coordinate), copied from node_position
    engine_array<std::int32_t, 1> index_1d;  // the 1-D node each 2-D node becomes, 0 for none
    engine_array<std::int32_t, 2> zone_nodes_1d;  // (slot, zone) 1-D node numbers, -1 first
};

// Allocates and fills the working arrays; a failure raises the conversion's
// error naming the array that could not be had. False also when an abort
// request ends it.
bool allocate_working_arrays(std::int32_t n, working_arrays& w, abort_poll& poll) {
    const auto& grid = hydro_grid_module();
    const std::int32_t nodes = grid.num_nodes;
    if (!w.position_1d.allocate("node_position_1d", n)) {
        raise_conversion_failure("FATAL ERROR:  Allocating node_position_1d: size <", n, " >.   ");
        return false;
    }
    if (!w.position_2d.allocate("node_position_2d", nodes, 2)) {
        raise_conversion_failure("FATAL ERROR:  Allocating node_position_2d: size <", 2 * nodes, " >.   ");
        return false;
    }
    if (!w.index_1d.allocate("node_index_1d", nodes)) {
        raise_conversion_failure("FATAL ERROR:  Allocating node_index_1d: size <", nodes, " >.   ");
        return false;
    }
    // Sized with the 2-D slot count, which stays in the grid until the last step of the
    // conversion.
    if (!w.zone_nodes_1d.allocate("node_ve_indices_nd", grid.max_nodes_per_element, plasma_num_zones())) {
        raise_engine_error(1, "FATAL ERROR:  Allocating node_ve_indices_nd.   "
                              "[Exception thrown in -convert_hydro_2d_to_1d-]");
        return false;
    }
    w.position_1d.fill(-1.0);
    for (std::int32_t node = 1; node <= nodes; ++node) {
        if (poll.requested()) return false;
        for (std::int32_t d = 1; d <= 2; ++d) w.position_2d(node, d) = grid.node_position(node, d);
        poll.done(1);
    }
    w.index_1d.fill(0);
    w.zone_nodes_1d.fill(-1);
    return true;
}

// The 1-D node each 2-D node becomes (0 for none) and the kept positions;
// false with the error raised when the nodes do not form one strip, or when
// an abort request ends it.
bool number_axis_nodes(std::int32_t n, working_arrays& w, abort_poll& poll) {
    const std::int32_t nodes = hydro_grid_module().num_nodes;
    std::int32_t on_first = 0, on_second = 0, at_origin = 0;
    for (std::int32_t node = 1; node <= nodes; ++node) {
        if (poll.requested()) return false;
        switch (place_of(w.position_2d(node, 1), w.position_2d(node, 2))) {
            case axis_place::first_axis: ++on_first; break;
            case axis_place::second_axis: ++on_second; break;
            case axis_place::origin: ++at_origin; break;
            case axis_place::off_axis: break;
        }
        poll.done(1);
    }
    if (at_origin > 2) {
        raise_conversion_failure("FATAL ERROR:  Number of Nodes at Origin <", at_origin, " > invalid.   ");
        return false;
    }
    // With n = 3, a strip away from the origin has 3 nodes on the axis and none at the origin. One
    // starting at the origin has 2 on the axis plus 1 or 2 at the origin, giving 3 or, where both
    // inner nodes coincide, n + 1 = 4.
    const auto holds_strip = [&](std::int32_t on_axis) {
        return on_axis + at_origin == n || on_axis + at_origin == n + 1;
    };
    // The first axis wins when both hold a strip; off_axis stands for neither.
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
    for (std::int32_t node = 1; node <= nodes; ++node) {
        if (poll.requested()) return false;
        poll.done(1);
        const axis_place place = place_of(w.position_2d(node, 1), w.position_2d(node, 2));
        // Of two coincident origin nodes the lower-numbered one is kept. The other keeps index 0,
        // so a zone touching both counts the origin once.
        const bool first_origin = place == axis_place::origin && !origin_taken;
        if (place != kept && !first_origin) continue;
        if (first_origin) origin_taken = true;
        ++k;
        // The array has n entries, but counting goes on past n so that the error below can report
        // the full number found.
        if (k <= n) w.position_1d(k) = first_origin ? 0.0 : w.position_2d(node, along);
        // Numbers follow the 2-D node order, not the distance: if node 1 is at 3.0 and node 2 at
        // 1.0 on the kept axis, 1-D node 1 lies at 3.0.
        w.index_1d(node) = k;
    }
    // Settles what the looser strip test let through, such as n + 1 axis nodes with none at the
    // origin, which gives k = n + 1.
    if (k != n) {
        raise_conversion_failure("FATAL ERROR:  Number of 1D nodes saved <", k, " > is incorrect.   ");
        return false;
    }
    return true;
}

// Each zone's two kept nodes, in the order of its 2-D nodes; false with the
// error raised when a zone has not two, or when an abort request ends it.
bool connect_zones(working_arrays& w, abort_poll& poll) {
    auto& grid = hydro_grid_module();
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        if (poll.requested()) return false;
        poll.done(1);
        std::int32_t kept = 0;
        for (std::int32_t slot = 1; slot <= grid.num_nodes_for_element(z); ++slot) {
            const std::int32_t node = grid.node_indices_for_element(slot, z);
            // Slots holding no node number (below 1) must not index the array, whose first element
            // is 1.
            const std::int32_t node_1d = node >= 1 ? w.index_1d(node) : 0;
            if (node_1d <= 0) continue;
            // Counts beyond two while storing just the first two, so a zone with three kept nodes
            // is refused instead of being cut short. A zone listing nodes 1, 2, 13, 12 with 1 and
            // 2 on the axis stores (1, 2).
            ++kept;
            if (kept <= 2) w.zone_nodes_1d(kept, z) = node_1d;
        }
        // Overwritten after the slot loop, which needs the 2-D count as its bound.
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
    // Up to the end of the numbering the grid is just read, so a failure there leaves the 2-D mesh
    // as it was. A second call on a converted mesh stops here, since geometry 131 is not accepted.
    if (!check_preconditions()) return;
    auto& grid = hydro_grid_module();
    const std::int32_t n = grid.num_nodes / 2;
    working_arrays w;
    abort_poll poll;
    if (!allocate_working_arrays(n, w, poll) || !number_axis_nodes(n, w, poll)) return;

    grid.num_nodes = n;
    grid.num_dimensions = 1;
    hydro_input_settings().grid.geometry_type = 131;
    // Reads the 2-D connectivity still in the grid, so it must come before the loop that
    // overwrites those slots.
    if (!connect_zones(w, poll)) return;

    // The shape changes from two coordinates per node to one, so the array is allocated anew; the
    // kept positions are held in position_1d meanwhile.
    grid.node_position.release();
    if (!grid.node_position.allocate("node_position", n, 1)) {
        raise_engine_error(1, "FATAL ERROR:  Allocating node_position.   "
                              "[Exception thrown in -convert_hydro_2d_to_1d-]");
        return;
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        if (poll.requested()) return;
        grid.node_position(k, 1) = static_cast<float>(w.position_1d(k));
        poll.done(1);
    }
    // Only two slots per zone stay meaningful; the rest hold the -1 filler.
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        if (poll.requested()) return;
        poll.done(1);
        // Runs to the old slot count so that leftover 2-D node numbers are cleared: with four
        // slots, a zone tied to nodes 5 and 6 becomes 5, 6, -1, -1.
        for (std::int32_t slot = 1; slot <= grid.max_nodes_per_element; ++slot)
            grid.node_indices_for_element(slot, z) = slot <= 2 ? w.zone_nodes_1d(slot, z) : -1;
    }
    // Lowered last, as the loop above still needs the 2-D value.
    grid.max_nodes_per_element = 2;
}

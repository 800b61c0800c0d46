#pragma once
// Set-up shared by the opacity tests: a clean engine error state, the line
// split switch on, the opacity code connected to the kinetics, and the
// models and meshes the tests build on.

#include "engine/opacity/connect_opacities.h"
#include "engine/opacity/voigt_profile.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_opacity_transitions.h"
#include "tests/support/kinetics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace opacity_test {

// Saha's constant of the ionisation balance.
inline constexpr double saha = 1.66e-22;  // cm^3 eV^1.5

class OpacityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        opacity_transitions_module().voigt_split_switch = 1;
        connect_opacities();
    }
    void TearDown() override { engine_error_state = engine_error_record{}; }
};

// Hydrogen with 1s (g 2), 2p (g 6) and H II (g 1); transition 1 the line
// 1s-2p at 10.2 eV (f 0.4162), transition 2 the edge 1s -> H II at 13.6 eV
// (edge cross section 6.3e-18 cm^2).
inline kinetics_fixture::atomic_model hydrogen_line_and_edge()
{
    kinetics_fixture::atomic_model h;
    h.izgas = {1};
    h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                {.gas = 1, .stage = 1, .statwt = 6.0, .energy = 10.2},
                {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
    h.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.4162},
                     {.type = 6, .upper = 3, .lower = 1, .etrans = 13.6, .hvedge = 13.6F, .pixs0 = 6.3e-18F}};
    return h;
}

// The model's transitions by what they are.
inline constexpr std::int32_t line_transition = 1;
inline constexpr std::int32_t edge_transition = 2;

// One zone of one material (atomic weight 1) of the given gas density.
inline void one_zone(double gas_density, float te, float ti)
{
    kinetics_fixture::material m{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}};
    kinetics_fixture::zone z{.te = te, .ti = ti,
                             .density = {static_cast<float>(kinetics_fixture::mass_density_for(gas_density, 1.0))}};
    kinetics_fixture::load_plasma({{m}, {z}});
}

// A mesh of one element per entry of `elements` (node indices, 1-based, -1
// for an unused slot) over the given nodes, in `dimensions` dimensions. The
// plasma's zone count is the caller's to set (one_zone, empty_zones).
inline void load_mesh(std::int32_t dimensions, const std::vector<std::array<double, 3>>& nodes,
               const std::vector<std::vector<std::int32_t>>& elements)
{
    module_hydro_grid& g = hydro_grid_module();
    const auto zones = static_cast<std::int32_t>(elements.size());
    std::int32_t slots = 1;
    for (const auto& e : elements) slots = std::max(slots, static_cast<std::int32_t>(e.size()));
    g.num_dimensions = dimensions;
    g.num_nodes = static_cast<std::int32_t>(nodes.size());
    g.max_nodes_per_element = slots;
    allocate_r4_2d(g.node_position, "node_position", "load_mesh", g.num_nodes, dimensions, 0.0F);
    allocate_i4_2d(g.node_indices_for_element, "node_indices_for_element", "load_mesh", slots, zones, -1);
    allocate_i4_1d(g.num_nodes_for_element, "num_nodes_for_element", "load_mesh", zones, 0);
    for (std::int32_t n = 1; n <= g.num_nodes; ++n)
        for (std::int32_t d = 1; d <= dimensions; ++d)
            g.node_position(n, d) = static_cast<float>(nodes[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(d - 1)]);
    for (std::int32_t z = 1; z <= zones; ++z) {
        const auto& e = elements[static_cast<std::size_t>(z - 1)];
        std::int32_t used = 0;
        for (std::size_t i = 0; i < e.size(); ++i) {
            g.node_indices_for_element(static_cast<std::int32_t>(i + 1), z) = e[i];
            if (e[i] != -1) ++used;
        }
        g.num_nodes_for_element(z) = used;
    }
}


// n zones without matter.
inline void empty_zones(std::int32_t n)
{
    kinetics_fixture::load_plasma({{}, std::vector<kinetics_fixture::zone>(static_cast<std::size_t>(n))});
}

// A 1-D zone from 0 to 1 cm.
inline void unit_slab() { load_mesh(1, {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}}, {{1, 2}}); }

}  // namespace opacity_test

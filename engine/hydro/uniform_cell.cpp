/*
 * Turns one set of temperature, density and areal density into a complete single-zone plasma
 * state. The work has two stages joined by one shared record: the first converts the inputs and
 * keeps them, the second builds mesh and zone arrays from the record without changing it, so it
 * can be repeated. The first must have succeeded before the second gives meaningful values, and
 * both refuse any input type other than 3.
 */
#include "engine/hydro/uniform_cell.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_units.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/plasma_param_arrays.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>

namespace {

// Floor for the areal density, which is the numerator of the cell width; it keeps a zero or
// negative input from giving a cell without thickness.
constexpr double smallest_areal_density = static_cast<double>(1.0e-20f);  // g/cm^2

// False ends the caller's chain of conversions. With a bad density unit, for instance, the
// temperature is converted, the density is kept raw and the areal density keeps its earlier value.
bool store_converted(double value, hydro_unit_kind kind, const std::string& unit,
                     const char* quantity, double& kept) {
    kept = value;
    const auto conversion = find_unit_conversion(kind, unit);
    if (!conversion) {
        raise_engine_error(1, std::string("Exception thrown in -setup_uniform_cell_plasma_props-:  Bad value for ") +
                                  quantity + " units:  " + unit);
        return false;
    }
    kept = conversion->apply(value);
    return true;
}

// True means refused, with the error already raised, so callers return at once.
bool refuse_other_input(const char* routine) {
    if (hydro_input_settings().grid.input_data_type == 3) return false;
    raise_engine_error(1, std::string("Exception thrown in -") + routine +
                              "-:  invalid value for input_data_type");
    return true;
}

// Sets the counts before the arrays are allocated; one block holds one zone of two nodes.
// Allocation errors are left for the caller to test.
void build_cell_mesh() {
    auto& grid = hydro_grid_module();
    grid.num_dimensions = 1;
    grid.num_blocks = 1;
    grid.num_nodes = 2;
    grid.max_nodes_per_element = 2;
    plasma_num_zones() = 1;
    const char* owner = "setup_uniform_cell_plasma_grid";
    allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", owner, 1, 2);
    allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", owner, 2, 1, 0);
    allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", owner, 1, 1);
    allocate_r4_2d(grid.node_position, "node_position", owner, 2, 1, 0.0);
}

// Indices are 1-based, and the arrays must already be allocated.
void fill_cell() {
    const auto& cell = uniform_cell();
    auto& grid = hydro_grid_module();
    grid.node_indices_for_element(1, 1) = 1;
    grid.node_indices_for_element(2, 1) = 2;
    grid.node_position(1, 1) = 0.0f;
    // Width is areal density over mass density: 0.001 g/cm^2 at 0.1 g/cm^3 puts the second node at
    // 0.01 cm.
    grid.node_position(2, 1) = static_cast<float>(cell.areal_density / cell.mass_density);
    plasma_elec_temperature()(1) = static_cast<float>(cell.temperature);
    plasma_ion_temperature()(1) = static_cast<float>(cell.temperature);
    plasma_rad_temperature()(1) = 0.0f;
    for (std::int32_t m = 1; m <= plasma_num_materials(); ++m) {
        // Materials beyond the end of the fraction table get zero density instead of an
        // out-of-range read.
        const double fraction = m <= cell.material_fractions.extent(1) ? cell.material_fractions(m) : 0.0;
        plasma_material_density()(m, 1) = static_cast<float>(cell.mass_density * fraction);
    }
    if (plasma_hot_elec_model() > 0) {
        auto& zone = hydro_zone_module();
        zone.hot_elec_fraction(1) = 0.0f;
        zone.energy_elec_bin_bd.fill(0.0);
    }
}

}  // namespace

uniform_cell_values& uniform_cell() {
    // One instance, constructed at the first call and shared by both stages.
    static uniform_cell_values cell;
    return cell;
}

void setup_uniform_cell_plasma_props(double temperature, double density, double areal_density,
                                     const std::string& temperature_unit,
                                     const std::string& density_unit,
                                     const std::string& areal_density_unit) {
    if (refuse_other_input("setup_uniform_cell_plasma_props")) return;
    auto& cell = uniform_cell();
    if (!store_converted(temperature, hydro_unit_kind::temperature, temperature_unit, "temperature",
                         cell.temperature) ||
        !store_converted(density, hydro_unit_kind::density, density_unit, "density",
                         cell.mass_density) ||
        !store_converted(areal_density, hydro_unit_kind::areal_density, areal_density_unit,
                         "areal density", cell.areal_density))
        return;
    // Applied after conversion, so the floor is in g/cm^2 whatever unit was given.
    cell.areal_density = std::max(cell.areal_density, smallest_areal_density);
}

void setup_uniform_cell_plasma_grid() {
    if (refuse_other_input("setup_uniform_cell_plasma_grid")) return;
    build_cell_mesh();
    // Each stage is tested because filling the cell writes to the arrays directly and must not run
    // after a failed allocation.
    if (engine_error_state.error_flag) return;
    allocate_plasma_param_arrays();
    if (engine_error_state.error_flag) return;
    fill_cell();
}

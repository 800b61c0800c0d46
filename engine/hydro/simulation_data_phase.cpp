#include "engine/hydro/simulation_data_phase.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/lsp_hot_electrons.h"
#include "engine/hydro/mesh_to_1d.h"
#include "engine/hydro/particle_input.h"
#include "engine/hydro/pdb_input.h"
#include "engine/hydro/plasma_presence_check.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/engine_warning.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr const char* phase_name = "setup_mesh_n_thermo_props";
constexpr float lowest_temperature = 0.1f;         // eV
constexpr float highest_temperature = 100000.0f;   // eV
constexpr float particle_temperature_floor = 1.0f;  // eV, particle-in-cell data
constexpr std::int32_t max_ray_nodes_per_element = 8;

void raise_phase_error(const std::string& detail) {
    raise_engine_error(1, std::string("Exception thrown in -setup_mesh_n_thermo_props-:  ") + detail);
}

void write_successful_read() {
    using didevod::fortran::Format;
    using didevod::fortran::write_formatted;
    static const Format cycle("('      Hydro time cycle          = ',I8)");
    static const Format time("('      Hydro simulation time (s) = ',1PE13.5)");
    const auto& times = hydro_times_module();
    for (const char* line : {"", "", " Hydrodynamics NetCDF File Successfully Read for:", ""})
        write_main_output(line);
    write_formatted(main_output_unit, cycle, {times.time_index});
    write_formatted(main_output_unit, time, {times.hydro_sim_time});
    write_main_output("      File Path                 =   " +
                      padded_text(hydro_input_settings().datafile_name, 320));
    write_main_output("");
    write_main_output("");
}

// Steady state: the loader of the input type; false when it failed, an
// abort request ended it or the data set it read holds no density.
bool load_data_set() {
    const abort_polled_reads reads;
    auto& settings = hydro_input_settings();
    auto& times = hydro_times_module();
    const std::int32_t type = settings.grid.input_data_type;
    std::int32_t status = 0;
    switch (type) {
        case 1:
            get_exodus_hydro_data(settings.datafile_name, times.time_index, settings.node_position_read_mode,
                                  settings.density_lookup_mode, settings.kw_coord, settings.kw_displ,
                                  settings.kw_elec_temperature, settings.kw_ion_temperature,
                                  settings.kw_rad_temperature, settings.kw_total_density,
                                  settings.kw_volume_fraction, times.hydro_sim_time);
            break;
        case 2:
            get_pdb_hydro_data(settings.datafile_name, times.time_index, settings.node_position_read_mode,
                               settings.density_lookup_mode, settings.kw_coord, settings.kw_displ,
                               settings.kw_elec_temperature, settings.kw_ion_temperature,
                               settings.kw_rad_temperature, settings.kw_total_density,
                               settings.kw_volume_fraction, times.hydro_sim_time);
            break;
        case 3:
            // A uniform cell is at time zero, whatever an earlier run of
            // this process loaded.
            times.hydro_sim_time = 0.0;
            setup_uniform_cell_plasma_grid();
            break;
        case 5: get_lsp_hydro_data(settings.datafile_name, times.time_index, status, times.hydro_sim_time); break;
        case 6: get_lsp2_hydro_data(settings.datafile_name, times.time_index, status, times.hydro_sim_time); break;
        default: break;
    }
    if (step_stopped()) return false;
    if (!std::isfinite(times.hydro_sim_time)) {
        raise_phase_error("simulation time of data set " + std::to_string(times.time_index) +
                          " is not a finite number in file " + clean_name(settings.datafile_name));
        return false;
    }
    if (type == 1 || type == 5 || type == 6) write_successful_read();
    return check_density_present(phase_name, times.time_index);
}

// Time dependent: the interpolation has filled the zones; the hot-electron
// bins of particle-in-cell data come from the interpolation's lower data set.
bool take_interpolated_data_set() {
    auto& settings = hydro_input_settings();
    auto& times = hydro_times_module();
    const auto& step_times = settings.time_dependent_sim_times;
    if (times.time_index < 1 || times.time_index > step_times.extent(1)) {
        raise_phase_error("time index " + std::to_string(times.time_index) +
                          " outside the time grid of the run");
        return false;
    }
    times.hydro_sim_time = step_times(times.time_index);
    const std::int32_t type = settings.grid.input_data_type;
    if ((type == 5 || type == 6) && hydro_zone_module().include_hot_electrons) {
        const abort_polled_reads reads;
        const std::int32_t data_set = times.interpolation_lower_data_set;
        if (type == 5) get_lsp_elec_energy_bin_bd(settings.datafile_name, data_set);
        else get_lsp2_elec_bin_bd(settings.datafile_name, data_set);
    }
    return !step_stopped();
}

// False when a stop ends it.
bool raise_particle_temperatures() {
    for (auto* array : {&plasma_elec_temperature(), &plasma_ion_temperature()})
        if (!each_unless_stopped(*array, [](float& t) {
                if (!(t >= particle_temperature_floor)) t = particle_temperature_floor;
            }))
            return false;
    return true;
}

// Every zone must have its data: a time-dependent step whose data sets were
// never interpolated has none.
bool check_zone_data_present() {
    const std::int32_t zones = plasma_num_zones();
    const auto& density = plasma_material_density();
    const bool present = zones >= 1 && plasma_elec_temperature().extent(1) >= zones &&
                         plasma_ion_temperature().extent(1) >= zones && density.allocated() &&
                         density.extent(2) >= zones;
    if (!present) raise_phase_error("no zone data for time index " + std::to_string(hydro_times_module().time_index));
    return present;
}

std::string density_text(float density)
{
    std::string text;
    didevod::fortran::write_formatted(text, didevod::fortran::Format("(1PE11.4)"), {density});
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Temperatures and node positions must be finite numbers, mass densities
// lie in [0, largest_mass_density] g/cm^3. False too when a stop ends it.
bool check_finite_values() {
    const auto& electrons = plasma_elec_temperature();
    const auto& ions = plasma_ion_temperature();
    const auto& density = plasma_material_density();
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        if (reading_stop_requested()) return false;
        reading_work_done(1);
        if (!std::isfinite(electrons(z)) || !std::isfinite(ions(z))) {
            raise_phase_error("temperature is not a finite number in zone " + std::to_string(z));
            return false;
        }
        for (std::int32_t m = 1; m <= density.extent(1); ++m) {
            if (!std::isfinite(density(m, z))) {
                raise_phase_error("density is not a finite number in zone " + std::to_string(z));
                return false;
            }
            if (density(m, z) >= 0.0f && density(m, z) <= largest_mass_density) continue;
            raise_phase_error("mass density of material " + std::to_string(m) + " in zone " + std::to_string(z) +
                              " = " + density_text(density(m, z)) + " g/cm^3 is outside the allowed range " +
                              "0 to 1.0E+06 g/cm^3");
            return false;
        }
    }
    const auto& grid = hydro_grid_module();
    for (std::int32_t d = 1; d <= grid.node_position.extent(2); ++d)
        for (std::int32_t n = 1; n <= grid.node_position.extent(1); ++n) {
            if (reading_stop_requested()) return false;
            reading_work_done(1);
            if (!std::isfinite(grid.node_position(n, d))) {
                raise_phase_error("node position is not a finite number at node " + std::to_string(n));
                return false;
            }
        }
    return true;
}

std::string temperature_warning(float lowest, float highest) {
    static const didevod::fortran::Format text(
        "('WARNING: electron and ion temperature range of ',1PE10.3,' eV to ',1PE10.3,' eV ',"
        "'is outside allowed range of ',1PE10.3,' eV to ',1PE10.3,' eV.  Zones with ',"
        "'temperatures outside allowed range have had their temperatures set to the ',"
        "'extremes of the allowed range.  Check workspace for correct temperature units.')");
    std::string message;
    didevod::fortran::write_formatted(message, text, {lowest, highest, lowest_temperature, highest_temperature});
    return message;
}

// Bounds every electron and ion temperature; a change leaves code 3 and
// the warning (also posted as a status warning and written to the output).
// False when a stop ends it.
bool bound_temperatures() {
    auto& electrons = plasma_elec_temperature();
    float lowest = electrons(1), highest = electrons(1);
    bool changed = false;
    for (auto* array : {&electrons, &plasma_ion_temperature()}) {
        const bool bounded_all = each_unless_stopped(*array, [&](float& t) {
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
            const float bounded = std::clamp(t, lowest_temperature, highest_temperature);
            changed = changed || bounded != t;
            t = bounded;
        });
        if (!bounded_all) return false;
    }
    if (!changed || step_output().run_mode != 0) return true;
    const std::string warning = temperature_warning(lowest, highest);
    leave_engine_warning(3, warning);
    raise_engine_status(3, warning);
    write_main_output(warning);
    return true;
}

// The checks of the values read, which look at a stop as the reads do.
bool check_values_read(std::int32_t type) {
    const abort_polled_reads reads;
    return ((type != 5 && type != 6) || raise_particle_temperatures()) && check_finite_values() &&
           bound_temperatures();
}

bool check_mesh() {
    const auto& grid = hydro_grid_module();
    if (grid.num_dimensions != hydro_input_settings().grid.geometry_type / 100) {
        raise_phase_error("num_dimensions .ne. n_dimensions_expected");
        return false;
    }
    if (grid.max_nodes_per_element > max_ray_nodes_per_element) {
        raise_phase_error("max_nodes_per_element .gt. 8");
        return false;
    }
    return true;
}

// The nodes some zone lists, numbered from 1 in the order of the mesh's
// numbers: the ray geometry is handed these alone.
struct listed_nodes {
    std::vector<std::int32_t> number;  // by mesh node (from 1); 0 for a node no zone lists
    std::int32_t count = 0;
};

// False when an abort request ends it.
bool number_listed_nodes(listed_nodes& listed, abort_poll& poll) {
    const auto& grid = hydro_grid_module();
    listed.number.assign(static_cast<std::size_t>(grid.num_nodes) + 1, 0);
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        if (poll.requested()) return false;
        const std::int32_t slots = std::min(grid.num_nodes_for_element(z), grid.max_nodes_per_element);
        for (std::int32_t k = 1; k <= slots; ++k) {
            const std::int32_t node = grid.node_indices_for_element(k, z);
            if (node >= 1 && node <= grid.num_nodes) listed.number[static_cast<std::size_t>(node)] = 1;
        }
        poll.done(1);
    }
    listed.count = 0;
    for (std::int32_t n = 1; n <= grid.num_nodes; ++n) {
        if (poll.requested()) return false;
        std::int32_t& number = listed.number[static_cast<std::size_t>(n)];
        if (number != 0) number = ++listed.count;
        poll.done(1);
    }
    return true;
}

// Each zone's slots, its nodes renumbered (a slot outside the mesh's nodes
// keeps its value, for the ray geometry to refuse), and the count of its
// non-negative slots as its node count. False when an abort request ends it.
bool fill_node_slots(const listed_nodes& listed, abort_poll& poll) {
    auto& scratch = simulation_data_scratch();
    auto& grid = hydro_grid_module();
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z) {
        if (poll.requested()) return false;
        std::int32_t used = 0;
        const std::int32_t slots = std::min(grid.num_nodes_for_element(z), grid.max_nodes_per_element);
        for (std::int32_t k = 1; k <= slots; ++k) {
            const std::int32_t node = grid.node_indices_for_element(k, z);
            const bool in_mesh = node >= 1 && node <= grid.num_nodes;
            scratch.temp_node_indices_for_element(k, z) =
                in_mesh ? listed.number[static_cast<std::size_t>(node)] : node;
            if (node >= 0) ++used;
        }
        grid.num_nodes_for_element(z) = used;
        poll.done(1);
    }
    return true;
}

// The smallest and largest position of every node of the mesh as read, by
// dimension: the extents that size the ray grid, whether a zone lists the
// node or not.
struct node_bounds {
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    std::array<double, 3> lowest{infinity, infinity, infinity};
    std::array<double, 3> highest{-infinity, -infinity, -infinity};

    void take(std::int32_t dimension, double position) {
        const auto d = static_cast<std::size_t>(dimension - 1);
        lowest[d] = std::fmin(lowest[d], position);
        highest[d] = std::fmax(highest[d], position);
    }
};

// The listed nodes' positions, widened, and the bounds of every node. False
// when an abort request ends it.
bool fill_listed_positions(const listed_nodes& listed, node_bounds& bounds, abort_poll& poll) {
    auto& scratch = simulation_data_scratch();
    const auto& grid = hydro_grid_module();
    for (std::int32_t n = 1; n <= grid.num_nodes; ++n) {
        if (poll.requested()) return false;
        const std::int32_t handed = listed.number[static_cast<std::size_t>(n)];
        for (std::int32_t d = 1; d <= grid.num_dimensions; ++d) {
            const double position = grid.node_position(n, d);
            bounds.take(d, position);
            if (handed != 0) scratch.temp_node_position(d, handed) = position;
        }
        poll.done(1);
    }
    return true;
}

// Two nodes no zone lists, after the listed ones, at the lowest and the
// highest corner of every node: the ray grid then spans the mesh's nodes as
// read, as if it had been handed them all.
void add_bounding_nodes(const listed_nodes& listed, const node_bounds& bounds) {
    auto& scratch = simulation_data_scratch();
    for (std::int32_t d = 1; d <= hydro_grid_module().num_dimensions; ++d) {
        scratch.temp_node_position(d, listed.count + 1) = bounds.lowest[static_cast<std::size_t>(d - 1)];
        scratch.temp_node_position(d, listed.count + 2) = bounds.highest[static_cast<std::size_t>(d - 1)];
    }
}

// The ray geometry's tables: 8 node slots per zone and the positions of the
// nodes the zones list. A node no zone lists costs the ray geometry nothing;
// when there are such nodes, two nodes at the corners of every node keep the
// grid's extents those of the mesh as read. False after an error or an abort
// request, looked at by the zones and nodes done.
bool fill_scratch_tables() {
    auto& scratch = simulation_data_scratch();
    const auto& grid = hydro_grid_module();
    abort_poll poll;
    listed_nodes listed;
    if (!number_listed_nodes(listed, poll)) return false;
    const bool some_unlisted = listed.count < grid.num_nodes;
    allocate_i4_1d(scratch.num_nodes_per_element_in_block, "num_nodes_per_element_in_block", phase_name,
                   grid.num_blocks, grid.max_nodes_per_element);
    allocate_i4_2d(scratch.temp_node_indices_for_element, "temp_node_indices_for_element", phase_name,
                   max_ray_nodes_per_element, plasma_num_zones(), 0);
    allocate_r8_2d(scratch.temp_node_position, "temp_node_position", phase_name, 3,
                   listed.count + (some_unlisted ? 2 : 0), 0.0);
    node_bounds bounds;
    if (engine_error_state.error_flag || !fill_node_slots(listed, poll) ||
        !fill_listed_positions(listed, bounds, poll))
        return false;
    if (some_unlisted) add_bounding_nodes(listed, bounds);
    return true;
}

bool hand_mesh_to_ray_geometry() {
    auto& scratch = simulation_data_scratch();
    auto& settings = hydro_input_settings();
    auto& grid = hydro_grid_module();
    const std::int32_t debug = 0;
    const std::int32_t title_flag = hydro_times_module().didudirad_mesh_flag ? 1 : 0;
    registered_spatial_grid_loader()(
        debug, settings.grid.geometry_type, settings.grid.input_data_type, title_flag, grid.num_dimensions,
        grid.num_blocks, plasma_num_zones(), scratch.temp_node_position.extent(2),
        scratch.num_nodes_per_element_in_block.data(),
        grid.num_zones_in_block.data(), grid.num_nodes_for_element.data(),
        scratch.temp_node_indices_for_element.data(), scratch.temp_node_position.data(),
        settings.grid.grid_cutoffs.data(), scratch.characteristic_grid_size);
    if (engine_message_buffer.code == 0) return !step_stopped();
    const std::string message = clean_name(engine_message_buffer.terminated_text());
    engine_error_state.error_flag = true;
    leave_engine_warning(engine_message_buffer.code, message);
    write_main_output("");
    write_main_output("Exception reported in -setup_mesh_n_thermo_props-:  " + message);
    write_main_output("");
    return false;
}

// The zones that hold an opaque emitter, looked at by the zones done: a stop
// leaves the rest unmarked and the step ends as aborted.
void mark_opaque_zones() {
    if (plasma_num_opaque_emitters() <= 0) return;
    auto& opaque = hydro_zone_module().zone_is_opaque;
    allocate_i4_1d(opaque, "zone_is_opaque", phase_name, plasma_num_zones(), 0);
    if (engine_error_state.error_flag) return;
    const auto& density = plasma_material_density();
    const auto& emitter = plasma_is_opaque_emitter();
    const abort_polled_reads reads;
    in_pieces_unless_stopped(static_cast<std::size_t>(plasma_num_zones()), [&](std::size_t first, std::size_t end) {
        for (auto z = static_cast<std::int32_t>(first) + 1; z <= static_cast<std::int32_t>(end); ++z)
            for (std::int32_t m = 1; m <= density.extent(1); ++m)
                if (emitter(m) == 1 && density(m, z) > 0.0f) opaque(z) = 1;
    });
}

}  // namespace

simulation_data_phase_scratch& simulation_data_scratch() {
    static simulation_data_phase_scratch scratch;
    return scratch;
}

void setup_mesh_n_thermo_props() {
    reset_engine_message_buffer();
    auto& settings = hydro_input_settings();
    settings.grid = settings.stored_grid;
    if (current_time_index >= 0) hydro_times_module().time_index = current_time_index;
    const std::int32_t type = settings.grid.input_data_type;
    // Type 4 names no source: there would be no mesh to go on with.
    if (type < 1 || type > 6 || type == 4)
        return raise_phase_error("invalid value for <input_data_type>.");
    if (!(settings.time_dependent_run == 0 ? load_data_set() : take_interpolated_data_set())) return;
    if (settings.grid.convert_to_1d_flag >= 1) {
        convert_hydro_2d_to_1d(settings.grid.convert_to_1d_flag);
        if (step_stopped()) return;
    }
    if (!check_zone_data_present() || !check_values_read(type)) return;
    if (!check_mesh() || !fill_scratch_tables() || !hand_mesh_to_ray_geometry()) return;
    mark_opaque_zones();
}

/*
 * Pulls species, grid, times, densities and temperatures out of an LSP text file by walking a
 * forward-moving cursor, and puts them in the engine's module state. The readers that open the
 * file each start with a new cursor, so they share module state but no file position. get_lsp_info
 * has to run first: the mass, grid and zone readers count lines and zones with what it stored, and
 * get_lsp_connectivity turns its cells per row into node numbers without touching the file.
 * Helpers return false on bad input; those that take the path have already raised the error, the
 * others leave that to their caller.
 */
#include "engine/hydro/lsp_reader.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/lsp_file_support.h"
#include "engine/hydro/lsp_messages.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <cmath>

using didevod::hydro::lsp_cursor;
namespace fortran = didevod::fortran;

namespace {

constexpr double nanosecond = 1e-9;  // s

// The fixed-column fields of the header; reals without a decimal point
// have 6 implied decimals.
struct column_field {
    int first, last;
};
constexpr column_field data_set_count_field{19, 22};  // line 3
constexpr column_field time_field{13, 26};            // lines 4 .. N+3, ns
constexpr column_field species_count_field{1, 2};
constexpr column_field species_mass_field{2, 13};  // electron masses
constexpr column_field species_first_integer_field{15, 16};
constexpr column_field species_second_integer_field{17, 18};
constexpr int implied_decimals = 6;

bool read_field(std::string_view record, column_field field, std::int32_t& value) {
    return fortran::read_integer_field(record, field.first, field.last, value) == fortran::io_status::ok;
}

bool read_field(std::string_view record, column_field field, double& value) {
    return fortran::read_real_field(record, field.first, field.last, value, implied_decimals) ==
           fortran::io_status::ok;
}

// The value comes back in nanoseconds, as written; callers that keep it multiply by 1e-9. A field
// that parses to infinity or NaN is refused here, so no such time reaches the engine.
bool read_time_line(lsp_cursor& cursor, double& time) {
    std::string_view record;
    return cursor.take_line(record) && read_field(record, time_field, time) && std::isfinite(time);
}

// The header's data-set times, each of which must read as the time list
// reads it: a file whose time list cannot be read is not read either.
bool pass_over_time_lines(lsp_cursor& cursor, std::int32_t data_sets) {
    for (std::int32_t i = 1; i <= data_sets; ++i) {
        double time = 0.0;
        if (!read_time_line(cursor, time)) return false;
    }
    return true;
}

// On success the cursor stands on the first time line, which pass_over_time_lines and the line
// arithmetic of get_lsp_dataset_time count on. The upper limit also bounds the time array sized
// from this count.
bool read_data_set_count(lsp_cursor& cursor, std::int32_t& count) {
    std::string_view record;
    return cursor.take_line(record) && read_field(record, data_set_count_field, count) && count >= 1 &&
           count <= lsp_max_data_sets;
}

struct species_line {
    double mass = 0.0;  // electron masses
    std::int32_t first = 0, second = 0;

    // A first integer of 0 or more makes an ion whatever the second is. With -1 first, a second of
    // 1 gives a thermal electron and a second of 0 a hot one.
    std::int32_t kind() const {
        if (first >= 0) return lsp_thermal_ion;
        return second != 0 ? lsp_thermal_electron : lsp_hot_electron;
    }
};

// All three fields must parse, even for a caller that uses just the kind, so an unreadable mass
// also makes get_lsp_info reject the header.
bool read_species_line(lsp_cursor& cursor, species_line& species) {
    std::string_view record;
    return cursor.take_line(record) && read_field(record, species_mass_field, species.mass) &&
           read_field(record, species_first_integer_field, species.first) &&
           read_field(record, species_second_integer_field, species.second);
}

// Cells along the two used axes: axes 2 and 3 when d1 is 1, else axes 1
// and 3 when d2 is 1, else axes 1 and 2 when d3 is 1.
struct used_axes {
    std::int32_t first = 0, second = 0;  // 1-based axis numbers
};

bool choose_axes(const std::array<std::int32_t, 3>& d, used_axes& axes) {
    // The order of the tests settles grids with several counts of 1: {1, 1, 50} uses axes 2 and 3,
    // so 1 by 50 cells, while {40, 1, 50} uses axes 1 and 3. `axes` is left alone when no count is
    // 1.
    if (d[0] == 1) axes = {2, 3};
    else if (d[1] == 1) axes = {1, 3};
    else if (d[2] == 1) axes = {1, 2};
    else return false;
    return true;
}

// d1, d2, d3 in free form: each at least 1, one of them 1, at most
// lsp_max_zones cells.
bool read_grid_dims(lsp_cursor& cursor, const std::string& path, std::array<std::int32_t, 3>& dims,
                    used_axes& axes) {
    // A count that is unreadable or below 1 is a format error; readable counts that form no usable
    // grid are a zone-number error. Below, choose_axes must stay in front of the product, since
    // its success is what guarantees the count of 1 that keeps the product from overflowing.
    if (!cursor.read_values(dims) || std::any_of(dims.begin(), dims.end(), [](std::int32_t d) { return d < 1; })) {
        raise_lsp_wrong_format(path);
        return false;
    }
    // With one count 1 the product of all three fits in 64 bits.
    if (!choose_axes(dims, axes) || std::int64_t{dims[0]} * dims[1] * dims[2] > lsp_max_zones) {
        raise_lsp_bad_zone_number(path);
        return false;
    }
    return true;
}

bool read_species_kinds(lsp_cursor& cursor, const std::string& path) {
    auto& lsp = module_lsp();
    std::string_view record;
    std::int32_t count = 0;
    if (!cursor.take_line(record) || !read_field(record, species_count_field, count) || count < 1 ||
        count > lsp_max_species) {
        raise_lsp_wrong_format(path);
        return false;
    }
    lsp.lsp_num_species = count;
    // Kinds start at -1, which matches no species kind, so entries left unfilled by a failed read
    // are not counted as ions by lsp_ion_species_count.
    allocate_i4_1d(lsp.lsp_species_kind, "lsp_species_kind", "get_lsp_info", count, -1);
    if (engine_error_state.error_flag) return false;
    for (std::int32_t s = 1; s <= count; ++s) {
        species_line species;
        if (!read_species_line(cursor, species)) {
            raise_lsp_wrong_format(path);
            return false;
        }
        lsp.lsp_species_kind(s) = species.kind();
    }
    return true;
}

// Expects the cursor just after the grid counts. The bin count is stored only once it has passed
// the range check.
bool read_energy_bin_count(lsp_cursor& cursor, const std::string& path) {
    std::int32_t bins = 0;
    if (!cursor.pass_over_lines(4) || !cursor.read_value(bins) || bins < 1 || bins > lsp_max_energy_bins) {
        raise_lsp_wrong_format(path);
        return false;
    }
    module_lsp().lsp_num_energy_bins = bins;
    return true;
}

// Coordinates of one axis (its line), into `coordinates`.
bool read_axis(lsp_cursor& cursor, engine_array<double, 1>& coordinates) {
    // The array's size decides how many numbers are read, and they may run over several lines.
    // Whatever follows the last one on its line is dropped, so the next axis starts on a new line.
    return cursor.read_values(std::span<double>(coordinates.data(), static_cast<std::size_t>(coordinates.size())));
}

bool read_node_coordinates(lsp_cursor& cursor, const used_axes& axes, engine_array<double, 1>& x,
                           engine_array<double, 1>& y) {
    // The file lists the axes in order 1, 2, 3, and the unused one takes a single value line. It
    // is passed before x when axis 1 is unused, between x and y when axis 2 is, and simply left
    // unread when axis 3 is.
    if (axes.first == 2 && !cursor.pass_over_values(1)) return false;
    if (!read_axis(cursor, x)) return false;
    if (axes.first == 1 && axes.second == 3 && !cursor.pass_over_values(1)) return false;
    return read_axis(cursor, y);
}

// Zone counter of get_lsp_temp_dens: only messages show it, and a
// failure before the zone section shows the value the last call left.
std::int32_t temp_dens_zone_counter = 0;

// The values of zone z, species after species: ion densities (the first
// `materials` ion rows are kept) and temperatures, the electron
// temperature; hot-electron lines are passed over. False after raising: a
// line that cannot be read is bad data at the zone counter, a value out of
// range is named with its line.
bool read_zone_values(lsp_cursor& cursor, const std::string& path, std::int32_t z, std::int32_t materials,
                      engine_array<float, 2>& density) {
    // Raises and yields false in one expression, so a failed read below can return it directly.
    const auto unreadable = [&] {
        raise_lsp_bad_data(path, temp_dens_zone_counter);
        return false;
    };
    // One value line precedes the species of a zone and is not used.
    if (!cursor.pass_over_values(1)) return unreadable();
    const auto& kinds = module_lsp().lsp_species_kind;
    // Counts the thermal ions met so far, not the species, so electron lines between ions leave no
    // gap in the density rows.
    std::int32_t row = 0;
    for (std::int32_t s = 1; s <= kinds.extent(1); ++s) {
        double values[2] = {};
        if (kinds(s) == lsp_hot_electron) {
            if (!cursor.pass_over_values(1)) return unreadable();
            continue;
        }
        if (!cursor.read_values(values)) return unreadable();
        const bool electrons = kinds(s) == lsp_thermal_electron;
        // The && keeps electrons from advancing the row. With kinds ion, electron, ion and one
        // material, the first ion gets row 1 and is kept; the second gets row 2 and its density is
        // neither range-checked nor stored.
        const bool kept = !electrons && ++row <= materials;
        if ((kept && !lsp_ion_density_in_range(cursor, path, "LSP", 0, values[0])) ||
            !lsp_temperature_in_range(cursor, path, "LSP", 1, values[1]))
            return false;
        // The range checks come before these narrowings to float. Ion species share one
        // temperature element per zone, so the last ion in file order sets it, even one whose
        // density is not kept.
        if (kept) density(row, z) = static_cast<float>(values[0]);
        (electrons ? plasma_elec_temperature() : plasma_ion_temperature())(z) = static_cast<float>(values[1]);
    }
    return true;
}

}  // namespace

// Walks the header strictly in file order; each step relies on the cursor position the previous
// one left. Results are stored as they are found, so a failure part way leaves the earlier ones in
// the module state.
void get_lsp_info(const std::string& path) {
    auto& grid = hydro_grid_module();
    auto& lsp = module_lsp();
    grid.num_dimensions = 2;
    grid.num_blocks = 1;
    auto cursor = open_lsp_file(path);
    if (!cursor) return;
    std::int32_t data_sets = 0;
    if (!cursor->pass_over_lines(1) || !read_data_set_count(*cursor, data_sets) ||
        !pass_over_time_lines(*cursor, data_sets) || !cursor->pass_over_lines(4))
        return raise_lsp_wrong_format(path);
    hydro_times_module().num_hydro_sim_times = data_sets;
    if (!read_species_kinds(*cursor, path)) return;
    std::array<std::int32_t, 3> dims{};
    used_axes axes;
    if (!cursor->pass_over_lines(1)) return raise_lsp_wrong_format(path);
    if (!read_grid_dims(*cursor, path, dims, axes)) return;
    lsp.lsp_grid_dims = dims;
    // Axis numbers count from 1, array entries from 0. Dims {40, 1, 50} give axes 1 and 3, hence
    // 40 cells per row, 50 rows and 2000 zones.
    const std::int32_t cells1 = dims[static_cast<std::size_t>(axes.first - 1)];
    const std::int32_t cells2 = dims[static_cast<std::size_t>(axes.second - 1)];
    lsp.cells_per_row = cells1;
    // Fits in 32 bits: the unused count is 1, so this equals the product that read_grid_dims held
    // to lsp_max_zones.
    plasma_num_zones() = cells1 * cells2;
    // The result can be ignored because this is the last step and a failure has already been
    // raised.
    read_energy_bin_count(*cursor, path);
}

void get_lsp_dataset_times(const std::string& path) {
    auto cursor = open_lsp_file(path);
    if (!cursor) return;
    auto& times = hydro_times_module();
    std::int32_t data_sets = 0;
    if (!cursor->pass_over_lines(1) || !read_data_set_count(*cursor, data_sets)) return raise_lsp_wrong_format(path);
    times.num_hydro_sim_times = data_sets;
    allocate_r8_1d(times.hydro_sim_times, "hydro_sim_times", "get_lsp_dataset_times", data_sets, 0.0);
    if (engine_error_state.error_flag) return;
    // Times are stored one by one, so after an unreadable line the later entries keep the 0.0 they
    // were allocated with.
    for (std::int32_t i = 1; i <= data_sets; ++i) {
        double time = 0.0;
        if (!read_time_line(*cursor, time)) return raise_lsp_wrong_format(path);
        times.hydro_sim_times(i) = time * nanosecond;
    }
}

// `time` is written only on success; after any failure the caller's value stands.
void get_lsp_dataset_time(const std::string& path, std::int32_t index, double& time) {
    auto cursor = open_lsp_file(path);
    if (!cursor) return;
    std::int32_t data_sets = 0;
    if (!cursor->pass_over_lines(1) || !read_data_set_count(*cursor, data_sets)) return raise_lsp_wrong_format(path);
    if (index < 1 || index > data_sets) return raise_lsp_no_data_set(path, index);
    double value = 0.0;
    // Index 1 passes over no line and index 3 passes over two. Earlier time lines are skipped
    // without being parsed.
    if (!cursor->pass_over_lines(index - 1) || !read_time_line(*cursor, value)) return raise_lsp_wrong_format(path);
    time = value * nanosecond;
}

void get_lsp_species_masses(const std::string& path, std::span<double> masses) {
    const auto& lsp = module_lsp();
    // The clamp to 0 stops a negative count from becoming a huge unsigned one. Elements of
    // `masses` beyond the species count are not touched.
    const std::size_t count = std::min(masses.size(), static_cast<std::size_t>(std::max(lsp.lsp_num_species, 0)));
    // Filled before the file is opened, so a failed read leaves -1.0 rather than stale masses.
    std::fill_n(masses.begin(), count, -1.0);
    auto cursor = open_lsp_file(path);
    if (!cursor) return;
    // Lands on the first species line by the same layout get_lsp_info walks: 1 line, the data-set
    // count, the N time lines, 4 lines and the species count, which makes N + 7.
    if (!cursor->pass_over_lines(std::int64_t{hydro_times_module().num_hydro_sim_times} + 7))
        return raise_lsp_wrong_format(path);
    for (std::size_t s = 0; s < count; ++s) {
        species_line species;
        if (!read_species_line(*cursor, species)) return raise_lsp_wrong_format(path);
        // A negative first integer marks thermal and hot electrons alike.
        masses[s] = species.first < 0 ? -1.0 : species.mass;
    }
}

void get_lsp_grid(const std::string& path, std::int32_t index) {
    auto cursor = open_lsp_file(path);
    if (!cursor || !find_lsp_block(*cursor, path, index, lsp_time_marker)) return;
    auto& lsp = module_lsp();
    auto& grid = hydro_grid_module();
    if (!cursor->pass_over_lines(std::int64_t{lsp.lsp_num_species} + 3)) return raise_lsp_wrong_format(path);
    // Copied before the stored dims are cleared, because the comparison below needs them. The
    // clearing means that unreadable dims leave zeros, not the header's grid.
    const auto header_dims = lsp.lsp_grid_dims;
    lsp.lsp_grid_dims = {};
    std::array<std::int32_t, 3> dims{};
    used_axes axes;
    if (!read_grid_dims(*cursor, path, dims, axes)) return;
    lsp.lsp_grid_dims = dims;
    // The connectivity was built from the header's grid.
    if (dims != header_dims) return raise_lsp_bad_zone_number(path);
    // An axis has one more node than cells: 40 by 50 cells need 41 and 51 coordinates.
    const std::int32_t m1 = dims[static_cast<std::size_t>(axes.first - 1)] + 1;
    const std::int32_t m2 = dims[static_cast<std::size_t>(axes.second - 1)] + 1;
    engine_array<double, 1> x_coord, y_coord;
    if (!allocate_lsp_node_arrays(x_coord, y_coord, m1, m2, grid.num_dimensions)) return;
    if (!read_node_coordinates(*cursor, axes, x_coord, y_coord)) return raise_lsp_wrong_format(path);
    store_lsp_node_positions(x_coord, y_coord, 1.0f);
}

// Uses the dimensions, block count, zone count and cells per row already in the module state, so a
// header reader must have succeeded before.
void get_lsp_connectivity() {
    auto& grid = hydro_grid_module();
    const std::int32_t zones = plasma_num_zones();
    const char* owner = "get_lsp_connectivity";
    grid.max_nodes_per_element = grid.num_dimensions == 1 ? 2 : 4;
    allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", owner, zones, grid.max_nodes_per_element);
    if (engine_error_state.error_flag) return;
    allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", owner, grid.max_nodes_per_element,
                   zones, -1);
    if (engine_error_state.error_flag) return;
    allocate_i4_1d(grid.num_zones_in_block, "num_blocks", owner, grid.num_blocks, 0);
    if (engine_error_state.error_flag) return;
    // All zones go to block 1; further blocks keep their count of 0.
    if (grid.num_blocks >= 1) grid.num_zones_in_block(1) = zones;
    // Zone k (from 0) of a line lies between nodes k + 1 and k + 2. On a
    // grid it is cell k mod c1 of row k div c1; its nodes run
    // counter-clockwise from the lower-left corner.
    const bool line = grid.num_dimensions == 1;
    // At least 1, so that the division and remainder below are defined when no row length was
    // stored.
    const std::int32_t c1 = std::max(module_lsp().cells_per_row, 1);
    const std::int32_t m = c1 + 1;
    in_pieces_unless_stopped(static_cast<std::size_t>(std::max(zones, 0)), [&](std::size_t first, std::size_t end) {
        for (auto k = static_cast<std::int32_t>(first); k < static_cast<std::int32_t>(end); ++k) {
            // A row of c1 cells has m = c1 + 1 nodes, so each row shifts the node numbers by one
            // more than the cells. With c1 = 3, zone k = 4 is cell 1 of row 1: b = 1 * 4 + 1 = 5,
            // and its nodes are 6, 7, 11 and 10.
            const std::int32_t b = line ? k : (k / c1) * m + k % c1;
            const std::int32_t z = k + 1;
            grid.node_indices_for_element(1, z) = b + 1;
            grid.node_indices_for_element(2, z) = b + 2;
            if (line) continue;
            grid.node_indices_for_element(3, z) = b + 2 + m;
            grid.node_indices_for_element(4, z) = b + 1 + m;
        }
    });
}

void get_lsp_temp_dens(const std::string& path, std::int32_t index) {
    auto cursor = open_lsp_file(path, lsp_line_one_failure::bad_data, temp_dens_zone_counter);
    if (!cursor) return;
    const std::int32_t ions = lsp_ion_species_count();
    const std::int32_t materials = plasma_num_materials();
    // Fewer materials than ion species is allowed and drops the later ions; more would leave
    // density rows that no species fills.
    if (materials > ions) return raise_lsp_too_many_materials(path, ions, materials);
    // Only the rows of the run's materials are kept: the rest of the engine
    // sizes its per-material tables by num_materials.
    if (!allocate_lsp_zone_arrays(materials)) return;
    if (!find_lsp_block(*cursor, path, index, lsp_bins_marker)) return;
    // Two value lines stand between the bins marker and the first zone.
    if (!cursor->pass_over_values(2)) return raise_lsp_wrong_format(path);
    auto& density = plasma_material_density();
    // Reset only here, once the zone section is reached, and then advanced together with z so that
    // messages name the zone being read.
    temp_dens_zone_counter = 1;
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z, ++temp_dens_zone_counter)
        if (!read_zone_values(*cursor, path, z, materials, density)) return;
    // Runs once all zones are in; until then the rows hold the file's number densities, and an
    // early return above leaves them so.
    convert_lsp_densities_to_mass(density);
}

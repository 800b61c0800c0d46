/*
 * Reads LSP-2 text files: data-set times, species, grid sizes, node positions, ion temperatures
 * and densities. Every entry opens the file anew and moves a cursor forward, so reads and skips
 * must follow the order of the lines. get_lsp2_info has to run first, because it leaves the
 * species count, grid dimensions and zone count that the grid and density readers size their work
 * by. Failures go to the engine error state; the entries return nothing, so callers must look at
 * its flag.
 */
#include "engine/hydro/lsp2_reader.h"

#include "engine/hydro/lsp_file_support.h"
#include "engine/hydro/lsp_messages.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <span>
#include <vector>

using didevod::hydro::lsp_cursor;

namespace {

constexpr double picosecond = 1e-12;     // s
constexpr float micrometre = 0.0001f;    // cm
// The one geometry code accepted; 0 and 2 are valid in a file but refused by read_common_header.
constexpr std::int32_t cylindrical = 1;

// Both values decide how many lines stand before the first time.
struct lsp2_header {
    bool concatenated = false;
    std::int32_t version = 0;
};

// Returns false in every case, so a reader can raise and give up in one return statement.
bool fail_wrong_format(const std::string& path) {
    raise_lsp_wrong_format(path);
    return false;
}

// Line 1 and the version on line 2; line 3 passed over.
bool read_file_kind(lsp_cursor& cursor, const std::string& path, lsp2_header& header) {
    std::string kind;
    if (!cursor.read_token(kind)) return fail_wrong_format(path);
    header.concatenated = kind.starts_with("Concatenated");
    if (!header.concatenated && !kind.starts_with("Version:")) {
        raise_engine_error(engine_error_code_exception, "File has the wrong format " + lsp_message_path(path));
        return false;
    }
    if (!cursor.read_value(header.version) || header.version < 1 || header.version > 2 ||
        !cursor.pass_over_values(1))
        return fail_wrong_format(path);
    return true;
}

// The number of data sets and their times, up to the common header of the
// first block.
bool read_data_set_times(lsp_cursor& cursor, const std::string& path, const lsp2_header& header) {
    auto& times = hydro_times_module();
    // A file that is not concatenated holds exactly one data set and gives no count.
    std::int32_t data_sets = 1;
    if (header.concatenated) {
        if (!cursor.read_value(data_sets) || data_sets < 1 || data_sets > lsp_max_data_sets ||
            !cursor.pass_over_values(1))
            return fail_wrong_format(path);
    } else if (header.version == 2 && !cursor.pass_over_values(2)) {
        return fail_wrong_format(path);
    }
    times.num_hydro_sim_times = data_sets;
    allocate_r8_1d(times.hydro_sim_times, "hydro_sim_times", "get_lsp2_info", data_sets, 0.0);
    if (engine_error_state.error_flag) return false;
    for (std::int32_t i = 1; i <= data_sets; ++i) {
        double time = 0.0;
        if (!cursor.read_value(time)) return fail_wrong_format(path);
        times.hydro_sim_times(i) = time * picosecond;
    }
    // A single file's only time has just been read, so the cursor already stands at the common
    // header.
    if (!header.concatenated) return true;
    // Block 1's own lines up to and including its time.
    std::int32_t block_version = 0;
    // Block 1 repeats the kind and version lines. Its own version, which is read separately from
    // the file's, decides the rest: a head and the time make 2 lines, and version 2 has 2 more
    // between them.
    if (!cursor.pass_over_values(1) || !cursor.read_value(block_version) || block_version < 1 ||
        block_version > 2 || !cursor.pass_over_values(block_version == 2 ? 4 : 2))
        return fail_wrong_format(path);
    return true;
}

// Species, their masses, dimensions and geometry of the common header.
bool read_common_header(lsp_cursor& cursor, const std::string& path, std::span<double> masses) {
    auto& lsp = module_lsp();
    std::int32_t species = 0, dimensions = 0, geometry = 0;
    // The species count is checked before it sizes the vector of masses below.
    if (!cursor.pass_over_values(1) || !cursor.read_value(species) || species < 1 || species > lsp2_max_species)
        return fail_wrong_format(path);
    std::vector<double> species_masses(static_cast<std::size_t>(species));
    if (!cursor.pass_over_values(1) || !cursor.read_values(species_masses) || !cursor.pass_over_values(1) ||
        !cursor.read_value(dimensions) || dimensions != 2 || !cursor.pass_over_values(1) ||
        !cursor.read_value(geometry) || geometry < 0 || geometry > 2)
        return fail_wrong_format(path);
    // Stored before the geometry is judged, so a file refused for its geometry still leaves its
    // species, dimensions and masses behind.
    lsp.lsp_num_species = species;
    hydro_grid_module().num_dimensions = dimensions;
    // Copies what fits: 5 species into a span of 3 give the first 3 masses, while 2 species leave
    // the third entry untouched.
    std::copy_n(species_masses.begin(), std::min(masses.size(), species_masses.size()), masses.begin());
    if (geometry != cylindrical) {
        raise_engine_error(engine_error_code_exception,
                           "Cannot handle data for cartesian or spherical geometry yet: " + lsp_message_path(path));
        return false;
    }
    return true;
}

// The values of one zone cell, the ion temperature and the species'
// densities, of which the first `materials` are kept, into zone z; false
// after raising the refusal of a value out of range.
bool store_cell_values(const lsp_cursor& cursor, const std::string& path, std::span<const double> values,
                       std::int32_t materials, std::int32_t z) {
    // values[0] is the temperature and values[m] the density of species m. Species beyond the kept
    // materials are read but not range-checked.
    if (!lsp_temperature_in_range(cursor, path, "LSP-2", 0, values[0])) return false;
    plasma_ion_temperature()(z) = static_cast<float>(values[0]);
    for (std::int32_t m = 1; m <= materials; ++m) {
        const auto k = static_cast<std::size_t>(m);
        if (!lsp_ion_density_in_range(cursor, path, "LSP-2", k, values[k])) return false;
        plasma_material_density()(m, z) = static_cast<float>(values[k]);
    }
    return true;
}

// Field 1 of a block: per zone cell the ion temperature and the species'
// densities. False after raising.
bool read_field_one(lsp_cursor& cursor, const std::string& path, const lsp2_block_sizes& sizes,
                    std::int32_t materials) {
    const std::int32_t species = module_lsp().lsp_num_species;
    // One more than the species, for the temperature that leads each cell's line.
    std::vector<double> values(static_cast<std::size_t>(species) + 1);
    // Passes the head of the field and two guard rows of s1 lines each. With s3 = 8, five zone
    // rows follow and the last row stays unread.
    if (!cursor.pass_over_values(1 + 2 * sizes.s1)) return fail_wrong_format(path);
    std::int32_t z = 1;
    for (std::int64_t row = 1; row <= sizes.s3 - 3; ++row) {
        for (std::int64_t cell = 1; cell <= sizes.s1 - 3; ++cell, ++z) {
            if (!cursor.read_values(values)) return fail_wrong_format(path);
            if (!store_cell_values(cursor, path, values, materials, z)) return false;
        }
        // Guard cells end each row; z does not advance over them, so zones are numbered without
        // gaps.
        if (!cursor.pass_over_values(3)) return fail_wrong_format(path);
    }
    return true;
}

}  // namespace

void get_lsp2_info(const std::string& path, std::span<double> masses) {
    // Set before the file is opened, so it holds even when the opening fails.
    hydro_grid_module().num_blocks = 1;
    auto opened = open_lsp2_text(path);
    if (!opened) return;
    lsp_cursor& cursor = *opened;
    lsp2_header header;
    if (!read_file_kind(cursor, path, header) || !read_data_set_times(cursor, path, header) ||
        !read_common_header(cursor, path, masses))
        return;
    lsp2_block_sizes sizes;
    if (!cursor.pass_over_values(1)) return raise_lsp_wrong_format(path);
    if (!read_lsp2_sizes(cursor, path, sizes)) return;
    auto& lsp = module_lsp();
    // Three of the lines along each axis are guards: s1 = 13 and s3 = 8 give 10 by 5 cells and 50
    // zones. The sizes are those of the first block.
    lsp.lsp_grid_dims = {static_cast<std::int32_t>(sizes.s1 - 3), static_cast<std::int32_t>(sizes.s3 - 3), 0};
    lsp.cells_per_row = lsp.lsp_grid_dims[0];
    lsp.lsp_num_energy_bins = sizes.bins;
    plasma_num_zones() = lsp.lsp_grid_dims[0] * lsp.lsp_grid_dims[1];
}

void get_lsp2_dataset_time(const std::string& path, std::int32_t index, double& time) {
    auto opened = open_lsp2_text(path);
    if (!opened) return;
    lsp_cursor& cursor = *opened;
    lsp2_header header;
    if (!read_file_kind(cursor, path, header)) return;
    std::int32_t data_sets = 1;
    if (header.concatenated) {
        if (!cursor.read_value(data_sets) || !cursor.pass_over_values(1)) return raise_lsp_wrong_format(path);
    } else if (header.version == 2 && !cursor.pass_over_values(2)) {
        return raise_lsp_wrong_format(path);
    }
    // Also covers a count below 1, which leaves no index acceptable.
    if (index < 1 || index > data_sets) return raise_lsp_no_data_set(path, index);
    double value = 0.0;
    // Index 3 passes two times and reads the third. The caller's time is written only after a
    // successful read.
    if (!cursor.pass_over_values(index - 1) || !cursor.read_value(value)) return raise_lsp_wrong_format(path);
    time = value * picosecond;
}

void get_lsp2_grid(const std::string& path, std::int32_t index) {
    lsp2_block_sizes sizes;
    auto cursor = open_lsp2_block(path, index, sizes);
    if (!cursor) return;
    const auto& dims = module_lsp().lsp_grid_dims;
    // An axis has one node more than it has cells. The dimensions come from get_lsp2_info, not
    // from this block's sizes.
    const std::int32_t m1 = dims[0] + 1, m2 = dims[1] + 1;
    engine_array<double, 1> x_coord, y_coord;
    if (!allocate_lsp_node_arrays(x_coord, y_coord, m1, m2, 2)) return;
    // One coordinate per line; the guard coordinates after the nodes of
    // axis 1 and the head of axis 3 are passed over.
    if (!cursor->pass_over_values(1)) return raise_lsp_wrong_format(path);
    for (std::int32_t i = 1; i <= m1; ++i)
        if (!cursor->read_value(x_coord(i))) return raise_lsp_wrong_format(path);
    // With s1 = 13 there are 11 nodes, so 2 guard coordinates and 1 head make 3 lines.
    if (!cursor->pass_over_values(sizes.s1 - m1 + 1)) return raise_lsp_wrong_format(path);
    for (std::int32_t j = 1; j <= m2; ++j)
        if (!cursor->read_value(y_coord(j))) return raise_lsp_wrong_format(path);
    // The file's micrometres become centimetres here: 50 becomes 0.005.
    store_lsp_node_positions(x_coord, y_coord, micrometre);
}

void get_lsp2_temp_dens(const std::string& path, std::int32_t index) {
    const std::int32_t species = module_lsp().lsp_num_species;
    const std::int32_t materials = plasma_num_materials();
    // Each cell supplies one density per species, so more materials than species would index past
    // the values read in store_cell_values.
    if (materials > species) return raise_lsp_too_many_materials(path, species, materials);
    lsp2_block_sizes sizes;
    auto cursor = open_lsp2_block(path, index, sizes);
    if (!cursor) return;
    if (!pass_lsp2_coordinates(*cursor, sizes) || !cursor->pass_over_values(1 + std::int64_t{sizes.bins}))
        return raise_lsp_wrong_format(path);
    // Only the rows of the run's materials are kept: the rest of the engine
    // sizes its per-material tables by num_materials.
    if (!allocate_lsp_zone_arrays(materials)) return;
    if (!read_field_one(*cursor, path, sizes, materials)) return;
    const auto& ions = plasma_ion_temperature();
    // Only one temperature per cell is read, so the electrons are given that of the ions.
    std::copy(ions.begin(), ions.end(), plasma_elec_temperature().begin());
    // Done last, so that the range checks see the densities as the file gives them.
    convert_lsp_densities_to_mass(plasma_material_density());
}

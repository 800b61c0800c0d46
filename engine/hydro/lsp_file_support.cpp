/*
 * Opens LSP and LSP-2 text files, moves a cursor to the wanted data set, and supplies the range
 * checks, allocations and conversions applied to what is read there. The LSP route is
 * open_lsp_file and then find_lsp_block; the LSP-2 route is open_lsp2_block, which walks through
 * the blocks in turn. Both depend on num_hydro_sim_times, and LSP-2 also on lsp_grid_dims, so the
 * header must have been read first. Failures are raised before the false or empty result is
 * returned, except in pass_lsp2_coordinates, whose caller has to report them.
 */
#include "engine/hydro/lsp_file_support.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/lsp_messages.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"

#include <cmath>

using didevod::hydro::lsp_cursor;

namespace {

// `zone` reaches the message for bad_data alone; the other two cases name just the file.
void raise_unreadable_line_one(const std::string& path, lsp_line_one_failure unreadable, std::int32_t zone) {
    switch (unreadable) {
        case lsp_line_one_failure::wrong_format: return raise_lsp_wrong_format(path);
        case lsp_line_one_failure::bad_data: return raise_lsp_bad_data(path, zone);
        case lsp_line_one_failure::cannot_open: return raise_lsp_cannot_open(path);
    }
}

// A size of an LSP-2 block: a whole number inside [lowest, highest].
bool whole_in_range(double value, double lowest, double highest, std::int64_t& whole) {
    // Written as a negated acceptance so that NaN, which fails the comparisons, is refused too.
    // The range test also has to precede the cast, which is undefined for a double that does not
    // fit 64 bits. `whole` is left alone on refusal: 4.5 fails the trunc test, while 4.0 is stored
    // as 4.
    if (!(value >= lowest && value <= highest) || std::trunc(value) != value) return false;
    whole = static_cast<std::int64_t>(value);
    return true;
}

// The version on the line after a "Version:" or "Concatenated" line.
bool read_lsp2_version(lsp_cursor& cursor, const std::string& path, std::int32_t& version) {
    if (cursor.read_value(version) && version >= 1 && version <= 2) return true;
    raise_lsp_wrong_format(path);
    return false;
}

// The start of every block is a "Version:" line, its version and 11 header
// lines (13 for version 2), then the line of sizes.
bool enter_lsp2_block(lsp_cursor& cursor, const std::string& path, lsp2_block_sizes& sizes) {
    std::int32_t version = 0;
    if (!cursor.pass_over_values(1)) {
        raise_lsp_wrong_format(path);
        return false;
    }
    // The version is read anew for each block, because it decides how many records lie before that
    // block's sizes.
    if (!read_lsp2_version(cursor, path, version)) return false;
    if (!cursor.pass_over_values(version == 2 ? 13 : 11)) {
        raise_lsp_wrong_format(path);
        return false;
    }
    if (!read_lsp2_sizes(cursor, path, sizes)) return false;
    // A block's sizes are 3 larger than the cell counts of the header, so s1 = 103 fits
    // lsp_grid_dims[0] = 100. A block that disagrees is refused here, before its sizes are used to
    // pass over it. The bin count is not compared.
    const auto& dims = module_lsp().lsp_grid_dims;
    if (sizes.s1 - 3 != dims[0] || sizes.s3 - 3 != dims[1]) {
        raise_lsp_bad_zone_number(path);
        return false;
    }
    return true;
}

}  // namespace

std::optional<lsp_cursor> open_lsp_file(const std::string& path, lsp_line_one_failure unreadable,
                                        std::int32_t zone) {
    auto text = didevod::hydro::open_lsp_text(path);
    if (!text) {
        raise_lsp_cannot_open(path);
        return std::nullopt;
    }
    lsp_cursor cursor(std::move(text));
    std::string_view record;
    std::int32_t format = 0;
    if (!cursor.take_line(record) ||
        didevod::fortran::read_integer_field(record, 1, 2, format) != didevod::fortran::io_status::ok) {
        raise_unreadable_line_one(path, unreadable, zone);
        return std::nullopt;
    }
    if (format != 1) {
        raise_lsp_wrong_format(path);
        return std::nullopt;
    }
    return cursor;
}

bool check_lsp_data_set_index(const std::string& path, std::int32_t index) {
    // The upper bound comes from shared state and not from `path`, so the header read last must be
    // that of the same file. With 5 times, 1 to 5 pass, and 0 or 6 is refused.
    if (index >= 1 && index <= hydro_times_module().num_hydro_sim_times) return true;
    raise_lsp_no_data_set(path, index);
    return false;
}

bool find_lsp_block(lsp_cursor& cursor, const std::string& path, std::int32_t index, const char* marker) {
    if (!check_lsp_data_set_index(path, index)) return false;
    // With 5 data sets the cursor first passes 8 records and then goes to marker number `index`,
    // so markers are counted from behind those records.
    if (cursor.pass_over_values(std::int64_t{hydro_times_module().num_hydro_sim_times} + 3) &&
        cursor.pass_marker(marker, index))
        return true;
    raise_lsp_wrong_format(path);
    return false;
}

bool read_lsp2_sizes(lsp_cursor& cursor, const std::string& path, lsp2_block_sizes& sizes) {
    // Three sizes along the axes (axis 2 of size 1), then the bin count.
    double values[4] = {};
    std::int64_t bins = 0;
    constexpr double largest_size = static_cast<double>(lsp_max_zones);
    // The lowest size along axes 1 and 3 is 4 because 3 is taken off to get the cells, which
    // leaves 1. The bin count may be 0 at this point, so that 0 and 1 reach the velocity-group
    // message below instead of the wrong-format one.
    if (!cursor.read_values(values) || !whole_in_range(values[0], 4, largest_size, sizes.s1) ||
        !whole_in_range(values[1], 1, 1, sizes.s2) || !whole_in_range(values[2], 4, largest_size, sizes.s3) ||
        !whole_in_range(values[3], 0, lsp_max_energy_bins, bins)) {
        raise_lsp_wrong_format(path);
        return false;
    }
    // Each size can be within its own limit while the grid as a whole is not, so the product of
    // the cells is tested too, in 64 bits.
    if ((sizes.s1 - 3) * (sizes.s3 - 3) > lsp_max_zones) {
        raise_lsp_bad_zone_number(path);
        return false;
    }
    sizes.bins = static_cast<std::int32_t>(bins);
    if (sizes.bins < 2) {
        raise_lsp_few_velocity_groups(path);
        return false;
    }
    return true;
}

std::optional<lsp_cursor> open_lsp2_text(const std::string& path) {
    auto text = didevod::hydro::open_lsp_text(path);
    if (!text) {
        raise_lsp_cannot_open(path);
        return std::nullopt;
    }
    lsp_cursor cursor(std::move(text));
    // Done before the first token is taken, so a file with a NUL gets this message and not a
    // format error from a later read. The cursor counts lines from 0, messages from 1.
    if (const auto line = cursor.first_line_with_nul()) {
        raise_lsp_nul_character(path, static_cast<std::int64_t>(*line) + 1);
        return std::nullopt;
    }
    return cursor;
}

std::optional<lsp_cursor> open_lsp2_block(const std::string& path, std::int32_t index, lsp2_block_sizes& sizes) {
    auto opened = open_lsp2_text(path);
    if (!opened) return std::nullopt;
    lsp_cursor& cursor = *opened;
    std::string kind;
    std::int32_t version = 0;
    if (!cursor.read_token(kind)) {
        raise_lsp_wrong_format(path);
        return std::nullopt;
    }
    const bool single = kind.starts_with("Version:");
    if (!single && !kind.starts_with("Concatenated")) {
        raise_lsp_wrong_format(path);
        return std::nullopt;
    }
    if (!read_lsp2_version(cursor, path, version)) return std::nullopt;
    if (!check_lsp_data_set_index(path, index)) return std::nullopt;
    // A single data set is itself a block, so the cursor goes back to the first line and
    // enter_lsp2_block reads the "Version:" line and the version again. In a concatenated file the
    // blocks begin after a further num_hydro_sim_times + 3 records.
    if (single) {
        cursor.go_to_line(0);
    } else if (!cursor.pass_over_values(std::int64_t{hydro_times_module().num_hydro_sim_times} + 3)) {
        raise_lsp_wrong_format(path);
        return std::nullopt;
    }
    // For index 3, blocks 1 and 2 are entered and passed over by their own sizes, and block 3 is
    // entered and left with the cursor behind its sizes. Each block overwrites `sizes`, so on
    // return it describes the wanted one.
    for (std::int32_t block = 1; block <= index; ++block) {
        if (!enter_lsp2_block(cursor, path, sizes)) return std::nullopt;
        if (block < index && !cursor.pass_over_values(sizes.lines_after_sizes())) {
            raise_lsp_wrong_format(path);
            return std::nullopt;
        }
    }
    return cursor;
}

bool pass_lsp2_coordinates(lsp_cursor& cursor, const lsp2_block_sizes& sizes) {
    // An axis of size 1 has no list; a longer one takes size + 1 records. With s2 = 1 that makes
    // s1 + s3 + 2 records, a share of what lines_after_sizes() counts.
    for (const std::int64_t size : {sizes.s1, sizes.s2, sizes.s3})
        if (size > 1 && !cursor.pass_over_values(size + 1)) return false;
    return true;
}

void convert_lsp_densities_to_mass(engine_array<float, 2>& density) {
    const auto& weight = plasma_module().material_atomic_weight;
    const std::int32_t materials = density.extent(1);
    // The count stands for the position in storage, where the material varies fastest: with 3
    // materials, k = 4 is material 2 of zone 2. It holds only while elements are visited one by
    // one in that order. Atoms per cm^3 times grams per mole, divided by Avogadro's number, gives
    // g/cm^3.
    std::int64_t k = 0;  // from 0, materials by zones
    each_unless_stopped(density, [&](float& value) {
        const std::int32_t m = static_cast<std::int32_t>(k++ % materials) + 1;
        value = static_cast<float>(value * weight(m) / lsp_avogadro);
    });
}

bool lsp_ion_density_in_range(const lsp_cursor& cursor, const std::string& path, std::string_view kind,
                              std::size_t k, double value) {
    // NaN fails the comparisons and is refused as well. The cursor must not have read on since the
    // value was taken, because line_of_value refers to its last read.
    if (value >= 0.0 && value <= lsp_largest_ion_density) return true;
    raise_lsp_bad_ion_density(path, kind, static_cast<std::int64_t>(cursor.line_of_value(k)) + 1, value);
    return false;
}

bool lsp_temperature_in_range(const lsp_cursor& cursor, const std::string& path, std::string_view kind,
                              std::size_t k, double value) {
    // Just the upper limit is tested: a negative temperature passes, NaN does not.
    if (value <= lsp_largest_temperature) return true;
    raise_lsp_bad_temperature(path, kind, static_cast<std::int64_t>(cursor.line_of_value(k)) + 1, value);
    return false;
}

bool lsp_hot_densities_in_range(const lsp_cursor& cursor, const std::string& path, std::string_view kind,
                                std::span<const double> values) {
    for (std::size_t b = 0; b < values.size(); ++b) {
        // The first density out of range ends the check, so a zone raises one message, with the
        // line of that bin.
        if (values[b] >= 0.0 && values[b] <= lsp_largest_hot_density) continue;
        raise_lsp_bad_hot_density(path, kind, static_cast<std::int64_t>(cursor.line_of_value(b)) + 1, values[b]);
        return false;
    }
    return true;
}

void set_lsp_hot_electron_model(std::int32_t bins) {
    constexpr std::int32_t densities_from_file = 3;
    // Model 0 is written as well as 3, so a setting left by an earlier data set does not persist.
    // The bin count is stored in both cases.
    plasma_hot_elec_model() = hydro_zone_module().include_hot_electrons ? densities_from_file : 0;
    hydro_zone_module().num_energy_bins = bins;
}

bool allocate_lsp_zone_arrays(std::int32_t rows) {
    // The zone count sizes all three arrays, so it must be set before this call. Arrays allocated
    // before a failure are not released here.
    const std::int32_t zones = plasma_num_zones();
    allocate_r4_2d(plasma_material_density(), "material_density", "get_lsp_temp_dens", rows, zones, 0.0);
    if (engine_error_state.error_flag) return false;
    allocate_r4_1d(plasma_ion_temperature(), "ion_temperature", "get_lsp_temp_dens", zones, 0.0);
    if (engine_error_state.error_flag) return false;
    allocate_r4_1d(plasma_elec_temperature(), "elec_temperature", "get_lsp_temp_dens", zones, 0.0);
    return !engine_error_state.error_flag;
}

bool allocate_lsp_node_arrays(engine_array<double, 1>& x_coord, engine_array<double, 1>& y_coord,
                              std::int32_t m1, std::int32_t m2, std::int32_t dimensions) {
    auto& grid = hydro_grid_module();
    allocate_r8_1d(x_coord, "x_coord", "get_lsp_grid", m1, 0.0);
    if (engine_error_state.error_flag) return false;
    allocate_r8_1d(y_coord, "y_coord", "get_lsp_grid", m2, 0.0);
    if (engine_error_state.error_flag) return false;
    // Set before node_position is allocated, because it gives that array's first extent; it stays
    // set if the allocation fails. The product is formed in 32 bits, so m1 * m2 must fit.
    grid.num_nodes = m1 * m2;
    allocate_r4_2d(grid.node_position, "node_position", "get_lsp_grid", grid.num_nodes, dimensions, 0.0);
    return !engine_error_state.error_flag;
}

void store_lsp_node_positions(const engine_array<double, 1>& x_coord, const engine_array<double, 1>& y_coord,
                              float scale) {
    auto& grid = hydro_grid_module();
    const std::int32_t m1 = x_coord.extent(1);
    // A grid with one coordinate per node has no second column, and writing to it would be out of
    // bounds.
    const bool keeps_second = grid.node_position.extent(2) >= 2;
    const auto nodes = static_cast<std::size_t>(m1) * static_cast<std::size_t>(y_coord.extent(1));
    in_pieces_unless_stopped(nodes, [&](std::size_t first, std::size_t end) {
        for (auto k = static_cast<std::int32_t>(first); k < static_cast<std::int32_t>(end); ++k) {
            const std::int32_t node = k + 1;
            // Nodes run fastest along the first axis: for m1 = 4, k = 6 is node 7 and takes
            // x_coord(3) and y_coord(2). The coordinate is narrowed to float before scaling, so
            // reordering the two steps could change the last digit.
            grid.node_position(node, 1) = static_cast<float>(x_coord(k % m1 + 1)) * scale;
            if (keeps_second) grid.node_position(node, 2) = static_cast<float>(y_coord(k / m1 + 1)) * scale;
        }
    });
}

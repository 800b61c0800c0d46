#pragma once
// Opening an LSP or LSP-2 file and finding a data set in it, shared by the
// readers of both formats.

#include "engine/hydro/lsp_text_reader.h"
#include "engine/state/engine_array.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// LSP: what a line 1 that cannot be read is reported as.
enum class lsp_line_one_failure { wrong_format, bad_data, cannot_open };

// Opens an LSP file and checks that line 1 holds 1 in columns 1-2. On
// failure raises the message and returns nothing; `zone` is the counter a
// bad-data message shows.
std::optional<didevod::hydro::lsp_cursor> open_lsp_file(
    const std::string& path, lsp_line_one_failure unreadable = lsp_line_one_failure::wrong_format,
    std::int32_t zone = 0);

// Refuses (9999) an index outside 1..num_hydro_sim_times.
bool check_lsp_data_set_index(const std::string& path, std::int32_t index);

// Moves past the marker line of LSP block `index` (" Time (ns)" or
// "# Energy bins"); the cursor stands after line 1.
bool find_lsp_block(didevod::hydro::lsp_cursor& cursor, const std::string& path, std::int32_t index,
                    const char* marker);

inline constexpr const char* lsp_time_marker = " Time (ns)";
inline constexpr const char* lsp_bins_marker = "# Energy bins";

// Grid sizes of an LSP-2 block, guard cells included, and its bin count.
struct lsp2_block_sizes {
    std::int64_t s1 = 0, s2 = 0, s3 = 0;
    std::int32_t bins = 0;

    // Lines of a whole block after its line of sizes.
    std::int64_t lines_after_sizes() const { return s1 + s3 + bins + 2 * s1 * s3 + 5; }
};

// A cursor at the start of an LSP-2 file; none, after raising, when it
// cannot be opened or holds a NUL character (named with its line).
std::optional<didevod::hydro::lsp_cursor> open_lsp2_text(const std::string& path);

// Opens an LSP-2 file, checks its first token and version and moves to
// block `index`, past its line of sizes, which it returns. Every block
// passed must fit the header the file's info reader found.
std::optional<didevod::hydro::lsp_cursor> open_lsp2_block(const std::string& path, std::int32_t index,
                                                          lsp2_block_sizes& sizes);

// Passes over the coordinate lists of a block.
bool pass_lsp2_coordinates(didevod::hydro::lsp_cursor& cursor, const lsp2_block_sizes& sizes);

// Reads and checks the four sizes of an LSP-2 block line.
bool read_lsp2_sizes(didevod::hydro::lsp_cursor& cursor, const std::string& path, lsp2_block_sizes& sizes);

// Number densities (cm^-3) of the run's materials to mass densities
// (g/cm^3) with their atomic weights.
void convert_lsp_densities_to_mass(engine_array<float, 2>& density);

// False after raising: value k of the last read with `cursor`, an ion
// density (cm^-3) outside 0..lsp_largest_ion_density or a temperature above
// lsp_largest_temperature, is named with its line (`kind` "LSP" or "LSP-2").
bool lsp_ion_density_in_range(const didevod::hydro::lsp_cursor& cursor, const std::string& path,
                              std::string_view kind, std::size_t k, double value);
bool lsp_temperature_in_range(const didevod::hydro::lsp_cursor& cursor, const std::string& path,
                              std::string_view kind, std::size_t k, double value);

// False after raising: a hot-electron density just read with `cursor`
// lies outside 0..lsp_largest_hot_density (named with its line; `kind`
// "LSP" or "LSP-2").
bool lsp_hot_densities_in_range(const didevod::hydro::lsp_cursor& cursor, const std::string& path,
                                std::string_view kind, std::span<const double> values);

// After a hot-electron density read: num_energy_bins, and hot_elec_model 3
// when the run includes hot electrons, else 0.
void set_lsp_hot_electron_model(std::int32_t bins);

// material_density (rows, num_zones), ion_temperature and elec_temperature,
// zeroed; false after an allocation failure.
bool allocate_lsp_zone_arrays(std::int32_t rows);

// The coordinate lists of an m1 by m2 logical grid (x_coord, y_coord) and
// the grid's node_position (m1 * m2 nodes, `dimensions` coordinates), with
// num_nodes set; false after an allocation failure.
bool allocate_lsp_node_arrays(engine_array<double, 1>& x_coord, engine_array<double, 1>& y_coord,
                              std::int32_t m1, std::int32_t m2, std::int32_t dimensions);

// node_position of node (j - 1) * m1 + i from x_coord(i) and y_coord(j),
// times `scale`; the second coordinate only where the grid keeps one.
void store_lsp_node_positions(const engine_array<double, 1>& x_coord, const engine_array<double, 1>& y_coord,
                              float scale);

/*
 * Reads the electron energy bins and the hot-electron densities per bin from one data set of an
 * LSP-2 text file. Each entry opens the block anew and moves a cursor forward through coordinates,
 * bin centres and field 1 to field 2, so the counts passed over must match the file's layout
 * exactly. Failures are left in the engine error state and end the entry early. The density
 * readers rely on the zone count that get_lsp2_info stores, so that must have run before them.
 */
#include "engine/hydro/lsp_hot_electrons.h"

#include "engine/hydro/lsp_file_support.h"
#include "engine/hydro/lsp_messages.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <cmath>

using didevod::hydro::lsp_cursor;

namespace {

constexpr double electron_rest_energy = 511099.43201848;  // eV

// Bin boundaries u from the centres c: half-way between neighbours, the
// outer ones as far outside as the next boundary inside.
void boundaries_from_centres(const engine_array<double, 1>& c, engine_array<double, 1>& u) {
    const std::int32_t bins = c.extent(1);
    // Needs at least two centres, since c(2) and c(bins - 1) are read. Centres 1, 3, 7 give
    // boundaries 0, 2, 5, 9.
    u(1) = c(1) - (c(2) - c(1)) * 0.5;
    for (std::int32_t i = 1; i <= bins - 1; ++i) u(i + 1) = c(i) + (c(i + 1) - c(i)) * 0.5;
    u(bins + 1) = c(bins) + (c(bins) - c(bins - 1)) * 0.5;
}

// Passes over the coordinate lists, the bin centres, field 1 and the head
// of field 2: the cursor stands at the first row of field 2.
bool pass_to_field_two(lsp_cursor& cursor, const lsp2_block_sizes& sizes) {
    // The last step passes the head of field 2 and its first two rows, s1 lines each, which hold
    // no zones.
    return pass_lsp2_coordinates(cursor, sizes) && cursor.pass_over_values(1 + std::int64_t{sizes.bins}) &&
           cursor.pass_over_values(1 + sizes.s1 * sizes.s2 * sizes.s3) && cursor.pass_over_values(1 + 2 * sizes.s1);
}

}  // namespace

void get_lsp2_elec_bin_bd(const std::string& path, std::int32_t index) {
    lsp2_block_sizes sizes;
    auto cursor = open_lsp2_block(path, index, sizes);
    if (!cursor) return;
    const std::int32_t bins = sizes.bins;
    // Kept for later calls too: get_lsp2_zone_hot_elec_dens sizes its zero fill by it.
    module_lsp().lsp_num_energy_bins = bins;
    if (!pass_lsp2_coordinates(*cursor, sizes)) return raise_lsp_wrong_format(path);
    auto& zone = hydro_zone_module();
    allocate_r8_1d(zone.energy_elec_bin_bd, "energy_elec_bin_bd", "get_lsp2_elec_energy_bin_bd", bins + 1, 0.0);
    if (engine_error_state.error_flag) return;
    allocate_r8_1d(zone.vel_elec_bin_bd, "vel_elec_bin_bd", "get_lsp2_elec_bin_bd", bins + 1, 0.0);
    if (engine_error_state.error_flag) return;
    engine_array<double, 1> centres;
    allocate_r8_1d(centres, "center_velocity_vals", "get_lsp2_elec_bin_bd", bins, 0.0);
    if (engine_error_state.error_flag) return;
    if (!cursor->pass_over_values(1)) return raise_lsp_wrong_format(path);
    for (std::int32_t i = 1; i <= bins; ++i) {
        if (!cursor->read_value(centres(i))) return raise_lsp_wrong_format(path);
        // Written as a negated range test so that a NaN is refused as well.
        if (!(centres(i) >= 0.0 && centres(i) <= lsp2_largest_bin_centre))
            return raise_lsp2_bad_bin_centre(path, static_cast<std::int64_t>(cursor->line_of_value(0)) + 1,
                                             centres(i));
    }
    auto& beta = zone.vel_elec_bin_bd;
    boundaries_from_centres(centres, beta);
    for (std::int32_t i = 1; i <= bins + 1; ++i) {
        const double u = beta(i);  // gamma times beta
        // With u = gamma * beta, u = 1 gives beta 0.7071, gamma 1.4142 and a kinetic energy of
        // about 211.7 keV. The range test on the centres bounds u; for a huge u, beta would round
        // to 1 and the energy become infinite.
        beta(i) = u / std::sqrt(1.0 + u * u);
        zone.energy_elec_bin_bd(i) = (1.0 / std::sqrt(1.0 - beta(i) * beta(i)) - 1.0) * electron_rest_energy;
    }
}

void get_lsp2_hot_elec_dens(const std::string& path, std::int32_t index) {
    lsp2_block_sizes sizes;
    auto cursor = open_lsp2_block(path, index, sizes);
    if (!cursor) return;
    const std::int32_t bins = sizes.bins;
    auto& density = hydro_zone_module().hot_elec_density;
    // get_lsp2_info sets the zone count to (s1 - 3) * (s3 - 3), the number of cells the loops
    // below fill.
    allocate_r4_2d(density, "hot_elec_density", "get_lsp_hot_elec_dens", bins, plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return;
    if (!pass_to_field_two(*cursor, sizes)) return raise_lsp_wrong_format(path);
    std::vector<double> values(static_cast<std::size_t>(bins));
    std::int32_t z = 1;
    for (std::int64_t row = 1; row <= sizes.s3 - 3; ++row) {
        for (std::int64_t cell = 1; cell <= sizes.s1 - 3; ++cell, ++z) {
            if (!cursor->read_values(values)) return raise_lsp_wrong_format(path);
            if (!lsp_hot_densities_in_range(*cursor, path, "LSP-2", values)) return;
            for (std::int32_t b = 1; b <= bins; ++b)
                density(b, z) = static_cast<float>(values[static_cast<std::size_t>(b - 1)]);
        }
        // Skips the row's guard cells; without it the next row would start three cells early.
        if (!cursor->pass_over_values(3)) return raise_lsp_wrong_format(path);
    }
    // Reached only when the whole field has been read and accepted.
    set_lsp_hot_electron_model(bins);
}

void get_lsp2_zone_hot_elec_dens(const std::string& path, std::int32_t index, std::int32_t zone,
                                 std::span<double> values) {
    // Zeroed before the file is opened, so an early failure leaves no old values in the caller's
    // buffer. The bin count is that of an earlier reading, hence the limits to 0 and to the
    // buffer's size.
    std::fill_n(values.begin(), std::min<std::size_t>(values.size(), std::max(module_lsp().lsp_num_energy_bins, 0)),
                0.0);
    lsp2_block_sizes sizes;
    auto cursor = open_lsp2_block(path, index, sizes);
    if (!cursor) return;
    module_lsp().lsp_num_energy_bins = sizes.bins;
    // The zone counts from 0 here, unlike the engine's arrays, so the zone count itself is already
    // out of range.
    if (zone < 0 || zone >= plasma_num_zones() || values.size() < static_cast<std::size_t>(sizes.bins))
        return raise_lsp_bad_data(path, zone);
    // Each row holds s1 - 3 zone cells and 3 guard cells, one line each.
    const std::int64_t cells_per_row = sizes.s1 - 3;
    // With s1 = 13 a row has 10 zone cells, so zone 23 lies behind 2 * 13 + 3 = 29 lines.
    const std::int64_t lines_before = (zone / cells_per_row) * sizes.s1 + zone % cells_per_row;
    const std::span<double> cell = values.first(static_cast<std::size_t>(sizes.bins));
    if (!pass_to_field_two(*cursor, sizes) || !cursor->pass_over_values(lines_before) || !cursor->read_values(cell))
        return raise_lsp_wrong_format(path);
    // The check raises its own refusal, so its result is not needed in this last step.
    lsp_hot_densities_in_range(*cursor, path, "LSP-2", cell);
}

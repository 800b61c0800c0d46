/*
 * Loads the hot-electron bin boundaries and densities of LSP files into the shared zone state, or
 * the densities of one zone into a caller's buffer. get_lsp_elec_energy_bin_bd has to run before
 * the density readers, since it stores the bin count that sizes their buffers, and the species
 * kinds must be known by then. Both density readers open the file afresh, find the block by its
 * bins marker and go through add_zone_hot_densities; they differ in how they reach a zone and in
 * the `add` they pass.
 */
#include "engine/hydro/lsp_hot_electrons.h"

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
#include <vector>

using didevod::hydro::lsp_cursor;

namespace {

// 2 / m_e in cm^2 s^-2 eV^-1: v = sqrt(2 E / m_e) for E in eV.
constexpr double two_over_electron_mass = 3.517125411195925e15;

// Zone counter of the density reader, kept between calls for its messages.
std::int32_t hot_dens_zone_counter = 0;

// Reads the densities of every hot-electron species of one zone and hands
// each to `add` (bin from 0, value, its line from 1); other species' lines
// are passed over as `pass_over` says. False after raising: a line that
// cannot be read is bad data at zone `zone`, a density out of range is
// named with its line, and `add` raises its own failure.
template <class PassOver, class Add>
bool add_zone_hot_densities(lsp_cursor& cursor, const std::string& path, std::int32_t zone, std::span<double> work,
                            PassOver pass_over, Add add) {
    const auto& kinds = module_lsp().lsp_species_kind;
    for (std::int32_t s = 1; s <= kinds.extent(1); ++s) {
        if (kinds(s) != lsp_hot_electron) {
            if (pass_over()) continue;
            raise_lsp_bad_data(path, zone);
            return false;
        }
        // The buffer is shared by the species, so it is cleared to keep values of the previous one
        // from being left in it.
        std::fill(work.begin(), work.end(), 0.0);
        if (!cursor.read_values(work)) {
            raise_lsp_bad_data(path, zone);
            return false;
        }
        // The whole line is checked before any bin is handed on, so `add` sees just values in
        // range. `add` must not read with the cursor, because the line numbers below refer to its
        // last read.
        if (!lsp_hot_densities_in_range(cursor, path, "LSP", work)) return false;
        for (std::size_t b = 0; b < work.size(); ++b)
            if (!add(b, work[b], static_cast<std::int64_t>(cursor.line_of_value(b)) + 1)) return false;
    }
    return true;
}

}  // namespace

void get_lsp_elec_energy_bin_bd(const std::string& path, std::int32_t index) {
    auto cursor = open_lsp_file(path);
    if (!cursor || !find_lsp_block(*cursor, path, index, lsp_bins_marker)) return;
    std::int32_t bins = 0;
    // The limit is tested before the count is used to size the arrays.
    if (!cursor->read_value(bins) || bins < 1 || bins > lsp_max_energy_bins) return raise_lsp_wrong_format(path);
    module_lsp().lsp_num_energy_bins = bins;
    auto& zone = hydro_zone_module();
    // Boundaries outnumber bins by one: 10 bins have 11 edges.
    allocate_r8_1d(zone.energy_elec_bin_bd, "energy_elec_bin_bd", "get_lsp_elec_energy_bin_bd", bins + 1, 0.0);
    if (engine_error_state.error_flag) return;
    allocate_r8_1d(zone.vel_elec_bin_bd, "vel_elec_bin_bd", "get_lsp_elec_bin_bd", bins + 1, 0.0);
    if (engine_error_state.error_flag) return;
    auto& energy = zone.energy_elec_bin_bd;
    // Negative energies are refused here because the square root below would turn them into NaN.
    if (!cursor->read_values(std::span<double>(energy.data(), static_cast<std::size_t>(energy.size()))) ||
        std::any_of(energy.begin(), energy.end(), [](double e) { return e < 0.0; }))
        return raise_lsp_wrong_format(path);
    // For example, 100 eV gives sqrt(100 * 3.517e15), about 5.93e8 cm/s.
    for (std::int32_t i = 1; i <= bins + 1; ++i)
        zone.vel_elec_bin_bd(i) = std::sqrt(energy(i) * two_over_electron_mass);
}

void get_lsp_hot_elec_dens(const std::string& path, std::int32_t index) {
    auto cursor = open_lsp_file(path, lsp_line_one_failure::bad_data, hot_dens_zone_counter);
    if (!cursor) return;
    const std::int32_t bins = module_lsp().lsp_num_energy_bins;
    auto& density = hydro_zone_module().hot_elec_density;
    // The zeros matter, since species are added onto what is stored. The array is replaced before
    // the block is found, so a later failure leaves it zeroed or partly filled.
    allocate_r4_2d(density, "hot_elec_density", "get_lsp_hot_elec_dens", bins, plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return;
    engine_array<double, 1> work;
    allocate_r8_1d(work, "temp_hot_elec_density", "get_lsp_hot_elec_dens", bins, 0.0);
    if (engine_error_state.error_flag) return;
    if (!find_lsp_block(*cursor, path, index, lsp_bins_marker)) return;
    // These two records are the bin count and the boundaries, which get_lsp_elec_energy_bin_bd
    // reads from the same place.
    if (!cursor->pass_over_values(2)) return raise_lsp_wrong_format(path);
    const std::span<double> values(work.data(), static_cast<std::size_t>(bins));
    hot_dens_zone_counter = 1;
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z, ++hot_dens_zone_counter) {
        // Two hot species of a zone add up bin by bin, within the range of
        // one density.
        const auto add = [&](std::size_t b, double value, std::int64_t line) {
            float& stored = density(static_cast<std::int32_t>(b) + 1, z);
            // Each species passed the range check alone, but two densities within the limit can
            // exceed it together. The sum is formed and tested in double before it is narrowed to
            // float.
            const double sum = double{stored} + value;
            if (sum > lsp_largest_hot_density) {
                raise_lsp_bad_hot_density_sum(path, line, sum);
                return false;
            }
            stored = static_cast<float>(sum);
            return true;
        };
        // One record precedes the species lines of each zone.
        if (!cursor->pass_over_values(1)) return raise_lsp_bad_data(path, hot_dens_zone_counter);
        if (!add_zone_hot_densities(*cursor, path, hot_dens_zone_counter, values,
                                    [&] { return cursor->pass_over_values(1); }, add))
            return;
    }
    // The densities have been read and stored either way; without hot electrons the run gets this
    // notice and model 0.
    if (!hydro_zone_module().include_hot_electrons)
        didevod::fortran::write_free(didevod::fortran::preconnected_output_unit,
                                     {"Non-thermal electrons are ignored."});
    set_lsp_hot_electron_model(bins);
}

void get_lsp_zone_hot_elec_dens(const std::string& path, std::int32_t index, std::int32_t zone,
                                std::span<double> values) {
    const std::int32_t bins = module_lsp().lsp_num_energy_bins;
    if (static_cast<std::int64_t>(values.size()) < bins) return raise_lsp_bad_data(path, zone);
    // Cleared before the file is opened, so a failure to open it or find the block leaves zeros.
    // Entries beyond the bin count are not touched.
    std::fill_n(values.begin(), bins, 0.0);
    auto cursor = open_lsp_file(path, lsp_line_one_failure::cannot_open);
    if (!cursor || !find_lsp_block(*cursor, path, index, lsp_bins_marker)) return;
    // Zones count from 0 here, unlike in get_lsp_hot_elec_dens, so the last valid one is num_zones
    // - 1.
    if (zone < 0 || zone >= plasma_num_zones()) return raise_lsp_bad_data(path, zone);
    // A zone takes one line per species and one before them. With 4 species, zone 2 is reached by
    // passing 10 lines, and the call after that passes the zone's own first record.
    const std::int64_t lines_per_zone = std::int64_t{module_lsp().lsp_num_species} + 1;
    if (!cursor->pass_over_values(2) || !cursor->pass_over_lines(lines_per_zone * zone) ||
        !cursor->pass_over_values(1))
        return raise_lsp_bad_data(path, zone);
    std::vector<double> work(static_cast<std::size_t>(bins));
    const auto add = [&](std::size_t b, double value, std::int64_t) {
        values[b] += value;
        return true;
    };
    // The result can be dropped because a failure has already been raised. `values` may then hold
    // the sum of the species read before it.
    add_zone_hot_densities(*cursor, path, zone, work, [&] { return cursor->pass_over_lines(1); }, add);
}

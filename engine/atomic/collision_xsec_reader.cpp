/*
 * Reads one gas's impact cross sections from an open atomic data file and adds them to transitions
 * that already have numbers. For electrons the path is grid, first block, heading, second block; a
 * record is read, tested for the block's end marker, checked against the level range and the
 * selection, and then stored under its transition. The proton path stops after the grid. The grids
 * live in one shared object and must be read before the records, since relativistic values are
 * converted at the grid's energies.
 */
#include "engine/atomic/collision_xsec_reader.h"

#include "engine/atomic/atomic_data_body.h"
#include "engine/atomic/atomic_data_input.h"
#include "engine/atomic/transition_index.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/timers.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_rate_coefs.h"

#include <cmath>
#include <string>
#include <vector>

namespace fio = didevod::fortran;

namespace {

constexpr std::int32_t timer_read_col_xsec = 17;
constexpr double rydberg_ev = 13.605804;
constexpr double hartree_ev = 2.0 * rydberg_ev;
constexpr double pi_a0_squared = 8.79735e-17;  // cm^2
constexpr std::int32_t end_of_first_block = -1;
constexpr std::int32_t end_of_second_block = -2;

// first and second are file levels, upper first; first also carries the negative end marker. For
// records with two integers, code is only the first of them.
struct collision_record {
    std::int32_t first = 0, second = 0;
    std::int32_t code = 0;  // as the warning names the record
    double threshold = 0;
    double log_step = 0;
    std::vector<double> values;  // e points, then e extension points
};

// Bundles what the steps of one section share. It keeps references to the input and the level map,
// so both must outlive it.
struct collision_section {
    atomic_data_input& in;
    std::int32_t gas;
    const engine_array<std::int32_t, 1>& map;
    std::int32_t version;
    std::int32_t relativistic;
    std::int32_t points;  // e

    bool pair_integers() const { return version == 9 || version >= 11; }

    bool read_grid(engine_array<double, 2>& grid, std::int32_t count)
    {
        std::string heading;
        std::int32_t unused = 0;
        std::vector<double> values(static_cast<std::size_t>(count));
        if (!in.text(heading) || !in.list({unused, values})) return false;
        if (count == 0) return true;
        if (!grid.allocated() || count > grid.extent(1) || gas > grid.extent(2))
            return in.fail_range("grid points beyond the grid table:", count, 0, grid.allocated() ? grid.extent(1) : 0);
        for (std::int32_t j = 1; j <= count; ++j) grid(j, gas) = values[static_cast<std::size_t>(j - 1)];
        return true;
    }

    // A record of a block; false with at_end set at the end of the file.
    bool read_record(collision_record& r, bool second_block, bool& at_end)
    {
        at_end = false;
        // Room for both halves is made before the spans are taken: they point into this vector,
        // and a later resize could leave them dangling.
        r.values.assign(2 * static_cast<std::size_t>(points), 0.0);
        const std::span<double> table(r.values.data(), static_cast<std::size_t>(points));
        std::int32_t unused = 0;
        std::vector<fio::InItem> items;
        if (pair_integers()) {
            items = {r.first, r.second};
            if (second_block && relativistic != 0) items.emplace_back(unused);
        } else {
            items = {r.code};
        }
        items.insert(items.end(), {r.threshold, table});
        if (!in.list_or_end(items, at_end)) return false;
        if (pair_integers()) {
            r.code = r.first;
        } else if (r.code >= 0) {
            split_level_code(version, r.code, r.first, r.second);
        } else {
            // An end marker is copied, not split: splitting -1 by 100000 would give 0 and -1, and
            // read_block would miss it in first.
            r.first = r.code;
        }
        // The end-marker record carries no extension, so reading on for one would take in what
        // follows the block.
        if (!(relativistic >= 1 && pair_integers() && r.first >= 1)) return true;
        const std::span<double> extension(r.values.data() + points, static_cast<std::size_t>(points));
        return in.list({r.log_step, extension});
    }

    bool selected(std::int32_t level) const
    {
        return atomic_module().level_selection_level(level, gas) > 0 && map(level) > 0;
    }

    double collision_strength(double energy, std::int32_t lower, double cross_section) const
    {
        // At 27.211608 eV, with weight 2 and a cross section equal to pi_a0_squared, this gives 2
        // * 2 * 1 = 4.
        return energy / rydberg_ev * atomic_module().statwt_level(lower) * cross_section / pi_a0_squared;
    }

    bool store(const collision_record& r)
    {
        std::int32_t upper = map(r.first), lower = map(r.second);
        // This call may swap upper and lower, so the weight used below belongs to the lower engine
        // level whatever the file's order.
        if (!order_engine_pair(in, r.first, r.second, upper, lower)) return false;
        const std::int32_t t = get_transition_index_level(upper, lower);
        if (t == 0) {
            fio::write_free(main_output_unit, {"Warning: Transition ", r.code, " in gas ", gas, " was ignored"});
            return true;
        }
        auto& atdata = atdata_module();
        const auto& grid = collision_grids().col_xsec_normalized_grid;
        // The relativistic table holds the grid points and then as many extension points; room for
        // both is checked before anything is written.
        const std::int32_t table_points = relativistic >= 1 ? 2 * points : points;
        if (!in.in_range("cross-section points", table_points, 0, atdata.col_xsec_tab_value_level.extent(1)))
            return false;
        const double threshold = r.threshold * hartree_ev;
        atdata.col_xsec_thresh_level(t) = threshold;
        for (std::int32_t j = 1; j <= points; ++j) {
            const double v = r.values[static_cast<std::size_t>(j - 1)];
            atdata.col_xsec_tab_value_level(j, t) =
                relativistic <= 0 ? v : collision_strength(threshold * grid(j, gas), lower, v);
        }
        if (relativistic < 1) return true;
        atdata.col_xsec_log_step_level(t) = r.log_step;
        // The extension continues from the last grid energy, stepping before each use so that this
        // point is not repeated. A threshold of 20 eV, a last grid value of 10 and a log step of
        // ln 2 give 400, 800, 1600 eV and so on.
        double energy = threshold * grid(points, gas);
        const double factor = std::exp(r.log_step);
        for (std::int32_t k = 1; k <= points; ++k) {
            energy *= factor;
            atdata.col_xsec_tab_value_level(points + k, t) =
                collision_strength(energy, lower, r.values[static_cast<std::size_t>(points + k - 1)]);
        }
        return true;
    }

    bool read_block(bool second_block)
    {
        const std::int32_t end_marker = second_block ? end_of_second_block : end_of_first_block;
        for (;;) {
            collision_record r;
            bool at_end = false;
            if (!read_record(r, second_block, at_end)) {
                // The end of the file ends the second block.
                if (at_end && !second_block) return in.fail("unexpected end of file");
                return at_end;
            }
            // The marker is negative, so it must be recognised before the range check, which in
            // turn protects the table lookups in selected.
            if (r.first == end_marker) return true;
            if (!in.in_range("file level", r.first, 1, map.extent(1)) ||
                !in.in_range("file level", r.second, 1, map.extent(1)))
                return false;
            if (!selected(r.first) || !selected(r.second)) continue;
            if (!store(r)) return false;
        }
    }

    bool read_blocks()
    {
        if (!read_block(false)) return false;
        std::string heading;
        if (!in.text(heading)) return false;
        if (relativistic >= 1) {
            std::int32_t unused[4] = {};
            std::vector<double> values(static_cast<std::size_t>(points));
            // This record is read only to move past it; a file that ends here has no second block,
            // and that counts as success.
            const fio::InItem items[] = {unused[0], unused[1], unused[2], unused[3], values};
            bool at_end = false;
            if (!in.list_or_end(items, at_end)) return at_end;
        }
        return read_block(true);
    }
};

void report_failure(std::int32_t gas)
{
    fio::write_formatted(main_output_unit, "(/,A,/,A,I7)",
                         {"Exception reported in -read_col_xsec_data-: ", " igas =", gas});
}

}  // namespace

collision_xsec_grids& collision_grids()
{
    // Built on the first call and then shared by all callers until the program ends.
    static collision_xsec_grids grids;
    return grids;
}

void read_col_xsec_data(const int& unit, const int& g, const engine_array<std::int32_t, 1>& fileLevelMap,
                        const bool& /*store*/, const bool& report, const bool& unformatted)
{
    start_stop_timer(timer_read_col_xsec, 0);
    const auto& atomic = atomic_module();
    atomic_data_input in(unit, unformatted, without_padding(atomic.zozevu_filename(g)));
    in.set_section("read_col_xsec_data", "electron-impact cross sections");
    const std::int32_t relativistic = atomic.relativistic_ele_format_id(g);
    const std::int32_t grid = atomic.num_points_for_col_xsec_grid(g);
    // A relativistic header count of 40 gives 20 grid points, the other 20 being the extension.
    collision_section section{in,           g, fileLevelMap, atomic.atomic_table_format_type(g),
                              relativistic, relativistic == 0 ? grid : grid / 2};
    // Without hot electrons the blocks stay unread and the unit is left just after the grid. A
    // failed read falls through, so the timer is still stopped below.
    const bool read = section.read_grid(collision_grids().col_xsec_normalized_grid, section.points) &&
                      (rate_coefs_module().hot_elec_model == 0 || section.read_blocks());
    if (!read && report && engine_error_state.error_flag) report_failure(g);
    start_stop_timer(timer_read_col_xsec, 1);
}

void read_proton_xsec_data(const int& unit, const int& g, const engine_array<std::int32_t, 1>& fileLevelMap,
                           const bool& /*store*/, const bool& /*report*/, const bool& unformatted)
{
    const auto& atomic = atomic_module();
    atomic_data_input in(unit, unformatted, without_padding(atomic.zozevu_filename(g)));
    in.set_section("read_proton_xsec_data", "proton-impact cross sections");
    // Passing 0 for relativistic matches the full header count being used as grid points.
    collision_section section{in, g, fileLevelMap, atomic.atomic_table_format_type(g), 0,
                              atomic.num_points_for_proton_xsec_grid(g)};
    section.read_grid(collision_grids().col_xsec_proton_grid, section.points);
}

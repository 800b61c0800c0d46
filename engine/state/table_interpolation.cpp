/*
 * Interpolates a run of table entries at one temperature and density, with one shared template
 * behind the double and float entry points. The template checks both grids, then the array sizes,
 * then the requested run, and leaves at the first failure before writing anything. It then
 * brackets the point once on each grid and reuses the two brackets for every entry, so only the
 * entry index changes in the loop.
 */
#include "engine/state/table_interpolation.h"

#include "engine/state/engine_error.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The bracket (index, index + 1) of a point on one grid and its weight on
// the upper node; outside the grid the end value is held.
struct grid_bracket {
    int lower = 1;
    double weight = 0.0;
};

grid_bracket bracket_of(std::span<const double> grid, int n, double x)
{
    grid_bracket b;
    double used = x;
    if (x <= grid[0]) {
        b.lower = 1;
        used = grid[0];
    } else if (x >= grid[static_cast<std::size_t>(n - 1)]) {
        // The last interval starts at n - 1, which keeps lower + 1 on the grid; with used set to
        // the end value the weight becomes 1.
        b.lower = n - 1;
        used = grid[static_cast<std::size_t>(n - 1)];
    } else {
        // Here x lies strictly between the end values. On an inner node the lower interval is
        // chosen: for grid 1, 2, 4 and x = 2, lower is 1 and the weight 1, which selects node 2.
        locate_in_array(grid.data(), n, x, b.lower);
    }
    const double lo = grid[static_cast<std::size_t>(b.lower - 1)];
    const double hi = grid[static_cast<std::size_t>(b.lower)];
    // The divisor is positive because grid_usable has accepted the grid as strictly ascending. For
    // grid 1, 2, 4 and x = 3 this is (3 - 2) / (4 - 2) = 0.5.
    b.weight = (used - lo) / (hi - lo);
    return b;
}

bool grid_usable(std::span<const double> grid, std::int32_t n, std::int32_t rows)
{
    if (n < 2 || n > rows || static_cast<std::size_t>(n) > grid.size())
        return false;
    // The negated comparison also rejects a NaN grid value, which a plain <= test would let
    // through.
    for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k)
        if (!(grid[k] > grid[k - 1]))
            return false;
    return true;
}

// Only raises the error; the calling code has to return by itself.
void raise_bad(std::string_view routine, std::string_view name)
{
    raise_engine_error(engine_error_code_exception, "Exception thrown in -" + std::string(routine) +
                                                        "-:  Bad value for <" + std::string(name) + ">");
}

template <typename Value>
void interpolate_entries(std::string_view routine, std::int32_t num_entries, std::int32_t num_temp_rows,
                         std::int32_t num_dens_cols, std::span<const double> temp_grid,
                         std::span<const double> dens_grid, double temp, double dens, std::span<const Value> table,
                         std::int32_t num_temp_pts, std::int32_t num_dens_pts, std::int32_t count,
                         std::int32_t start, std::span<Value> result)
{
    if (!grid_usable(temp_grid, num_temp_pts, num_temp_rows)) {
        raise_bad(routine, "num_temp_pts");
        return;
    }
    if (!grid_usable(dens_grid, num_dens_pts, num_dens_cols)) {
        raise_bad(routine, "num_dens_pts");
        return;
    }
    // A negative count is clamped before it enters the unsigned size arithmetic, where it would
    // wrap to a huge value; the test below still refuses it.
    const std::size_t entries = static_cast<std::size_t>(std::max(num_entries, 0));
    const std::size_t rows = static_cast<std::size_t>(num_temp_rows);
    if (num_entries < 0 || table.size() < entries * rows * static_cast<std::size_t>(num_dens_cols) ||
        result.size() < entries) {
        raise_bad(routine, "num_entries");
        return;
    }
    if (start < 1) {
        raise_bad(routine, "start");
        return;
    }
    // The sum is formed in 64 bits because start + count can exceed the 32-bit range. With 4
    // entries, start 2 and count 3 end at entry 4 and pass; a count of 0 passes and leaves only
    // zeros.
    if (count < 0 || static_cast<std::int64_t>(start) + count - 1 > num_entries) {
        raise_bad(routine, "count");
        return;
    }
    // Clearing waits until all checks have passed, so a refused call changes nothing. Elements
    // beyond num_entries are not touched.
    std::fill(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(entries), Value{});
    const grid_bracket t = bracket_of(temp_grid, num_temp_pts, temp);
    const grid_bracket d = bracket_of(dens_grid, num_dens_pts, dens);
    // Turns 1-based indices into an offset with the entry running fastest. With 3 entries and 4
    // rows, (2, 3, 2) gives 1 + 3 * (2 + 4 * 1) = 19.
    const auto at = [&](std::int32_t e, int i, int j) {
        return static_cast<double>(table[static_cast<std::size_t>(e - 1) +
                                         entries * (static_cast<std::size_t>(i - 1) +
                                                    rows * static_cast<std::size_t>(j - 1))]);
    };
    const double ft = t.weight;
    const double fd = d.weight;
    const int i = t.lower;
    const int j = d.lower;
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t e = start + k - 1;
        // The four corner weights sum to 1: ft = 0.5 and fd = 0.25 give 0.375, 0.375, 0.125 and
        // 0.125.
        const double value = (1 - ft) * (1 - fd) * at(e, i, j) + ft * (1 - fd) * at(e, i + 1, j) +
                             (1 - ft) * fd * at(e, i, j + 1) + ft * fd * at(e, i + 1, j + 1);
        result[static_cast<std::size_t>(k - 1)] = static_cast<Value>(value);
    }
}

}  // namespace

void interp_ion_frac_table_2d(std::int32_t num_entries, std::int32_t num_temp_rows, std::int32_t num_dens_cols,
                              std::span<const double> temp_grid, std::span<const double> dens_grid, double temp,
                              double dens, std::span<const double> table, std::int32_t num_temp_pts,
                              std::int32_t num_dens_pts, std::int32_t count, std::int32_t start,
                              std::span<double> result)
{
    interpolate_entries<double>("interp_ion_frac_table_2d", num_entries, num_temp_rows, num_dens_cols, temp_grid,
                                dens_grid, temp, dens, table, num_temp_pts, num_dens_pts, count, start, result);
}

void interp_aed_popul_table_2d(std::int32_t num_entries, std::int32_t num_temp_rows, std::int32_t num_dens_cols,
                               std::span<const double> temp_grid, std::span<const double> dens_grid, double temp,
                               double dens, std::span<const float> table, std::int32_t num_temp_pts,
                               std::int32_t num_dens_pts, std::int32_t count, std::int32_t start,
                               std::span<float> result)
{
    interpolate_entries<float>("interp_aed_popul_table_2d", num_entries, num_temp_rows, num_dens_cols, temp_grid,
                               dens_grid, temp, dens, table, num_temp_pts, num_dens_pts, count, start, result);
}

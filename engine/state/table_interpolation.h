#pragma once
// Clamped bilinear interpolation of a table on a temperature grid and a
// density grid, for a run of consecutive entries at once.
//
// The table holds num_entries values per grid point, column-major with
// extents (num_entries, num_temp_rows, num_dens_cols): entry (e, i, j)
// belongs to temp_grid(i) and dens_grid(j). Only the first num_temp_pts and
// num_dens_pts grid values are used.
//
// interp_ion_frac_table_2d(num_entries, num_temp_rows, num_dens_cols,
//   temp_grid, dens_grid, temp, dens, table, num_temp_pts, num_dens_pts,
//   count, start, result): result(1..num_entries) = 0, then for k = 1..count
//   result(k) = the table's entry start + k - 1 interpolated at (temp, dens).
//   A point outside a grid takes the grid's end value in that direction (no
//   extrapolation); on a grid node the tabulated value is returned.
// interp_aed_popul_table_2d(...): the same for a single-precision table and
//   result; the weights and sums are formed in double precision and each
//   result rounded to single precision.
//
// Refused with engine error 9999 "Exception thrown in -<routine>-:  Bad
// value for <name>", result untouched:
//   <num_temp_pts>, <num_dens_pts>  fewer than 2 points, more points than
//       the table's rows (columns) or the grid array holds, or a grid that
//       is not strictly ascending;
//   <start>, <count>  start < 1, count < 0 or start + count - 1 >
//       num_entries;
//   <num_entries>  num_entries < 0, or a table or result array too small for
//       the extents.

#include <cstdint>
#include <span>

void interp_ion_frac_table_2d(std::int32_t num_entries, std::int32_t num_temp_rows, std::int32_t num_dens_cols,
                              std::span<const double> temp_grid, std::span<const double> dens_grid, double temp,
                              double dens, std::span<const double> table, std::int32_t num_temp_pts,
                              std::int32_t num_dens_pts, std::int32_t count, std::int32_t start,
                              std::span<double> result);

void interp_aed_popul_table_2d(std::int32_t num_entries, std::int32_t num_temp_rows, std::int32_t num_dens_cols,
                               std::span<const double> temp_grid, std::span<const double> dens_grid, double temp,
                               double dens, std::span<const float> table, std::int32_t num_temp_pts,
                               std::int32_t num_dens_pts, std::int32_t count, std::int32_t start,
                               std::span<float> result);

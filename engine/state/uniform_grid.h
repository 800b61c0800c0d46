#pragma once
// fill_uniform_grid(n, xmax, m, xu, grid): a grid of n points (grid points
// to grid[0] .. grid[n - 1], the algorithm's entries 1 .. n) that is
// uniform from 0 to xu over its first m points and then stretches to xmax
// with spacing growing quadratically in the exponent:
//   grid(1) = 0, grid(j) = grid(j - 1) + xu / (m - 1) for j = 2 .. min(n, m),
//   grid(j) = xu (xmax / xu)^(((j - m) / (n - m))^2) for j = m + 1 .. n,
// so that grid(m) = xu when m <= n and grid(n) = xmax.

#include <algorithm>
#include <cmath>
#include <cstdint>

inline void fill_uniform_grid(const std::int32_t& n, const double& xmax, const std::int32_t& m, const double& xu,
                              double* grid)
{
    if (n < 1) return;
    grid[0] = 0.0;
    for (std::int32_t j = 2; j <= std::min(n, m); ++j) grid[j - 1] = grid[j - 2] + xu / (m - 1);
    for (std::int32_t j = m + 1; j <= n; ++j) {
        const double fraction = static_cast<double>(j - m) / (n - m);
        grid[j - 1] = xu * std::pow(xmax / xu, fraction * fraction);
    }
}

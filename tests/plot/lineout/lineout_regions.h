#pragma once

// Small regions for the line-out tests, written in code. Cell values are
// 10 * outer index + inner index (+ offset), so every value names its cell.

#include "plot/double_array.h"
#include "plot/region_data.h"

#include <memory>
#include <utility>
#include <vector>

namespace didevod::test {

// Kind 1: x edges, y edges; the cell in row r, column c holds
// 10 r + c + offset.
inline std::unique_ptr<RegionData> MakeGrid(const std::vector<double>& x, const std::vector<double>& y,
                                            double offset = 0.0)
{
    std::vector<double> cells;
    for (std::size_t r = 0; r + 1 < y.size(); ++r) {
        for (std::size_t c = 0; c + 1 < x.size(); ++c) {
            cells.push_back(10.0 * double(r) + double(c) + offset);
        }
    }
    const std::vector<double> nodes(x.size() * y.size(), 1.0);
    return std::make_unique<RegionData>(RegionData::Arrays{DoubleArray(x)}, RegionData::Arrays{DoubleArray(y)},
                                        RegionData::Arrays{DoubleArray(cells)},
                                        RegionData::Arrays{DoubleArray(nodes)}, 0);
}

// R1: x edges {0, 1, 2, 3}, y edges {0, 10, 20}.
inline std::unique_ptr<RegionData> MakeR1(double offset = 0.0)
{
    return MakeGrid({0, 1, 2, 3}, {0, 10, 20}, offset);
}

// Kinds 2 and 3: one position array per strip; the cell k of strip s holds
// 10 s + k.
inline std::unique_ptr<RegionData> MakeStrips(const std::vector<double>& edges,
                                              const std::vector<std::vector<double>>& strips, bool columns)
{
    RegionData::Arrays positions;
    RegionData::Arrays cells;
    RegionData::Arrays nodes;
    for (std::size_t s = 0; s < strips.size(); ++s) {
        positions.push_back(DoubleArray(strips[s]));
        std::vector<double> values;
        for (std::size_t k = 0; k + 1 < strips[s].size(); ++k) {
            values.push_back(10.0 * double(s) + double(k));
        }
        cells.push_back(DoubleArray(values));
        nodes.push_back(DoubleArray(std::vector<double>(2 * strips[s].size(), 1.0)));
    }
    const RegionData::Arrays bounds{DoubleArray(edges)};
    return columns ? std::make_unique<RegionData>(bounds, positions, cells, nodes, 0)
                   : std::make_unique<RegionData>(positions, bounds, cells, nodes, 0);
}

// R2 (kind 2): seven unit-wide columns from x = 0 to 7; columns 0-2 and 5-6
// span y {0, 1, 2}, columns 3 and 4 a single cell {5, 6}. R3 (kind 3) is its
// mirror image.
inline std::vector<std::vector<double>> R2Strips()
{
    const std::vector<double> low{0, 1, 2};
    const std::vector<double> high{5, 6};
    return {low, low, low, high, high, low, low};
}

inline std::unique_ptr<RegionData> MakeR2()
{
    return MakeStrips({0, 1, 2, 3, 4, 5, 6, 7}, R2Strips(), true);
}

inline std::unique_ptr<RegionData> MakeR3()
{
    return MakeStrips({0, 1, 2, 3, 4, 5, 6, 7}, R2Strips(), false);
}

// A mesh of axis-aligned quads, each with four nodes of its own; cell i
// holds the value 100 + i.
inline std::unique_ptr<RegionData> MakeQuadMesh(const std::vector<std::pair<double, double>>& lowerLeftCorners)
{
    std::vector<double> coordinates;
    std::vector<int> corners;
    std::vector<int> connectivity;
    std::vector<double> values;
    for (const auto& [x, y] : lowerLeftCorners) {
        const int first = int(coordinates.size() / 3);
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
            coordinates.insert(coordinates.end(), {x + dx, y + dy, 0.0});
        }
        corners.push_back(4);
        for (int k = 0; k < 4; ++k) {
            connectivity.push_back(first + k);
        }
        values.push_back(100.0 + double(values.size()));
    }
    return std::make_unique<RegionData>(DoubleArray(coordinates), corners, DoubleArray(values), connectivity, false,
                                        0);
}

// M1: strips of unit quads on y in [0, 1] at x in [0, 3] and [5, 7], and a
// lone quad at x in [9, 10], listed in scrambled order. Cells: 0 (x 5), 1
// (x 1), 2 (x 9), 3 (x 0), 4 (x 6), 5 (x 2).
inline std::unique_ptr<RegionData> MakeM1()
{
    return MakeQuadMesh({{5, 0}, {1, 0}, {9, 0}, {0, 0}, {6, 0}, {2, 0}});
}

}  // namespace didevod::test

// Regions from one-dimensional profiles: a polar mesh swept round the centre
// in sectors, or, with two sectors, a grid mirrored about the centre line.

#include "plot/region_data.h"

#include <cmath>

namespace {

// The sector angle uses this value of 2 pi, not the full-precision one, so
// that stored pictures keep their node positions.
constexpr double kFullTurn = 6.2831853072;

}  // namespace

// Two sectors lead to a grid, any other number to a polar mesh. The tag is stored before the mesh
// is built because that step reads it to tell cell from node values when a single value is given.
// The grid steps run only after the arrays are in place; startAngle has no effect on that route.
RegionData::RegionData(const DoubleArray& positions, const DoubleArray& values, int sectors, double startAngle,
                       int tag)
{
    Reset();
    tag_ = tag;
    sectorSpec_ = sectors;
    if (sectors == 2) {
        if (BuildMirroredGrid(positions, values)) {
            BuildStripTables(true);
            DeriveValues();
            ComputeRanges();
        }
        return;
    }
    BuildProfileMesh(positions, values, sectors, startAngle);
}

bool RegionData::BuildMirroredGrid(const DoubleArray& positions, const DoubleArray& values)
{
    const int n = positions.size();
    const int v = values.size();
    if (n < 1) {
        return false;
    }
    const double outer = positions[n - 1];
    DoubleArray y;
    DoubleArray expanded;
    // Two x nodes times 2n - 1 y nodes. With n = 3 that is 10 values, already in grid order, and y
    // becomes -p2, -p1, p0, p1, p2.
    if (v == 4 * n - 2) {
        valueLocation_ = NodeValues;
        y = DoubleArray(2 * n - 1);
        for (int k = 0; k < n; ++k) {
            y[n - 1 + k] = positions[k];
            // For k = 0 both assignments hit the middle element, so the sign must not be flipped
            // there.
            y[n - 1 - k] = k == 0 ? positions[0] : -positions[k];
        }
        expanded = values;
    } else if (v == 2 * n - 1) {
        // One column of 2n - 1 cells, the middle one reaching from -p0 to p0. With n = 3 the five
        // values v0 to v4 end up as v4, v3, v0, v1, v2 from the lowest y to the highest.
        valueLocation_ = CellValues;
        y = DoubleArray(2 * n);
        for (int k = 0; k < n; ++k) {
            y[n + k] = positions[k];
            y[n - 1 - k] = -positions[k];
        }
        expanded = DoubleArray(2 * n - 1);
        expanded[n - 1] = values[0];
        for (int k = 1; k < n; ++k) {
            expanded[n - 1 + k] = values[k];
            expanded[n - 1 - k] = values[n - 1 + k];
        }
    } else {
        return false;
    }
    modelKind_ = Grid;
    // A single cell column as wide as the profile is high, so the grid covers a square.
    xArrays_ = {DoubleArray{-outer, outer}};
    yArrays_ = {y};
    valueArrays_ = {expanded};
    return true;
}

void RegionData::BuildProfileMesh(const DoubleArray& positions, const DoubleArray& values, int sectors,
                                  double startAngle)
{
    const int n = positions.size();
    const int v = values.size();
    // One sector means the same profile all the way round, drawn with 30 sectors. Two never gets
    // here, so s is at least 3 and the cosine of half a sector, used as a divisor below, stays
    // clear of zero.
    const int s = sectors > 1 ? sectors : 30;
    bool cellValues = false;
    bool layoutB = false;
    if (n == 2 && v == 1) {
        // One value can't show by its count what it belongs to, so the tag decides.
        cellValues = tag_ != 0 && tag_ != 1;
    } else if (n >= 2 && sectors >= 1 && v == (n - 1) * sectors + 1) {
        // One value for the centre and n - 1 for each sector. A first position above 0 makes the
        // positions cell boundaries; otherwise they are the nodes themselves, the first being the
        // centre.
        layoutB = positions[0] > 0.0;
        cellValues = layoutB;
    } else {
        return;
    }
    modelKind_ = Polar;
    sectorCount_ = s;
    valueLocation_ = cellValues ? CellValues : NodeValues;
    const double h = kFullTurn / s;
    std::vector<double> nodes{0.0, 0.0, 0.0};
    std::vector<unsigned> corners;
    std::vector<unsigned> cornerCounts;
    if (layoutB) {
        // Ring radii put the polygon's edges tangent to the circle of each
        // position at the middle of every sector.
        auto node = [n](int sector, int r) { return static_cast<unsigned>(1 + sector * n + r); };
        for (int sector = 0; sector < s; ++sector) {
            // Half a sector back, so that the cell between this spoke and the previous one is
            // centred on startAngle - sector * h. With four sectors and a start of 0, the first
            // cell spans -45 to 45 degrees.
            const double theta = startAngle - sector * h - 0.5 * h;
            for (int r = 0; r < n; ++r) {
                const double radius = positions[r] / std::cos(0.5 * h);
                nodes.insert(nodes.end(), {radius * std::cos(theta), radius * std::sin(theta), 0.0});
            }
        }
        for (int sector = 0; sector < s; ++sector) {
            // The first sector joins the last one, which closes the ring without doubled nodes.
            const int previous = sector == 0 ? s - 1 : sector - 1;
            corners.insert(corners.end(), {0u, node(sector, 0), node(previous, 0)});
            cornerCounts.push_back(3);
            for (int r = 1; r < n; ++r) {
                corners.insert(corners.end(),
                               {node(sector, r - 1), node(sector, r), node(previous, r), node(previous, r - 1)});
                cornerCounts.push_back(4);
            }
        }
    } else {
        // Ring 0 is the shared centre, node 0, so r starts at 1 and each spoke has n - 1 nodes.
        // With n = 3, sector 2 holds nodes 5 and 6.
        auto node = [n](int sector, int r) { return static_cast<unsigned>(1 + sector * (n - 1) + (r - 1)); };
        for (int sector = 0; sector < s; ++sector) {
            const double theta = startAngle - sector * h;
            for (int r = 1; r < n; ++r) {
                nodes.insert(nodes.end(), {positions[r] * std::cos(theta), positions[r] * std::sin(theta), 0.0});
            }
        }
        for (int sector = 0; sector < s; ++sector) {
            const int next = sector + 1 == s ? 0 : sector + 1;
            corners.insert(corners.end(), {0u, node(next, 1), node(sector, 1)});
            cornerCounts.push_back(3);
            for (int r = 1; r + 1 < n; ++r) {
                corners.insert(corners.end(), {node(next, r), node(next, r + 1), node(sector, r + 1), node(sector, r)});
                cornerCounts.push_back(4);
            }
        }
    }
    // The counts are taken before the vectors are moved away, and the expansion of the values
    // below relies on them. The index and sharedNodes_ must be set before DeriveValues, which
    // averages over the cells of each shared node.
    nodeCount_ = static_cast<int>(nodes.size() / 3);
    cellCount_ = static_cast<int>(cornerCounts.size());
    connectivityLength_ = static_cast<int>(corners.size());
    maxNodeIndex_ = nodeCount_ - 1;
    nodeTables_.clear();
    nodeTables_.push_back(std::move(nodes));
    connectivity_.clear();
    connectivity_.push_back(std::move(corners));
    cornerCounts_ = std::move(cornerCounts);
    xArrays_ = {positions.Copy()};
    valueArrays_ = {DoubleArray(ExpandProfileValues(values, n, sectors, cellValues))};
    sharedNodes_ = true;
    BuildCellIndex();
    DeriveValues();
    ComputeRanges();
}

// Spreads the given values over all cells or nodes of the finished mesh. It needs at least one
// value and the counts checked by BuildProfileMesh.
std::vector<double> RegionData::ExpandProfileValues(const DoubleArray& values, int positionCount, int sectors,
                                                    bool cellValues) const
{
    const int v = values.size();
    const int count = cellValues ? cellCount_ : nodeCount_;
    std::vector<double> expanded(static_cast<std::size_t>(count), values[0]);
    if (v == 1) {
        return expanded;
    }
    if (cellValues && sectors > 1) {
        int next = 1;
        for (int c = 1; c < count; ++c) {
            // Each sector has positionCount cells, and its innermost triangle takes the one centre
            // value. With 3 positions and 4 sectors, cells 0, 3, 6 and 9 get values[0] and the
            // other eight take values 1 to 8 in turn.
            expanded[static_cast<std::size_t>(c)] = c % positionCount == 0 ? values[0] : values[next++];
        }
    } else if (cellValues) {
        for (int c = 0; c < count; ++c) {
            expanded[static_cast<std::size_t>(c)] = values[c % v];
        }
    } else if (sectors > 1) {
        for (int i = 0; i < count; ++i) {
            expanded[static_cast<std::size_t>(i)] = values[i];
        }
    } else {
        for (int i = 1; i < count; ++i) {
            // Repeats the profile on each spoke and leaves the centre its values[0]: with 3
            // positions, nodes 1, 2, 3, 4 take values 1, 2, 1, 2.
            expanded[static_cast<std::size_t>(i)] = values[1 + (i - 1) % (positionCount - 1)];
        }
    }
    return expanded;
}

// Deriving a region's missing values: node values from cell values or cell
// values from node values, so that drawing, colouring and streaming always
// find both complete.

#include "plot/region_data.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kCoincidenceTolerance = 0.00001;

// Relative closeness as node coincidence defines it: measured against the
// node's own coordinate, with 0/0 counting as close.
bool CoincidesWith(double own, double other)
{
    return !(std::fabs((own - other) / own) > kCoincidenceTolerance);
}

// Orphan nodes (no cell to average) take the value of the lowest-numbered
// node that has one; with none at all they stay 0.
void FillOrphans(std::vector<double>& nodes, const std::vector<bool>& orphan)
{
    const auto firstValued = std::find(orphan.begin(), orphan.end(), false);
    if (firstValued == orphan.end()) {
        return;
    }
    const double value = nodes[static_cast<std::size_t>(firstValued - orphan.begin())];
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (orphan[i]) {
            nodes[i] = value;
        }
    }
}

}  // namespace

void RegionData::DeriveValues()
{
    if (valueLocation_ != CellValues && valueLocation_ != NodeValues) {
        return;
    }
    if (modelKind_ == Grid) {
        DeriveGridValues();
    } else if (IsMeshLike()) {
        DeriveMeshValues();
    }
}

void RegionData::DeriveGridValues()
{
    const int nx = xArrays_[0].size();
    const int ny = yArrays_[0].size();
    const int cx = nx - 1;
    const DoubleArray& given = valueArrays_[0];
    if (valueLocation_ == NodeValues) {
        DoubleArray cells(cx * (ny - 1));
        for (int j = 0; j + 1 < ny; ++j) {
            for (int i = 0; i < cx; ++i) {
                cells[j * cx + i] = (given[j * nx + i] + given[j * nx + i + 1] + given[(j + 1) * nx + i] +
                                     given[(j + 1) * nx + i + 1]) *
                                    0.25;
            }
        }
        nodeValues_ = {given};
        cellValues_ = {cells};
        return;
    }
    DoubleArray nodes(nx * ny);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            double sum = 0.0;
            int count = 0;
            for (int cj = j - 1; cj <= j; ++cj) {
                for (int ci = i - 1; ci <= i; ++ci) {
                    if (ci >= 0 && ci < cx && cj >= 0 && cj < ny - 1) {
                        sum += given[cj * cx + ci];
                        ++count;
                    }
                }
            }
            nodes[j * nx + i] = sum / count;
        }
    }
    cellValues_ = {given};
    nodeValues_ = {nodes};
}

void RegionData::DeriveMeshValues()
{
    const DoubleArray& given = valueArrays_[0];
    if (valueLocation_ == NodeValues) {
        DoubleArray cells(cellCount_);
        const std::vector<unsigned>& corners = connectivity_[0];
        for (int c = 0; c < cellCount_; ++c) {
            const std::size_t first = cellStarts_[static_cast<std::size_t>(c)];
            const unsigned count = cornerCounts_[static_cast<std::size_t>(c)];
            double sum = 0.0;
            for (std::size_t k = 0; k < count; ++k) {
                sum += given[static_cast<int>(corners[first + k])];
            }
            cells[c] = count > 0 ? sum / count : 0.0;
        }
        nodeValues_ = {given};
        cellValues_ = {cells};
        return;
    }
    const std::vector<double>& cells = given.Values();
    cellValues_ = {given};
    nodeValues_ = {DoubleArray(sharedNodes_ ? MeshNodeMeansFromSharedCells(cells)
                                            : MeshNodeMeansFromCoincidentNodes(cells))};
}

std::vector<double> RegionData::MeshNodeMeansFromSharedCells(const std::vector<double>& cells) const
{
    std::vector<double> nodes(static_cast<std::size_t>(nodeCount_), 0.0);
    std::vector<bool> orphan(static_cast<std::size_t>(nodeCount_), true);
    for (int node = 0; node < nodeCount_; ++node) {
        const std::span<const int> users = GetNodeCells(node);
        if (users.empty()) {
            continue;
        }
        double sum = 0.0;
        for (int cell : users) {
            sum += cells[static_cast<std::size_t>(cell)];
        }
        nodes[static_cast<std::size_t>(node)] = sum / static_cast<double>(users.size());
        orphan[static_cast<std::size_t>(node)] = false;
    }
    FillOrphans(nodes, orphan);
    return nodes;
}

// The cell that owns node i when every cell has nodes of its own: the last
// cell starting at or before i, among the cells a node number can belong to
// when cells have at least three corners. -1 when there is none.
int RegionData::CellOwningNode(int node) const
{
    const int limit = std::min(node / 3 + 1, cellCount_);
    const auto end = cellStarts_.begin() + limit;
    const auto after = std::upper_bound(cellStarts_.begin(), end, static_cast<unsigned>(node));
    return after == cellStarts_.begin() ? -1 : static_cast<int>(after - cellStarts_.begin()) - 1;
}

// Each node takes the mean of the values of the cells owning the nodes that
// coincide with it. Nodes are sorted by (x, y), so that the candidates of a
// node are found by binary search within the x and y tolerance windows
// instead of by comparing every pair.
std::vector<double> RegionData::MeshNodeMeansFromCoincidentNodes(const std::vector<double>& cells) const
{
    const std::vector<double>& table = nodeTables_[0];
    auto xOf = [&table](int i) { return table[3 * static_cast<std::size_t>(i)]; };
    auto yOf = [&table](int i) { return table[3 * static_cast<std::size_t>(i) + 1]; };
    std::vector<int> order(static_cast<std::size_t>(nodeCount_));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return xOf(a) != xOf(b) ? xOf(a) < xOf(b) : yOf(a) < yOf(b);
    });
    std::vector<int> owner(static_cast<std::size_t>(nodeCount_));
    for (int i = 0; i < nodeCount_; ++i) {
        owner[static_cast<std::size_t>(i)] = CellOwningNode(i);
    }

    std::vector<double> nodes(static_cast<std::size_t>(nodeCount_), 0.0);
    std::vector<bool> orphan(static_cast<std::size_t>(nodeCount_), true);
    for (int d = 0; d < nodeCount_; ++d) {
        const double x = xOf(d), y = yOf(d);
        // Windows a little wider than the tolerance; the exact test decides.
        const double wx = 2.0 * kCoincidenceTolerance * std::fabs(x);
        const double wy = 2.0 * kCoincidenceTolerance * std::fabs(y);
        double sum = 0.0;
        int count = 0;
        auto group = std::lower_bound(order.begin(), order.end(), x - wx,
                                      [&](int i, double value) { return xOf(i) < value; });
        while (group != order.end() && xOf(*group) <= x + wx) {
            const double groupX = xOf(*group);
            const auto groupEnd = std::upper_bound(group, order.end(), groupX,
                                                   [&](double value, int i) { return value < xOf(i); });
            auto candidate = std::lower_bound(group, groupEnd, y - wy,
                                              [&](int i, double value) { return yOf(i) < value; });
            for (; candidate != groupEnd && yOf(*candidate) <= y + wy; ++candidate) {
                const int i = *candidate;
                const int cell = owner[static_cast<std::size_t>(i)];
                if (cell >= 0 && CoincidesWith(x, xOf(i)) && CoincidesWith(y, yOf(i))) {
                    sum += cells[static_cast<std::size_t>(cell)];
                    ++count;
                }
            }
            group = groupEnd;
        }
        if (count > 0) {
            nodes[static_cast<std::size_t>(d)] = sum / count;
            orphan[static_cast<std::size_t>(d)] = false;
        }
    }
    FillOrphans(nodes, orphan);
    return nodes;
}

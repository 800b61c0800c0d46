// Deriving a region's missing values: node values from cell values or cell
// values from node values, so that drawing, colouring and streaming always
// find both complete.

#include "plot/region_data.h"

#include "plot/coincident_nodes.h"
#include "plot/missing_value.h"

#include <algorithm>

namespace {

// The cell owning each node when every cell has nodes of its own: the last
// cell c starting at or before the node, among the cells 0 ..
// min(node / 3 + 1, cells) - 1 that a node number can belong to when cells
// have at least three corners; -1 when there is none. Cell starts never
// decrease, so one sweep finds them all.
std::vector<int> OwningCells(const std::vector<unsigned>& cellStarts, int nodeCount)
{
    const int cellCount = static_cast<int>(cellStarts.size());
    std::vector<int> owners(static_cast<std::size_t>(nodeCount), -1);
    int lastStarted = -1;
    for (int node = 0; node < nodeCount; ++node) {
        while (lastStarted + 1 < cellCount &&
               cellStarts[static_cast<std::size_t>(lastStarted + 1)] <= static_cast<unsigned>(node)) {
            ++lastStarted;
        }
        owners[static_cast<std::size_t>(node)] = std::min(lastStarted, std::min(node / 3 + 1, cellCount) - 1);
    }
    return owners;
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
        // Missing cells take no part; a node of missing cells alone is missing.
        double sum = 0.0;
        int valued = 0;
        for (int cell : users) {
            const double value = cells[static_cast<std::size_t>(cell)];
            if (!IsMissingValue(value)) {
                sum += value;
                ++valued;
            }
        }
        nodes[static_cast<std::size_t>(node)] = valued > 0 ? sum / valued : kMissingValue;
        orphan[static_cast<std::size_t>(node)] = false;
    }
    FillOrphans(nodes, orphan);
    return nodes;
}

// Each node takes the mean of the values of the cells owning the nodes that
// coincide with it, summed in node order.
std::vector<double> RegionData::MeshNodeMeansFromCoincidentNodes(const std::vector<double>& cells) const
{
    const CoincidentNodes coincident(nodeTables_[0]);
    const std::vector<int> owners = OwningCells(cellStarts_, nodeCount_);
    std::vector<double> nodes(static_cast<std::size_t>(nodeCount_), 0.0);
    std::vector<bool> orphan(static_cast<std::size_t>(nodeCount_), true);
    std::vector<int> found;
    for (int d = 0; d < nodeCount_; ++d) {
        coincident.Find(d, found);
        double sum = 0.0;
        int count = 0;
        for (int i : found) {
            const int cell = owners[static_cast<std::size_t>(i)];
            if (cell >= 0) {
                sum += cells[static_cast<std::size_t>(cell)];
                ++count;
            }
        }
        if (count > 0) {
            nodes[static_cast<std::size_t>(d)] = sum / count;
            orphan[static_cast<std::size_t>(d)] = false;
        }
    }
    FillOrphans(nodes, orphan);
    return nodes;
}

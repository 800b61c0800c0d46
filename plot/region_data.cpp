/*
 * Turns coordinate and value arrays into the tables a contour plot is drawn and queried from: node
 * positions as x, y, z triples, cells as lists of node indices, and value ranges. The constructors
 * reset the state, check the array sizes, then build the tables and last the ranges. The strip
 * kinds (Grid, Columns, Strips) keep one node table per strip, a mesh a single one with an index
 * from nodes to cells. The coordinate and value setters accept only arrays shaped like the present
 * ones, and the bounds and centre queries serve both layouts.
 */
#include "plot/region_data.h"

#include "plot/missing_value.h"
#include "plot/plot_message.h"
#include "plot/point_in_polygon.h"
#include "plot/selected_item.h"
#include "plot/stream_helpers.h"

#include <QDataStream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

constexpr quint32 kRegionTag = 0xDA33DA33;
constexpr qint32 kRegionVersion = 100;

// Ids start at 1, and the atomic counter keeps two regions built at the same time on different
// threads from getting the same one.
int TakeNextRegionId()
{
    static std::atomic<int> lastId{0};
    return ++lastId;
}

// Each length precedes its values, so a reader knows how much follows: arrays of 3 and 2 values
// give 2, 3, three doubles, 2, two doubles.
void WriteArrays(QDataStream& stream, const RegionData::Arrays& arrays)
{
    stream << qint32(arrays.size());
    for (const DoubleArray& array : arrays) {
        stream << qint32(array.size());
        for (double value : array.Values()) {
            WriteDouble64(stream, value);
        }
    }
}

qint64 DoubleCount(const RegionData::Arrays& arrays)
{
    qint64 count = 0;
    for (const DoubleArray& array : arrays) {
        count += array.size();
    }
    return count;
}

// Lowers min, positive min and raises max over the values, skipping missing ones.
void WidenRange(const std::vector<double>& values, double& min, double& positiveMin, double& max)
{
    for (double value : values) {
        if (IsMissingValue(value)) {
            continue;
        }
        min = std::min(min, value);
        max = std::max(max, value);
        if (value > 0.0) {
            positiveMin = std::min(positiveMin, value);
        }
    }
}

}  // namespace

// The kind follows from the number of arrays alone: one x and one y array make a Grid, one x array
// with several y arrays Columns, several x arrays with one y array Strips. Values for cells and
// nodes are both given, so neither set is derived from the other.
RegionData::RegionData(const Arrays& xArrays, const Arrays& yArrays, const Arrays& cellValues,
                       const Arrays& nodeValues, int tag)
{
    Reset();
    tag_ = tag;
    const std::size_t a = xArrays.size();
    const std::size_t b = yArrays.size();
    if (a == 1 && b == 1) {
        modelKind_ = Grid;
    } else if (a == 1 && b > 1) {
        modelKind_ = Columns;
    } else if (a >= 2 && b == 1) {
        modelKind_ = Strips;
    } else {
        ShowPlotMessage(QStringLiteral("Not a recognized contour plot model."));
        return;
    }
    xArrays_ = xArrays;
    yArrays_ = yArrays;
    valueArrays_ = cellValues;
    nodeValueArrays_ = nodeValues;
    valueLocation_ = BothValues;
    cellValues_ = cellValues;
    nodeValues_ = nodeValues;
    // This check must come before the tables are built, as they index the arrays by the lengths it
    // compares.
    if (!HasConsistentStripShapes()) {
        modelKind_ = Unusable;
        return;
    }
    BuildStripTables(true);
    ComputeRanges();
}

// Values are told apart by their number. A mesh with 4 cells and 9 nodes takes 4 values as cell
// values and 9 as node values; where the two counts are equal, they are taken as cell values.
RegionData::RegionData(const DoubleArray& coordinates, const std::vector<int>& cornerCounts,
                       const DoubleArray& values, const std::vector<int>& connectivity, bool sharedNodes, int tag)
{
    Reset();
    cellCount_ = static_cast<int>(cornerCounts.size());
    // Coordinates come as x, y, z triples; one or two numbers left over at the end are dropped by
    // the division.
    nodeCount_ = coordinates.size() / 3;
    if (values.size() == cellCount_) {
        valueLocation_ = CellValues;
    } else if (values.size() == nodeCount_) {
        valueLocation_ = NodeValues;
    } else {
        modelKind_ = Mesh;
        return;
    }
    modelKind_ = Mesh;
    sharedNodes_ = sharedNodes;
    tag_ = tag;
    if (!TakeMeshCoordinates(coordinates, cornerCounts, connectivity)) {
        modelKind_ = Unusable;
        return;
    }
    BuildCellIndex();
    valueArrays_ = {values};
    DeriveValues();
    ComputeRanges();
}

RegionData::RegionData(const DoubleArray& coordinates, const std::vector<int>& cornerCounts,
                       const DoubleArray& cellValues, const DoubleArray& nodeValues,
                       const std::vector<int>& connectivity, int tag)
{
    Reset();
    cellCount_ = static_cast<int>(cornerCounts.size());
    nodeCount_ = coordinates.size() / 3;
    tag_ = tag;
    if (cellValues.size() != cellCount_) {
        ShowPlotMessage(QStringLiteral("Number of cell center values not consistent with number of cells."));
        return;
    }
    if (nodeValues.size() != nodeCount_) {
        ShowPlotMessage(QStringLiteral("Number of node values not consistent with number of nodes."));
        return;
    }
    modelKind_ = Mesh;
    valueLocation_ = BothValues;
    if (!TakeMeshCoordinates(coordinates, cornerCounts, connectivity)) {
        modelKind_ = Unusable;
        return;
    }
    BuildCellIndex();
    valueArrays_ = {cellValues};
    cellValues_ = {cellValues};
    nodeValueArrays_ = {nodeValues};
    nodeValues_ = {nodeValues};
    ComputeRanges();
}

// The constructors above call this first. A minimum starts at the largest double and a maximum at
// its negative, so the first real value replaces both; a range that met no values keeps its
// minimum above its maximum.
void RegionData::Reset()
{
    regionId_ = TakeNextRegionId();
    sectorCount_ = 30;
    tag_ = 0;
    maxNodeIndex_ = 0;
    constexpr double largest = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        minimum_[i] = largest;
        positiveMinimum_[i] = largest;
        maximum_[i] = -largest;
    }
    cellValueMin_ = largest;
    cellValueMax_ = -largest;
}

// ---- Strip geometry (kinds 1 to 3) ----

int RegionData::GetStripNodeCount(int strip) const
{
    switch (modelKind_) {
    case Grid:
        return xArrays_[0].size() * yArrays_[0].size();
    case Columns:
        // Each position is a node on both the left and the right boundary of the column: 5
        // positions give 10 nodes and 4 cells.
        return 2 * yArrays_[static_cast<std::size_t>(strip)].size();
    case Strips:
        return 2 * xArrays_[static_cast<std::size_t>(strip)].size();
    case Mesh:
    case Polar:
        return nodeCount_;
    default:
        return 0;
    }
}

// Cells lie between neighbouring positions, so each direction has one fewer cells than positions:
// 4 x and 3 y values make 3 times 2, or 6 cells.
int RegionData::GetStripCellCount(int strip) const
{
    switch (modelKind_) {
    case Grid:
        return (xArrays_[0].size() - 1) * (yArrays_[0].size() - 1);
    case Columns:
        return yArrays_[static_cast<std::size_t>(strip)].size() - 1;
    case Strips:
        return xArrays_[static_cast<std::size_t>(strip)].size() - 1;
    case Mesh:
    case Polar:
        return cellCount_;
    default:
        return 0;
    }
}

int RegionData::GetCellsPerRow(int strip) const
{
    if (modelKind_ == Grid) {
        return xArrays_[0].size() - 1;
    }
    return modelKind_ == Strips ? xArrays_[static_cast<std::size_t>(strip)].size() - 1 : 0;
}

int RegionData::GetCellsPerColumn(int strip) const
{
    return modelKind_ == Columns ? yArrays_[static_cast<std::size_t>(strip)].size() - 1 : 0;
}

int RegionData::GetRowCount() const
{
    return (modelKind_ == Grid || modelKind_ == Strips) ? yArrays_[0].size() - 1 : 0;
}

int RegionData::GetColumnCount() const
{
    return (modelKind_ == Grid || modelKind_ == Columns) ? xArrays_[0].size() - 1 : 0;
}

// Zero also tells the setters that the region has no strips, since a mesh, polar or unusable
// region ends in the default case.
int RegionData::StripCount() const
{
    switch (modelKind_) {
    case Grid:
        return 1;
    case Columns:
        return static_cast<int>(yArrays_.size());
    case Strips:
        return static_cast<int>(xArrays_.size());
    default:
        return 0;
    }
}

// Arrays from stored settings are untrusted: every strip needs at least two
// positions, the boundaries must match the strips, and each value array the
// strip's cell or node count.
bool RegionData::HasConsistentStripShapes() const
{
    const int strips = StripCount();
    // Neighbouring columns share a boundary, so 3 columns need 4 x values.
    if (modelKind_ == Columns && xArrays_[0].size() != strips + 1) {
        return false;
    }
    if (modelKind_ == Strips && yArrays_[0].size() != strips + 1) {
        return false;
    }
    for (const Arrays* arrays : {&xArrays_, &yArrays_}) {
        for (const DoubleArray& array : *arrays) {
            if (array.size() < 2) {
                return false;
            }
        }
    }
    // The loop below indexes both lists by strip, so their lengths are settled first.
    if (static_cast<int>(cellValues_.size()) != strips || static_cast<int>(nodeValues_.size()) != strips) {
        return false;
    }
    for (int s = 0; s < strips; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        if (cellValues_[i].size() != GetStripCellCount(s) || nodeValues_[i].size() != GetStripNodeCount(s)) {
            return false;
        }
    }
    return true;
}

// New positions move the nodes but do not change which nodes form a cell, so withConnectivity is
// false when only coordinates are replaced, and the cell lists stay as they are.
void RegionData::BuildStripTables(bool withConnectivity)
{
    const int strips = StripCount();
    nodeTables_.assign(static_cast<std::size_t>(strips), {});
    if (withConnectivity) {
        connectivity_.assign(static_cast<std::size_t>(strips), {});
    }
    for (int s = 0; s < strips; ++s) {
        BuildStripTable(s, withConnectivity);
    }
}

void RegionData::BuildStripTable(int strip, bool withConnectivity)
{
    const std::size_t s = static_cast<std::size_t>(strip);
    std::vector<double>& nodes = nodeTables_[s];
    // The reference is taken even when the cells are not rebuilt, so connectivity_ must already
    // hold an entry for this strip.
    std::vector<unsigned>& cells = connectivity_[s];
    nodes.reserve(3 * static_cast<std::size_t>(GetStripNodeCount(strip)));
    if (withConnectivity) {
        cells.reserve(4 * static_cast<std::size_t>(GetStripCellCount(strip)));
    }
    auto addNode = [&nodes](double x, double y) { nodes.insert(nodes.end(), {x, y, 0.0}); };
    auto addCell = [&cells, withConnectivity](unsigned a, unsigned b, unsigned c, unsigned d) {
        if (withConnectivity) {
            cells.insert(cells.end(), {a, b, c, d});
        }
    };
    if (modelKind_ == Grid) {
        const DoubleArray& x = xArrays_[0];
        const DoubleArray& y = yArrays_[0];
        const unsigned nx = static_cast<unsigned>(x.size());
        for (int j = 0; j < y.size(); ++j) {
            for (int i = 0; i < x.size(); ++i) {
                addNode(x[i], y[j]);
            }
        }
        for (unsigned j = 0; j + 1 < static_cast<unsigned>(y.size()); ++j) {
            for (unsigned i = 0; i + 1 < nx; ++i) {
                // Nodes are numbered with x running fastest, and the corners go around the cell.
                // With 4 x values, the cell at i = 1, j = 0 gets the nodes 1, 2, 6 and 5.
                addCell(j * nx + i, j * nx + i + 1, (j + 1) * nx + i + 1, (j + 1) * nx + i);
            }
        }
    } else if (modelKind_ == Columns) {
        const DoubleArray& y = yArrays_[s];
        const unsigned m = static_cast<unsigned>(y.size());
        // The nodes of the first boundary come before those of the second, so the node across from
        // k is m + k.
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < y.size(); ++k) {
                addNode(xArrays_[0][strip + side], y[k]);
            }
        }
        for (unsigned k = 0; k + 1 < m; ++k) {
            // With 3 positions the first cell has the nodes 0, 3, 4 and 1.
            addCell(k, m + k, m + k + 1, k + 1);
        }
    } else if (modelKind_ == Strips) {
        const DoubleArray& x = xArrays_[s];
        const unsigned m = static_cast<unsigned>(x.size());
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < x.size(); ++k) {
                addNode(x[k], yArrays_[0][strip + side]);
            }
        }
        for (unsigned k = 0; k + 1 < m; ++k) {
            addCell(k, k + 1, m + k + 1, m + k);
        }
    }
}

// ---- Mesh tables (kinds 4 and 5) ----

bool RegionData::TakeMeshCoordinates(const DoubleArray& coordinates, const std::vector<int>& cornerCounts,
                                     const std::vector<int>& connectivity)
{
    // Summed in a wider type, so that large counts cannot overflow an int before the comparison
    // below.
    long long cornerSum = 0;
    for (int count : cornerCounts) {
        if (count < 0) {
            return false;
        }
        cornerSum += count;
    }
    // With an empty connectivity the cells take the nodes in order: corner counts 3 and 4 use the
    // nodes 0 to 2 and 3 to 6, and need exactly 7 nodes.
    const bool inOrder = connectivity.empty();
    if (cornerSum != static_cast<long long>(inOrder ? nodeCount_ : connectivity.size())) {
        return false;
    }
    std::vector<unsigned> corners;
    corners.reserve(static_cast<std::size_t>(cornerSum));
    maxNodeIndex_ = inOrder ? nodeCount_ - 1 : 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(cornerSum); ++k) {
        const int node = inOrder ? static_cast<int>(k) : connectivity[k];
        if (node < 0 || node >= nodeCount_) {
            return false;
        }
        maxNodeIndex_ = std::max(maxNodeIndex_, node);
        corners.push_back(static_cast<unsigned>(node));
    }
    const std::vector<double>& values = coordinates.Values();
    // Coordinates that are not numbers cannot be drawn.
    if (std::any_of(values.begin(), values.begin() + 3 * nodeCount_, [](double v) { return std::isnan(v); })) {
        return false;
    }
    // Built in place: a braced list would copy the table once more.
    nodeTables_.clear();
    nodeTables_.emplace_back(values.begin(), values.begin() + 3 * nodeCount_);
    DoubleArray xs(nodeCount_), ys(nodeCount_);
    for (int i = 0; i < nodeCount_; ++i) {
        xs[i] = coordinates[3 * i];
        ys[i] = coordinates[3 * i + 1];
    }
    xArrays_ = {xs};
    yArrays_ = {ys};
    cornerCounts_.assign(cornerCounts.begin(), cornerCounts.end());
    // Taken before corners is moved into connectivity_, which leaves it without its contents.
    connectivityLength_ = static_cast<int>(corners.size());
    connectivity_.clear();
    connectivity_.push_back(std::move(corners));
    return true;
}

// Builds two lookups: cellStarts_ tells where a cell's corners begin in the connectivity, and
// nodeCellStarts_ with nodeCells_ lists the cells around a node. Corner counts 3, 4 and 3 give the
// cell starts 0, 3 and 7.
void RegionData::BuildCellIndex()
{
    cellStarts_.assign(static_cast<std::size_t>(cellCount_), 0);
    unsigned start = 0;
    for (std::size_t c = 0; c < cornerCounts_.size(); ++c) {
        cellStarts_[c] = start;
        start += cornerCounts_[c];
    }
    // Counted first, then filled: one list for all nodes, however many
    // cells share a node.
    const std::vector<unsigned>& corners = connectivity_[0];
    // Two more than the highest node index, because each node needs its own start and the next
    // one, which is its end.
    nodeCellStarts_.assign(static_cast<std::size_t>(maxNodeIndex_) + 2, 0);
    for (unsigned node : corners) {
        // Counts are stored one place up, so that the running sum turns them into starts: nodes
        // used 2, 1 and 3 times give 0, 2, 3 and 6.
        ++nodeCellStarts_[node + 1];
    }
    for (std::size_t n = 1; n < nodeCellStarts_.size(); ++n) {
        nodeCellStarts_[n] += nodeCellStarts_[n - 1];
    }
    nodeCells_.assign(corners.size(), 0);
    std::vector<int> next(nodeCellStarts_.begin(), nodeCellStarts_.end() - 1);
    for (int c = 0; c < cellCount_; ++c) {
        const std::size_t first = cellStarts_[static_cast<std::size_t>(c)];
        for (std::size_t k = 0; k < cornerCounts_[static_cast<std::size_t>(c)]; ++k) {
            // Cells are entered in rising order, so each node's list is sorted; a cell that names
            // a node twice is listed twice.
            nodeCells_[static_cast<std::size_t>(next[corners[first + k]]++)] = c;
        }
    }
}

// The span points into nodeCells_, so it must not be used after the index is rebuilt or the region
// is gone. A node outside the table, or any node before the index exists, gives an empty span.
std::span<const int> RegionData::GetNodeCells(int node) const
{
    if (node < 0 || node + 1 >= static_cast<int>(nodeCellStarts_.size())) {
        return {};
    }
    const auto begin = nodeCells_.begin() + nodeCellStarts_[static_cast<std::size_t>(node)];
    const auto end = nodeCells_.begin() + nodeCellStarts_[static_cast<std::size_t>(node) + 1];
    return {begin, end};
}

// ---- Ranges ----

void RegionData::ComputeRanges()
{
    for (const DoubleArray& x : xArrays_) {
        WidenRange(x.Values(), minimum_[0], positiveMinimum_[0], maximum_[0]);
    }
    if (modelKind_ == Polar) {
        // The disc is symmetric: y spans what x spans.
        minimum_[0] = -maximum_[0];
        // A largest x of 4 gives -4 to 4 on both axes.
        minimum_[1] = minimum_[0];
        positiveMinimum_[1] = positiveMinimum_[0];
        maximum_[1] = maximum_[0];
    } else {
        for (const DoubleArray& y : yArrays_) {
            WidenRange(y.Values(), minimum_[1], positiveMinimum_[1], maximum_[1]);
        }
    }
    // The third range comes from the node values alone; cell values have a range of their own
    // below.
    for (const DoubleArray& values : nodeValues_) {
        WidenRange(values.Values(), minimum_[2], positiveMinimum_[2], maximum_[2]);
    }
    double unusedPositive = std::numeric_limits<double>::max();
    for (const DoubleArray& values : cellValues_) {
        WidenRange(values.Values(), cellValueMin_, unusedPositive, cellValueMax_);
    }
}

// ---- Setters (kinds 1 to 3) ----

int RegionData::CheckValueCount(const Arrays& values) const
{
    // Decides by totals whether values belong to cells or to nodes; comparing the length of each
    // array is left to the callers. Two columns of 3 and 4 positions have 2 + 3 = 5 cells and 6 +
    // 8 = 14 nodes.
    long long given = 0, cells = 0, nodes = 0;
    if (modelKind_ == Grid) {
        given = values.empty() ? 0 : values[0].size();
        cells = GetStripCellCount(0);
        nodes = GetStripNodeCount(0);
    } else {
        given = DoubleCount(values);
        for (const DoubleArray& positions : modelKind_ == Columns ? yArrays_ : xArrays_) {
            cells += positions.size() - 1;
            nodes += 2 * positions.size();
        }
    }
    if (given == cells) {
        return CellValues;
    }
    if (given == nodes) {
        return NodeValues;
    }
    ShowPlotMessage(QStringLiteral("The number of cell values is inconsistent with \n center values or node values"));
    return NoValues;
}

// target refers to xArrays_ or yArrays_ itself. The new arrays are put in place before the check
// because CheckValueCount reads those members, and a mismatch puts the previous ones back. A
// region without strips is left alone.
bool RegionData::ReplaceCoordinates(Arrays& target, const Arrays& arrays, const QString& inconsistentMessage)
{
    if (StripCount() == 0) {
        return false;
    }
    if (arrays.size() != target.size()) {
        ShowPlotMessage(QStringLiteral("New data not consistent with existing plot."));
        return false;
    }
    bool sameLengths = true;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        sameLengths = sameLengths && arrays[i].size() == target[i].size();
    }
    const Arrays previous = target;
    target = arrays;
    const int location = CheckValueCount(valueArrays_);
    if (location != valueLocation_ || !sameLengths) {
        target = previous;
        ShowPlotMessage(inconsistentMessage);
        return false;
    }
    BuildStripTables(false);
    ComputeRanges();
    return true;
}

// Setting colours replaces the whole table instead of changing it in place, so another holder of
// the old pointer keeps the old colours.
void RegionData::SetNodeColors(std::vector<std::vector<float>> colours)
{
    nodeColors_ = std::make_shared<const std::vector<std::vector<float>>>(std::move(colours));
}

void RegionData::SetCellColors(std::vector<std::vector<float>> colours)
{
    cellColors_ = std::make_shared<const std::vector<std::vector<float>>>(std::move(colours));
}

void RegionData::SetXValues(const Arrays& arrays)
{
    ReplaceCoordinates(xArrays_, arrays, QStringLiteral("Number of x values is inconsistent with present plot."));
}

void RegionData::SetYValues(const Arrays& arrays)
{
    ReplaceCoordinates(yArrays_, arrays, QStringLiteral("Number of y values is inconsistent with present plot."));
}

// New values need the same array lengths and the same location, at cells or at nodes, as the
// present ones. Both are checked before anything is replaced, so a refused call leaves the region
// as it was.
void RegionData::SetValues(const Arrays& arrays)
{
    if (StripCount() == 0) {
        return;
    }
    bool sameLengths = arrays.size() == valueArrays_.size();
    for (std::size_t i = 0; sameLengths && i < arrays.size(); ++i) {
        sameLengths = arrays[i].size() == valueArrays_[i].size();
    }
    const int location = CheckValueCount(arrays);
    if (location != valueLocation_ || !sameLengths) {
        ShowPlotMessage(QStringLiteral("Number of y values is inconsistent with present plot."));
        return;
    }
    valueArrays_ = arrays;
    DeriveValues();
    ComputeRanges();
}

// ---- Cell queries ----

bool RegionData::StripCellOf(const SelectedItem& item, int& strip, int& cell) const
{
    // In a Grid, b is used as the row and c as the column, with cells numbered row by row: row 2,
    // column 1 of a grid with 5 columns is cell 11. Otherwise b picks the strip and c the cell
    // within it.
    const int b = item.GetB();
    const int c = item.GetC();
    if (modelKind_ == Grid) {
        if (b < 0 || b >= GetRowCount() || c < 0 || c >= GetColumnCount()) {
            return false;
        }
        strip = 0;
        cell = b * GetColumnCount() + c;
        return true;
    }
    // A mesh has no strips, so it fails this test and the callers go on to their mesh branch.
    if (b < 0 || b >= StripCount() || c < 0 || c >= GetStripCellCount(b)) {
        return false;
    }
    strip = b;
    cell = c;
    return true;
}

// Checks nothing itself: b and c must have passed StripCellOf. Columns take x from the shared
// boundaries and y from the column's own positions, Strips the other way round.
void RegionData::StripCellBounds(int b, int c, double& x0, double& x1, double& y0, double& y1) const
{
    const std::size_t strip = static_cast<std::size_t>(b);
    if (modelKind_ == Grid) {
        x0 = xArrays_[0][c];
        x1 = xArrays_[0][c + 1];
        y0 = yArrays_[0][b];
        y1 = yArrays_[0][b + 1];
    } else if (modelKind_ == Columns) {
        x0 = xArrays_[0][b];
        x1 = xArrays_[0][b + 1];
        y0 = yArrays_[strip][c];
        y1 = yArrays_[strip][c + 1];
    } else {
        x0 = xArrays_[strip][c];
        x1 = xArrays_[strip][c + 1];
        y0 = yArrays_[0][b];
        y1 = yArrays_[0][b + 1];
    }
}

bool RegionData::GetCellBounds(const SelectedItem& item, double& x0, double& x1, double& y0, double& y1,
                               double& value) const
{
    int strip = 0, cell = 0;
    if (StripCellOf(item, strip, cell)) {
        StripCellBounds(item.GetB(), item.GetC(), x0, x1, y0, y1);
        value = cellValues_[static_cast<std::size_t>(strip)][cell];
        return true;
    }
    const int b = item.GetB();
    if (!IsMeshCell(b)) {
        return false;
    }
    constexpr double largest = std::numeric_limits<double>::max();
    // The bounds start inverted so that the first corner sets them: corners (0, 0), (4, 1) and (2,
    // 3) end as x 0 to 4 and y 0 to 3.
    x0 = y0 = largest;
    x1 = y1 = -largest;
    const std::size_t first = cellStarts_[static_cast<std::size_t>(b)];
    for (std::size_t k = 0; k < cornerCounts_[static_cast<std::size_t>(b)]; ++k) {
        const std::size_t node = connectivity_[0][first + k];
        x0 = std::min(x0, nodeTables_[0][3 * node]);
        x1 = std::max(x1, nodeTables_[0][3 * node]);
        y0 = std::min(y0, nodeTables_[0][3 * node + 1]);
        y1 = std::max(y1, nodeTables_[0][3 * node + 1]);
    }
    value = cellValues_[0][b];
    return true;
}

// Gives the middle of a strip cell's box, or the mean of a mesh cell's corners: (0, 0), (3, 0) and
// (0, 3) give (1, 1). On false the outputs are untouched.
bool RegionData::GetCell(const SelectedItem& item, double& x, double& y, double& value) const
{
    int strip = 0, cell = 0;
    if (StripCellOf(item, strip, cell)) {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        StripCellBounds(item.GetB(), item.GetC(), x0, x1, y0, y1);
        x = (x0 + x1) * 0.5;
        y = (y0 + y1) * 0.5;
        value = cellValues_[static_cast<std::size_t>(strip)][cell];
        return true;
    }
    const int b = item.GetB();
    if (!IsMeshCell(b)) {
        return false;
    }
    const unsigned corners = cornerCounts_[static_cast<std::size_t>(b)];
    const std::size_t first = cellStarts_[static_cast<std::size_t>(b)];
    double sumX = 0.0, sumY = 0.0;
    for (std::size_t k = 0; k < corners; ++k) {
        const std::size_t node = connectivity_[0][first + k];
        sumX += nodeTables_[0][3 * node];
        sumY += nodeTables_[0][3 * node + 1];
    }
    // A cell with zero corners passes TakeMeshCoordinates, so the division has to be guarded.
    x = corners > 0 ? sumX / corners : 0.0;
    y = corners > 0 ? sumY / corners : 0.0;
    value = cellValues_[0][b];
    return true;
}

// Writes the smaller of n and the cell's corner count, in connectivity order, so n must not exceed
// the room in xs and ys. Strip cells have no polygon here and give false.
bool RegionData::GetCellPolygon(int cell, int n, double* xs, double* ys) const
{
    if (!IsMeshCell(cell)) {
        return false;
    }
    const std::size_t first = cellStarts_[static_cast<std::size_t>(cell)];
    const int corners = std::min(n, static_cast<int>(cornerCounts_[static_cast<std::size_t>(cell)]));
    for (int k = 0; k < corners; ++k) {
        const std::size_t node = connectivity_[0][first + static_cast<std::size_t>(k)];
        xs[k] = nodeTables_[0][3 * node];
        ys[k] = nodeTables_[0][3 * node + 1];
    }
    return true;
}

// Only corners are tested, and the first one inside the polygon settles it. A polygon lying wholly
// within the cell therefore gives false.
bool RegionData::CellTouchesPolygon(const double* xs, const double* ys, int n, int cell) const
{
    if (!IsMeshCell(cell)) {
        return false;
    }
    const std::size_t first = cellStarts_[static_cast<std::size_t>(cell)];
    for (std::size_t k = 0; k < cornerCounts_[static_cast<std::size_t>(cell)]; ++k) {
        const std::size_t node = connectivity_[0][first + k];
        if (IsPointInPolygon(nodeTables_[0][3 * node], nodeTables_[0][3 * node + 1], xs, ys, n)) {
            return true;
        }
    }
    return false;
}

// ---- Size and stream form ----

qint64 RegionData::GetDataSize() const
{
    // Sizes are in bytes: 8 for a double, 24 for a node's x, y, z triple, 16 for the four corner
    // indices of a strip cell. Mesh cells vary in corner count, so their indices are counted
    // through connectivityLength_.
    qint64 size = 8 * (DoubleCount(xArrays_) + DoubleCount(yArrays_) + DoubleCount(valueArrays_));
    qint64 nodes = 0, cells = 0;
    if (IsMeshLike()) {
        nodes = nodeCount_;
        cells = cellCount_;
        size += nodeTables_.empty() ? 0 : 24 * nodes;
        size += 4 * qint64(connectivityLength_);
    } else {
        for (int s = 0; s < StripCount(); ++s) {
            nodes += GetStripNodeCount(s);
            cells += GetStripCellCount(s);
        }
        size += nodeTables_.empty() ? 0 : 24 * nodes;
        size += connectivity_.empty() ? 0 : 16 * cells;
    }
    size += nodeValues_.empty() ? 0 : 8 * nodes;
    size += cellValues_.empty() ? 0 : 8 * cells;
    size += nodeColors_->empty() ? 0 : 12 * nodes;
    size += cellColors_->empty() ? 0 : 12 * cells;
    size += 49;
    if (IsMeshLike()) {
        size += 16 + 4 * cells;
    }
    return size;
}

void RegionData::WriteHeader(QDataStream& stream) const
{
    stream << kRegionTag << kRegionVersion;
}

// The order of the fields and their integer widths make up the stored form, so a reader has to
// take them in this same sequence.
void RegionData::Write(QDataStream& stream, bool headerOnly) const
{
    WriteHeader(stream);
    if (headerOnly) {
        return;
    }
    // Only the low byte of the tag is stored: 300 is written as 44.
    stream << qint8(modelKind_) << name_ << qint8(valueLocation_) << qint8(tag_ & 0xFF);
    WriteArrays(stream, xArrays_);
    WriteArrays(stream, yArrays_);
    WriteArrays(stream, nodeValues_);
    WriteArrays(stream, cellValues_);
}

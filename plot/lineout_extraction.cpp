/*
 * Turns the cells a line crosses into curves of value against position along the line. For grids
 * and strips, cells are listed as index pairs, can be cut into runs where the first index jumps,
 * and become a curve through their centres. For meshes, MeshLineoutHits first copies each cell's
 * outline, centre, bounds and value out of the region; MeshLineoutCurves then works on those
 * copies alone, grouping touching cells into chains and making one curve of each. In both cases a
 * lone cell becomes a flat segment across its width or height instead of a single point.
 */
#include "plot/lineout_extraction.h"

#include "plot/point_in_polygon.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kContourCellKind = 4;

// Mesh cells have a single number and are passed as {cell, -1}; grid and strip cells use both.
SelectedItem CellItemOf(const std::pair<int, int>& cell)
{
    SelectedItem item;
    item.Set(kContourCellKind, 0, cell.first, cell.second);
    return item;
}

// Adds to all three lists at once, which keeps them equally long. Position 2 with value 7 becomes
// (2, 7) on a horizontal line and (7, 2) on a vertical one.
void AppendPoint(LineoutCurve& curve, double along, double value, bool horizontal, const std::pair<int, int>& cell)
{
    curve.x.push_back(horizontal ? along : value);
    curve.y.push_back(horizontal ? value : along);
    curve.cells.push_back(cell);
}

// A flat segment across the cell from its first to its second edge.
LineoutCurve SegmentAcross(const RegionData& region, const std::pair<int, int>& cell, bool horizontal)
{
    LineoutCurve curve;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, value = 0;
    // If the region gives no bounds for the cell, the curve stays empty.
    if (region.GetCellBounds(CellItemOf(cell), x0, x1, y0, y1, value)) {
        AppendPoint(curve, horizontal ? x0 : y0, value, horizontal, cell);
        AppendPoint(curve, horizontal ? x1 : y1, value, horizontal, cell);
    }
    return curve;
}

// The last test protects the lookup in GetCornerCounts that MeshLineoutHits makes; the sign is
// tested before the conversion to an unsigned index.
bool IsMeshCell(const RegionData& region, int cell)
{
    const int kind = region.GetModelKind();
    return (kind == RegionData::Mesh || kind == RegionData::Polar) && cell >= 0 && cell < region.GetNumCells() &&
           std::size_t(cell) < region.GetCornerCounts().size();
}

// Polygon tests between two looks at a line-out's stop.
constexpr int kTestsBetweenLooks = 256;
// How far beyond a cell's bounds the polygon test may still place a point
// on its edge, relative to the largest coordinate (point_in_polygon.h takes
// a relative 1e-5).
constexpr double kEdgeMargin = 1e-4;

// Whether a corner of the member lies in or on the candidate's polygon;
// none can where the member's bounds miss the candidate's, widened by what
// the polygon test counts as on an edge.
bool Touches(const MeshLineoutHit& candidate, const MeshLineoutHit& member)
{
    // For a candidate from 100 to 200 the margin is 0.02, so members reaching into 99.98 to 200.02
    // go on to the polygon test.
    const double xMargin = kEdgeMargin * std::max(std::abs(candidate.left), std::abs(candidate.right));
    const double yMargin = kEdgeMargin * std::max(std::abs(candidate.bottom), std::abs(candidate.top));
    if (member.right < candidate.left - xMargin || member.left > candidate.right + xMargin ||
        member.top < candidate.bottom - yMargin || member.bottom > candidate.top + yMargin) {
        return false;
    }
    // Works one way: the candidate's corners are not tried against the member, so swapping the
    // arguments can change the answer.
    for (std::size_t k = 0; k < member.xs.size(); ++k) {
        if (IsPointInPolygon(member.xs[k], member.ys[k], candidate.xs.data(), candidate.ys.data(),
                             int(candidate.xs.size()))) {
            return true;
        }
    }
    return false;
}

// The chains of touching cells: a chain starts with the first hit not yet
// taken; a hit joins when a node of a member lies in or on its polygon,
// after which the scan starts again from the first hit. Nothing once the
// stop is seen.
std::optional<std::vector<std::vector<int>>> TouchingChains(const std::vector<MeshLineoutHit>& hits,
                                                            const std::function<bool()>& stop)
{
    std::vector<std::vector<int>> chains;
    std::vector<bool> taken(hits.size(), false);
    std::size_t takenCount = 0;
    long tests = 0;
    // Each round takes at least one hit, because an empty chain accepts the first free one, so the
    // loop ends.
    while (takenCount < hits.size()) {
        std::vector<int> chain;
        bool grown = true;
        while (grown) {
            grown = false;
            for (std::size_t i = 0; i < hits.size() && !grown; ++i) {
                if (taken[i]) {
                    continue;
                }
                // The scan simply goes on after the chain's first hit, as all hits before it are
                // already taken.
                if (chain.empty()) {
                    chain.push_back(int(i));
                    taken[i] = true;
                    ++takenCount;
                    continue;
                }
                // The order of the members affects how soon a touch is found, not whether the hit
                // joins.
                for (auto member = chain.rbegin(); member != chain.rend(); ++member) {
                    // Without a stop function nothing is counted. Otherwise every 256th test asks,
                    // and a stop discards the chains already finished.
                    if (stop && ++tests % kTestsBetweenLooks == 0 && stop()) {
                        return std::nullopt;
                    }
                    if (Touches(hits[i], hits[std::size_t(*member)])) {
                        chain.push_back(int(i));
                        taken[i] = true;
                        ++takenCount;
                        // Ends the scan and starts it again from hit 0, since a hit passed over
                        // earlier may touch the new member. If hit 2 touches both 0 and 1, which
                        // do not touch each other, the chain grows as 0, 2, 1.
                        grown = true;
                        break;
                    }
                }
            }
        }
        // Reached after a full scan in which no further hit joined.
        chains.push_back(std::move(chain));
    }
    return chains;
}

// A chain's curve: a single cell's segment between its edges, else a point
// at each cell's centre, sorted along the line.
LineoutCurve ChainCurve(const std::vector<MeshLineoutHit>& hits, const std::vector<int>& chain, bool horizontal)
{
    LineoutCurve curve;
    if (chain.size() == 1) {
        const MeshLineoutHit& hit = hits[std::size_t(chain.front())];
        AppendPoint(curve, horizontal ? hit.left : hit.bottom, hit.value, horizontal, {hit.cell, -1});
        AppendPoint(curve, horizontal ? hit.right : hit.top, hit.value, horizontal, {hit.cell, -1});
        return curve;
    }
    for (int member : chain) {
        const MeshLineoutHit& hit = hits[std::size_t(member)];
        AppendPoint(curve, horizontal ? hit.centreX : hit.centreY, hit.value, horizontal, {hit.cell, -1});
    }
    // The members are in the order they joined, not along the line, so the points are sorted by
    // position, which is x for a horizontal line and y otherwise.
    SortLineoutPoints(horizontal ? curve.x : curve.y, horizontal ? curve.y : curve.x, curve.cells);
    return curve;
}

}  // namespace

// Keeps the order of the given cells and skips those for which the region returns no centre. No
// usable cell gives an empty curve.
LineoutCurve CurveThroughCells(const RegionData& region, const LineoutCells& cells, bool horizontal)
{
    struct Centre {
        std::pair<int, int> cell;
        double x, y, value;
    };
    std::vector<Centre> centres;
    centres.reserve(cells.size());
    for (const auto& cell : cells) {
        Centre centre{cell, 0.0, 0.0, 0.0};
        if (region.GetCell(CellItemOf(cell), centre.x, centre.y, centre.value)) {
            centres.push_back(centre);
        }
    }
    // Counts what is left after skipping: five cells of which one is usable still give a segment.
    if (centres.size() == 1) {
        return SegmentAcross(region, centres.front().cell, horizontal);
    }
    LineoutCurve curve;
    curve.x.reserve(centres.size());
    curve.y.reserve(centres.size());
    curve.cells.reserve(centres.size());
    for (const Centre& centre : centres) {
        AppendPoint(curve, horizontal ? centre.x : centre.y, centre.value, horizontal, centre.cell);
    }
    return curve;
}

// A region that is not a grid, or a row out of range, gives an empty list.
LineoutCells GridRowCells(const RegionData& region, int row)
{
    LineoutCells cells;
    if (region.GetModelKind() != RegionData::Grid || row < 0 || row >= region.GetRowCount()) {
        return cells;
    }
    for (int column = 0; column < region.GetColumnCount(); ++column) {
        cells.emplace_back(row, column);
    }
    return cells;
}

// The pairs are (row, column) here too; only the row varies.
LineoutCells GridColumnCells(const RegionData& region, int column)
{
    LineoutCells cells;
    if (region.GetModelKind() != RegionData::Grid || column < 0 || column >= region.GetColumnCount()) {
        return cells;
    }
    for (int row = 0; row < region.GetRowCount(); ++row) {
        cells.emplace_back(row, column);
    }
    return cells;
}

LineoutCells StripCells(const RegionData& region, int strip)
{
    LineoutCells cells;
    const int kind = region.GetModelKind();
    if ((kind != RegionData::Columns && kind != RegionData::Strips) || strip < 0 ||
        strip >= region.GetStripCount()) {
        return cells;
    }
    // Each strip is asked for its own number of cells, and the pairs are (strip, position in the
    // strip).
    for (int k = 0; k < region.GetStripCellCount(strip); ++k) {
        cells.emplace_back(strip, k);
    }
    return cells;
}

std::vector<LineoutCells> SplitIntoRuns(const LineoutCells& hits)
{
    std::vector<LineoutCells> runs;
    for (const auto& hit : hits) {
        // First indices 3, 4, 4, 7 give the runs 3, 4, 4 and 7: steps of 0 or 1 continue a run and
        // larger ones start another. The hits must come in ascending order, as a step backwards
        // would not split them.
        if (runs.empty() || hit.first - runs.back().back().first > 1) {
            runs.emplace_back();
        }
        runs.back().push_back(hit);
    }
    return runs;
}

std::vector<MeshLineoutHit> MeshLineoutHits(const RegionData& region, const std::vector<int>& hitCells)
{
    std::vector<MeshLineoutHit> hits;
    hits.reserve(hitCells.size());
    for (int cell : hitCells) {
        // Cells that fail the test are left out, so a hit's position may differ from its place in
        // hitCells; hit.cell keeps the number.
        if (!IsMeshCell(region, cell)) {
            continue;
        }
        const auto corners = std::size_t(region.GetCornerCounts()[std::size_t(cell)]);
        MeshLineoutHit hit;
        hit.cell = cell;
        // The vectors need their full size first, because GetCellPolygon writes through bare
        // pointers.
        hit.xs.resize(corners);
        hit.ys.resize(corners);
        region.GetCellPolygon(cell, int(corners), hit.xs.data(), hit.ys.data());
        region.GetCell(CellItemOf({cell, -1}), hit.centreX, hit.centreY, hit.value);
        region.GetCellBounds(CellItemOf({cell, -1}), hit.left, hit.right, hit.bottom, hit.top, hit.value);
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::optional<std::vector<LineoutCurve>> MeshLineoutCurves(const std::vector<MeshLineoutHit>& hits, bool horizontal,
                                                           const std::function<bool()>& stop)
{
    const std::optional<std::vector<std::vector<int>>> chains = TouchingChains(hits, stop);
    // An empty optional means the work was stopped, whereas no hits at all give an empty list of
    // curves.
    if (!chains) {
        return std::nullopt;
    }
    std::vector<LineoutCurve> curves;
    curves.reserve(chains->size());
    for (const std::vector<int>& chain : *chains) {
        curves.push_back(ChainCurve(hits, chain, horizontal));
    }
    return curves;
}

// The three lists must be equally long, since the order found for the keys is used to index all of
// them. Keys 3, 1, 2 give the order 1, 2, 0, and the other lists are rearranged the same way.
void SortLineoutPoints(std::vector<double>& keys, std::vector<double>& others, LineoutCells& cells)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so points at equal positions keep their order.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    const auto permuted = [&order](const auto& values) {
        std::remove_cvref_t<decltype(values)> result;
        result.reserve(values.size());
        for (std::size_t i : order) {
            result.push_back(values[i]);
        }
        return result;
    };
    // The keys may be overwritten now: the order is already fixed, and each call builds a new list
    // before assigning it.
    keys = permuted(keys);
    others = permuted(others);
    cells = permuted(cells);
}

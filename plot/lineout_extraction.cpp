#include "plot/lineout_extraction.h"

#include "plot/region_data.h"
#include "plot/selected_item.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kContourCellKind = 4;

SelectedItem CellItemOf(const std::pair<int, int>& cell)
{
    SelectedItem item;
    item.Set(kContourCellKind, 0, cell.first, cell.second);
    return item;
}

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
    if (region.GetCellBounds(CellItemOf(cell), x0, x1, y0, y1, value)) {
        AppendPoint(curve, horizontal ? x0 : y0, value, horizontal, cell);
        AppendPoint(curve, horizontal ? x1 : y1, value, horizontal, cell);
    }
    return curve;
}

// A polygon of a mesh cell, fetched once per rebuild.
struct CellPolygon {
    int cell;
    std::vector<double> xs;
    std::vector<double> ys;
};

CellPolygon FetchPolygon(const RegionData& region, int cell)
{
    const int corners = int(region.GetCornerCounts()[std::size_t(cell)]);
    CellPolygon polygon{cell, std::vector<double>(std::size_t(corners)), std::vector<double>(std::size_t(corners))};
    region.GetCellPolygon(cell, corners, polygon.xs.data(), polygon.ys.data());
    return polygon;
}

bool IsMeshCell(const RegionData& region, int cell)
{
    const int kind = region.GetModelKind();
    return (kind == RegionData::Mesh || kind == RegionData::Polar) && cell >= 0 && cell < region.GetNumCells() &&
           std::size_t(cell) < region.GetCornerCounts().size();
}

// The chains of touching cells: a chain starts with the first hit not yet
// taken; a hit joins when a node of a member lies in or on its polygon,
// after which the scan starts again from the first hit.
std::vector<std::vector<int>> TouchingChains(const RegionData& region, const std::vector<CellPolygon>& hits)
{
    std::vector<std::vector<int>> chains;
    std::vector<bool> taken(hits.size(), false);
    std::size_t takenCount = 0;
    while (takenCount < hits.size()) {
        std::vector<int> chain;
        bool grown = true;
        while (grown) {
            grown = false;
            for (std::size_t i = 0; i < hits.size() && !grown; ++i) {
                if (taken[i]) {
                    continue;
                }
                if (chain.empty()) {
                    chain.push_back(int(i));
                    taken[i] = true;
                    ++takenCount;
                    continue;
                }
                const CellPolygon& candidate = hits[i];
                for (auto member = chain.rbegin(); member != chain.rend(); ++member) {
                    if (region.CellTouchesPolygon(candidate.xs.data(), candidate.ys.data(), int(candidate.xs.size()),
                                                  hits[std::size_t(*member)].cell)) {
                        chain.push_back(int(i));
                        taken[i] = true;
                        ++takenCount;
                        grown = true;
                        break;
                    }
                }
            }
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

}  // namespace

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
    for (int k = 0; k < region.GetStripCellCount(strip); ++k) {
        cells.emplace_back(strip, k);
    }
    return cells;
}

std::vector<LineoutCells> SplitIntoRuns(const LineoutCells& hits)
{
    std::vector<LineoutCells> runs;
    for (const auto& hit : hits) {
        if (runs.empty() || hit.first - runs.back().back().first > 1) {
            runs.emplace_back();
        }
        runs.back().push_back(hit);
    }
    return runs;
}

std::vector<LineoutCurve> MeshLineoutCurves(const RegionData& region, const std::vector<int>& hitCells,
                                            bool horizontal)
{
    std::vector<CellPolygon> hits;
    hits.reserve(hitCells.size());
    for (int cell : hitCells) {
        if (IsMeshCell(region, cell)) {
            hits.push_back(FetchPolygon(region, cell));
        }
    }
    std::vector<LineoutCurve> curves;
    for (const std::vector<int>& chain : TouchingChains(region, hits)) {
        LineoutCells cells;
        for (int member : chain) {
            cells.emplace_back(hits[std::size_t(member)].cell, -1);
        }
        LineoutCurve curve = CurveThroughCells(region, cells, horizontal);
        if (cells.size() > 1) {
            SortLineoutPoints(horizontal ? curve.x : curve.y, horizontal ? curve.y : curve.x, curve.cells);
        }
        if (!curve.x.empty()) {
            curves.push_back(std::move(curve));
        }
    }
    return curves;
}

void SortLineoutPoints(std::vector<double>& keys, std::vector<double>& others, LineoutCells& cells)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    const auto permuted = [&order](const auto& values) {
        std::remove_cvref_t<decltype(values)> result;
        result.reserve(values.size());
        for (std::size_t i : order) {
            result.push_back(values[i]);
        }
        return result;
    };
    keys = permuted(keys);
    others = permuted(others);
    cells = permuted(cells);
}

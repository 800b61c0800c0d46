#include "plot/contour_grid_texture.h"

#include "plot/cell_texture.h"
#include "plot/graph_layer.h"
#include "plot/region_data.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

// How far an edge may lie from where its run puts it, in widths of the
// layer's square: a tenth of a pixel of a square 5000 pixels wide. Edges
// read from a file of a few digits are even only to within that.
constexpr double kEdgeTolerance = 2e-5;
// The widest a run of several columns may be, in widths of the layer's
// square, so that the single-precision corners of its quad stay close to
// the square when the axes are zoomed in far.
constexpr double kWidestRun = 2.0;

// The region's edges along an axis, on the screen; none when one has no
// place on it.
std::vector<double> NormalisedEdges(const DoubleArray& edges, const VAxis* axis)
{
    std::vector<double> normalised;
    normalised.reserve(static_cast<std::size_t>(edges.size()));
    for (int i = 0; i < edges.size(); ++i) {
        const double at = VGraphLayer::AxisDataToNormalized(axis, edges[i]);
        if (!std::isfinite(at)) {
            return {};
        }
        normalised.push_back(at);
    }
    return normalised;
}

// The corners and texture coordinates of one quad for each pair of a run
// of columns and a run of rows.
std::pair<std::vector<double>, std::vector<double>> RunQuads(const std::vector<double>& x,
                                                             const std::vector<int>& xRuns,
                                                             const std::vector<double>& y,
                                                             const std::vector<int>& yRuns)
{
    std::vector<double> corners, texture;
    const std::size_t quads = (xRuns.size() - 1) * (yRuns.size() - 1);
    corners.reserve(8 * quads);
    texture.reserve(8 * quads);
    for (std::size_t r = 0; r + 1 < yRuns.size(); ++r) {
        for (std::size_t c = 0; c + 1 < xRuns.size(); ++c) {
            for (const auto& [i, j] : {std::pair(xRuns[c], yRuns[r]), std::pair(xRuns[c + 1], yRuns[r]),
                                       std::pair(xRuns[c + 1], yRuns[r + 1]), std::pair(xRuns[c], yRuns[r + 1])}) {
                corners.insert(corners.end(), {x[std::size_t(i)], y[std::size_t(j)]});
                texture.insert(texture.end(), {TexelEdge(xRuns[c], xRuns[c + 1], i, x.size() - 1),
                                               TexelEdge(yRuns[r], yRuns[r + 1], j, y.size() - 1)});
            }
        }
    }
    return {corners, texture};
}

}  // namespace

std::vector<int> EvenRuns(const std::vector<double>& edges)
{
    if (edges.size() < 2) {
        return {};
    }
    const int last = int(edges.size()) - 1;
    std::vector<int> runs{0};
    int start = 0;
    // The column widths that put every edge of the run so far within the
    // tolerance of where it lies.
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
    for (int k = 1; k <= last; ++k) {
        const double span = edges[std::size_t(k)] - edges[std::size_t(start)];
        const double width = span / (k - start);
        if (width < least || width > most || (k - start > 1 && std::abs(span) > kWidestRun)) {
            start = k - 1;
            runs.push_back(start);
            least = -std::numeric_limits<double>::infinity();
            most = std::numeric_limits<double>::infinity();
        }
        const double columns = k - start;
        const double from = edges[std::size_t(start)];
        least = std::max(least, (edges[std::size_t(k)] - from - kEdgeTolerance) / columns);
        most = std::min(most, (edges[std::size_t(k)] - from + kEdgeTolerance) / columns);
    }
    runs.push_back(last);
    return runs;
}

bool DrawGridCellsAsTexture(const RegionData& region, const VGraphLayer& layer)
{
    if (region.GetModelKind() != RegionData::Grid || region.GetStripCellCount(0) <= 0) {
        return false;
    }
    const std::vector<double> x = NormalisedEdges(region.GetXArrays()[0], layer.GetAxis(0));
    const std::vector<double> y = NormalisedEdges(region.GetYArrays()[0], layer.GetAxis(1));
    const int largest = LargestTextureSide();
    const std::vector<unsigned char> texels = CellColourBytes(region);
    const auto columns = int(x.size()) - 1;
    const auto rows = int(y.size()) - 1;
    if (x.empty() || y.empty() || texels.empty() || columns > largest || rows > largest) {
        return false;
    }
    const auto [corners, texture] = RunQuads(x, EvenRuns(x), y, EvenRuns(y));
    DrawTexturedQuads(columns, rows, texels, corners, texture);
    return true;
}

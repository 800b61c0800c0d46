#include "plot/contour_draw_cache.h"

#include "plot/axis.h"
#include "plot/cell_triangulation.h"
#include "plot/graph_layer.h"
#include "plot/region_data.h"

#include <algorithm>
#include <cmath>

void TriangulateStrip(const RegionData& region, int strip, ContourStripGeometry& geometry)
{
    const int cells = region.GetStripCellCount(strip);
    const std::vector<double>& nodes = region.GetNodeTables()[static_cast<std::size_t>(strip)];
    for (int cell = 0; cell < cells; ++cell) {
        const std::vector<unsigned> corners = CellCorners(region, strip, cell);
        geometry.triangleCells.insert(geometry.triangleCells.end(),
                                      static_cast<std::size_t>(TriangulateCell(nodes, corners, geometry.triangles)),
                                      cell);
        for (std::size_t k = 0; k < corners.size(); ++k) {
            geometry.edges.insert(geometry.edges.end(), {corners[k], corners[(k + 1) % corners.size()]});
        }
    }
    geometry.shapeVersion = NextContourArrayVersion();
}

namespace {

void Normalize(const RegionData& region, int strip, const VGraphLayer& layer, ContourStripGeometry& geometry)
{
    const std::vector<double>& table = region.GetNodeTables()[static_cast<std::size_t>(strip)];
    const VAxis* xAxis = layer.GetAxis(0);
    const VAxis* yAxis = layer.GetAxis(1);
    geometry.vertices.resize(table.size());
    for (std::size_t i = 0; i + 2 < table.size(); i += 3) {
        geometry.vertices[i] = float(VGraphLayer::AxisDataToNormalized(xAxis, table[i]));
        geometry.vertices[i + 1] = float(VGraphLayer::AxisDataToNormalized(yAxis, table[i + 1]));
        geometry.vertices[i + 2] = 0.0f;
    }
    LayOutFlatVertices(geometry);
}

unsigned char ColourChannel(float value)
{
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The RGBA bytes of the colour at `rgba`.
void AppendColour(const float* rgba, std::vector<unsigned char>& bytes)
{
    for (int channel = 0; channel < 4; ++channel) {
        bytes.push_back(ColourChannel(rgba[channel]));
    }
}

}  // namespace

void LayOutFlatVertices(ContourStripGeometry& geometry)
{
    geometry.shapeVersion = NextContourArrayVersion();
    geometry.flatVertices.resize(3 * geometry.triangles.size());
    auto corner = geometry.flatVertices.begin();
    for (unsigned node : geometry.triangles) {
        const auto at = geometry.vertices.begin() + 3 * static_cast<std::ptrdiff_t>(node);
        corner = std::copy(at, at + 3, corner);
    }
}

ContourAxesKey ContourAxesKey::Of(const VGraphLayer& layer)
{
    const AxisData& x = layer.GetAxis(0)->GetAxisData();
    const AxisData& y = layer.GetAxis(1)->GetAxisData();
    return {x.GetMin(), x.GetMax(), y.GetMin(), y.GetMax(), x.IsLogarithmic(), y.IsLogarithmic()};
}

std::vector<unsigned> CellCorners(const RegionData& region, int strip, int cell)
{
    const std::vector<unsigned>& connectivity = region.GetConnectivity()[static_cast<std::size_t>(strip)];
    if (region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar) {
        const std::size_t first = region.GetCellStarts()[static_cast<std::size_t>(cell)];
        const unsigned count = region.GetCornerCounts()[static_cast<std::size_t>(cell)];
        return {connectivity.begin() + static_cast<std::ptrdiff_t>(first),
                connectivity.begin() + static_cast<std::ptrdiff_t>(first + count)};
    }
    const auto first = connectivity.begin() + 4 * static_cast<std::ptrdiff_t>(cell);
    return {first, first + 4};
}

ContourRegionGeometry& ContourDrawCache::Geometry(const RegionData& region, const VGraphLayer& layer)
{
    const ContourAxesKey axes = ContourAxesKey::Of(layer);
    auto [found, added] = regions.try_emplace(region.GetRegionId());
    ContourRegionGeometry& geometry = found->second;
    if (added) {
        geometry.strips.resize(static_cast<std::size_t>(region.GetStripCount()));
        for (int s = 0; s < region.GetStripCount(); ++s) {
            TriangulateStrip(region, s, geometry.strips[static_cast<std::size_t>(s)]);
        }
    } else if (geometry.axes == axes) {
        return geometry;
    }
    geometry.axes = axes;
    for (int s = 0; s < region.GetStripCount(); ++s) {
        Normalize(region, s, layer, geometry.strips[static_cast<std::size_t>(s)]);
    }
    return geometry;
}

void ContourDrawCache::UpdateNodeColours(const RegionData& region, ContourRegionGeometry& geometry)
{
    if (geometry.nodeColoursValid) {
        return;
    }
    const auto& colours = region.GetNodeColors();
    for (std::size_t s = 0; s < geometry.strips.size(); ++s) {
        ContourStripGeometry& strip = geometry.strips[s];
        strip.nodeColours.clear();
        strip.nodeColourVersion = NextContourArrayVersion();
        // Drawn only with a colour for every node.
        if (s >= colours.size() || colours[s].size() * 3 < strip.vertices.size() * 4) {
            continue;
        }
        strip.nodeColours.reserve(colours[s].size());
        for (std::size_t at = 0; at + 4 <= colours[s].size(); at += 4) {
            AppendColour(colours[s].data() + at, strip.nodeColours);
        }
    }
    geometry.nodeColoursValid = true;
}

void ContourDrawCache::UpdateFlatColours(const RegionData& region, ContourRegionGeometry& geometry)
{
    if (geometry.flatColoursValid) {
        return;
    }
    const auto& colours = region.GetCellColors();
    for (std::size_t s = 0; s < geometry.strips.size(); ++s) {
        ContourStripGeometry& strip = geometry.strips[s];
        strip.flatColours.clear();
        strip.flatColourVersion = NextContourArrayVersion();
        if (s >= colours.size()) {
            continue;
        }
        strip.flatColours.reserve(12 * strip.triangleCells.size());
        for (int cell : strip.triangleCells) {
            const std::size_t at = 4 * static_cast<std::size_t>(cell);
            if (at + 4 > colours[s].size()) {
                strip.flatColours.clear();
                break;
            }
            for (int corner = 0; corner < 3; ++corner) {
                AppendColour(colours[s].data() + at, strip.flatColours);
            }
        }
    }
    geometry.flatColoursValid = true;
}

void ContourDrawCache::ColoursChanged()
{
    for (auto& [id, geometry] : regions) {
        geometry.ColoursChanged();
    }
}

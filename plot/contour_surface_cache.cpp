#include "plot/contour_surface_cache.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/missing_value.h"
#include "plot/region_data.h"

#include <cmath>

namespace {

bool IsUsableHeight(double z)
{
    return std::isfinite(z) && z < kMissingValue;
}

// Per cell of the strip: all of its corners have usable heights.
std::vector<char> DrawableCells(const RegionData& region, int strip, const std::vector<double>& vertices)
{
    const int cells = region.GetStripCellCount(strip);
    std::vector<char> drawable(static_cast<std::size_t>(cells), 1);
    for (int cell = 0; cell < cells; ++cell) {
        for (unsigned node : CellCorners(region, strip, cell)) {
            const std::size_t at = 3 * static_cast<std::size_t>(node) + 2;
            if (at >= vertices.size() || !IsUsableHeight(vertices[at])) {
                drawable[static_cast<std::size_t>(cell)] = 0;
                break;
            }
        }
    }
    return drawable;
}

// The drawable cells' triangles and edges out of those of every cell. A
// cell has as many triangles as the tessellator cut it into (a
// self-crossing cell more or fewer than its corners less two), so the
// triangles are kept by the cell each one is tagged with; a cell has one
// edge per corner.
void KeepDrawableCells(const RegionData& region, int strip, const ContourStripGeometry& all,
                       const std::vector<char>& drawable, ContourStripGeometry& drawn)
{
    drawn.triangles.clear();
    drawn.triangleCells.clear();
    drawn.edges.clear();
    for (std::size_t triangle = 0; triangle < all.triangleCells.size(); ++triangle) {
        const int cell = all.triangleCells[triangle];
        if (drawable[static_cast<std::size_t>(cell)] != 0) {
            const auto first = all.triangles.begin() + std::ptrdiff_t(3 * triangle);
            drawn.triangles.insert(drawn.triangles.end(), first, first + 3);
            drawn.triangleCells.push_back(cell);
        }
    }
    std::size_t edge = 0;
    for (int cell = 0; cell < region.GetStripCellCount(strip); ++cell) {
        const std::size_t corners = CellCorners(region, strip, cell).size();
        if (drawable[static_cast<std::size_t>(cell)] != 0) {
            drawn.edges.insert(drawn.edges.end(), all.edges.begin() + std::ptrdiff_t(2 * edge),
                               all.edges.begin() + std::ptrdiff_t(2 * (edge + corners)));
        }
        edge += corners;
    }
}

// The lifted nodes as drawn: single precision, and a height of 0 where
// there is none. No cell drawn uses those, but OpenGL sees no NaN at all.
std::vector<float> DrawnVertices(const std::vector<double>& lifted)
{
    std::vector<float> vertices(lifted.begin(), lifted.end());
    for (std::size_t z = 2; z < lifted.size(); z += 3) {
        if (!IsUsableHeight(lifted[z])) {
            vertices[z] = 0.0f;
        }
    }
    return vertices;
}

}  // namespace

ContourSurfaceKey ContourSurfaceKey::Of(const VGraphLayer& layer)
{
    ContourSurfaceKey key;
    key.plane = ContourAxesKey::Of(layer);
    if (const VAxis* z = layer.GetAxis(2)) {
        key.zMin = z->GetAxisData().GetMin();
        key.zMax = z->GetAxisData().GetMax();
        key.zLog = z->GetAxisData().IsLogarithmic();
    }
    return key;
}

ContourSurface& ContourSurfaceCache::Surface(const RegionData& region, const VGraphLayer& layer, const Lift& lift)
{
    const ContourSurfaceKey key = ContourSurfaceKey::Of(layer);
    auto [found, added] = regions_.try_emplace(region.GetRegionId());
    ContourSurface& surface = found->second;
    const std::size_t strips = static_cast<std::size_t>(region.GetStripCount());
    if (added) {
        surface.allCells.resize(strips);
        for (std::size_t s = 0; s < strips; ++s) {
            TriangulateStrip(region, int(s), surface.allCells[s]);
        }
        surface.drawn.strips.resize(strips);
        surface.cellDrawable.resize(strips);
    } else if (surface.key == key) {
        return surface;
    }
    surface.key = key;
    const RegionData::Arrays& heights = region.GetNodeValues();
    for (std::size_t s = 0; s < strips; ++s) {
        ContourStripGeometry& drawn = surface.drawn.strips[s];
        const std::vector<double> lifted =
            s < heights.size() ? lift(region.GetNodeTables()[s], heights[s]) : std::vector<double>();
        surface.cellDrawable[s] = DrawableCells(region, int(s), lifted);
        drawn.vertices = DrawnVertices(lifted);
        KeepDrawableCells(region, int(s), surface.allCells[s], surface.cellDrawable[s], drawn);
        LayOutFlatVertices(drawn);
    }
    // The colour arrays follow the new vertices and triangles.
    surface.drawn.ColoursChanged();
    return surface;
}

void ContourSurfaceCache::ColoursChanged()
{
    for (auto& [id, surface] : regions_) {
        surface.drawn.ColoursChanged();
    }
}

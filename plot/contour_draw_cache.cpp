/*
 * Builds and keeps the arrays a contour region is drawn from, by region id. The cells are cut into
 * triangles and edges once, their nodes are placed for the current axes, and colours are turned to
 * bytes when asked for. A change of axes repeats only the placing, as the cutting works on data
 * coordinates. Each array's version is renewed when its contents change, while flat arrays dropped
 * and laid out again from the same data keep theirs. Geometry comes before the colour updates,
 * which need its strips.
 */
#include "plot/contour_draw_cache.h"

#include "plot/axis.h"
#include "plot/cell_triangulation.h"
#include "plot/graph_layer.h"
#include "plot/region_data.h"

#include <algorithm>
#include <cmath>

unsigned char ContourColourByte(float channel)
{
    // Clamped before scaling, so that channels outside 0 to 1 cannot wrap round in the byte; 0.5
    // gives 127.5, which rounds to 128.
    return static_cast<unsigned char>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Appends to the geometry, which must therefore come in with empty triangle and edge arrays. A
// stopped cut returns false with the cells done so far still in it and no new version.
bool TriangulateStrip(const RegionData& region, int strip, ContourStripGeometry& geometry, const ContourWorkStop& stop)
{
    // Cells cut between two looks at the stop: a millisecond's work or less.
    constexpr int kCellsBetweenLooks = 4096;
    const int cells = region.GetStripCellCount(strip);
    const std::vector<double>& nodes = region.GetNodeTables()[static_cast<std::size_t>(strip)];
    for (int cell = 0; cell < cells; ++cell) {
        // The stop is told how many cells were cut since its last look: for 10000 cells it is
        // asked at cells 0, 4096 and 8192, with 0, 4096 and 4096.
        if (stop && cell % kCellsBetweenLooks == 0 && stop(cell == 0 ? 0 : kCellsBetweenLooks)) {
            return false;
        }
        const std::vector<unsigned> corners = CellCorners(region, strip, cell);
        // TriangulateCell adds the cell's triangles and returns their number, and the cell's index
        // is repeated that often: cell 7 cut in two adds 7, 7. The two arrays must stay in step,
        // as the flat colours are found through triangleCells.
        geometry.triangleCells.insert(geometry.triangleCells.end(),
                                      static_cast<std::size_t>(TriangulateCell(nodes, corners, geometry.triangles)),
                                      cell);
        for (std::size_t k = 0; k < corners.size(); ++k) {
            // The modulus closes the outline: corners 5, 6, 9 give the edges 5-6, 6-9 and 9-5. The
            // edges come from the corners and not from the triangles, so the cuts inside a cell
            // are not among them.
            geometry.edges.insert(geometry.edges.end(), {corners[k], corners[(k + 1) % corners.size()]});
        }
    }
    geometry.shapeVersion = NextContourArrayVersion();
    return true;
}

namespace {

void Normalize(const RegionData& region, int strip, const ContourAxesKey& axes, ContourStripGeometry& geometry)
{
    const std::vector<double>& table = region.GetNodeTables()[static_cast<std::size_t>(strip)];
    geometry.vertices.resize(table.size());
    for (std::size_t i = 0; i + 2 < table.size(); i += 3) {
        geometry.vertices[i] = float(VGraphLayer::DataToNormalized(table[i], axes.xMin, axes.xMax, axes.xLog));
        geometry.vertices[i + 1] = float(VGraphLayer::DataToNormalized(table[i + 1], axes.yMin, axes.yMax, axes.yLog));
        geometry.vertices[i + 2] = 0.0f;
    }
    // Laid out when the strip is drawn flat (BringBackFlatArrays): drawn
    // smooth, a large mesh never takes the memory and time of a corner each.
    geometry.shapeVersion = NextContourArrayVersion();
    // The swap gives the memory back, where clear() would keep the capacity. The old corners are
    // wrong for the new axes anyway, and the flag has them laid out afresh from the new vertices.
    std::vector<float>().swap(geometry.flatVertices);
    geometry.flatVerticesLetGo = true;
}

// The RGBA bytes of the colour at `rgba`.
void AppendColour(const float* rgba, std::vector<unsigned char>& bytes)
{
    for (int channel = 0; channel < 4; ++channel) {
        bytes.push_back(ContourColourByte(rgba[channel]));
    }
}

// The strip's flat-shading corners laid out from its vertices, their
// version unchanged.
void FillFlatVertices(ContourStripGeometry& geometry)
{
    // Triangles holds one node index a corner, and each corner takes three floats: two triangles
    // are 6 indices and 18 floats. Nodes shared between triangles are repeated, so that each
    // corner can carry its own cell's colour.
    geometry.flatVertices.resize(3 * geometry.triangles.size());
    auto corner = geometry.flatVertices.begin();
    for (unsigned node : geometry.triangles) {
        const auto at = geometry.vertices.begin() + 3 * static_cast<std::ptrdiff_t>(node);
        corner = std::copy(at, at + 3, corner);
    }
    geometry.flatVerticesLetGo = false;
}

// The colour of each triangle's cell at its three corners, their version
// unchanged; none without a colour for every cell.
void FillFlatColours(const std::vector<float>& cellColours, ContourStripGeometry& geometry)
{
    geometry.flatColours.clear();
    // Lowered even when no colours result, so that a strip without them is not filled again at
    // every BringBackFlatArrays.
    geometry.flatColoursLetGo = false;
    geometry.flatColours.reserve(12 * geometry.triangleCells.size());
    for (int cell : geometry.triangleCells) {
        const std::size_t at = 4 * static_cast<std::size_t>(cell);
        // Cell 5 needs floats 20 to 23, so at least 24 of them. One cell short empties the whole
        // array, as a partly filled one would no longer match the corners.
        if (at + 4 > cellColours.size()) {
            geometry.flatColours.clear();
            return;
        }
        for (int corner = 0; corner < 3; ++corner) {
            AppendColour(cellColours.data() + at, geometry.flatColours);
        }
    }
}

}  // namespace

void LayOutFlatVertices(ContourStripGeometry& geometry)
{
    // A new version marks the corners as changed, unlike the refill in BringBackFlatArrays, which
    // restores what the present version already stands for.
    geometry.shapeVersion = NextContourArrayVersion();
    FillFlatVertices(geometry);
}

void BringBackFlatArrays(const RegionData& region, int strip, ContourStripGeometry& geometry)
{
    // Refilled only if it was dropped and is not held elsewhere under its version; in the other
    // cases the array is either here already or not needed.
    if (geometry.flatVerticesLetGo && !ContourArrayHeld(geometry, ContourArray::FlatVertices)) {
        FillFlatVertices(geometry);
    }
    if (geometry.flatColoursLetGo && !ContourArrayHeld(geometry, ContourArray::FlatColours)) {
        const auto& colours = region.GetCellColors();
        const auto s = static_cast<std::size_t>(strip);
        FillFlatColours(s < colours.size() ? colours[s] : std::vector<float>(), geometry);
    }
}

void LetGoOfHeldFlatArrays(ContourStripGeometry& geometry)
{
    // An array that is already empty is passed over, so that a strip which has no flat colours is
    // not marked as having let them go.
    if (!geometry.flatVertices.empty() && ContourArrayHeld(geometry, ContourArray::FlatVertices)) {
        std::vector<float>().swap(geometry.flatVertices);
        geometry.flatVerticesLetGo = true;
    }
    if (!geometry.flatColours.empty() && ContourArrayHeld(geometry, ContourArray::FlatColours)) {
        std::vector<unsigned char>().swap(geometry.flatColours);
        geometry.flatColoursLetGo = true;
    }
}

ContourAxesKey ContourAxesKey::Of(const VGraphLayer& layer)
{
    // Both axes are used without a check: the layer must have axis 0 and axis 1.
    const AxisData& x = layer.GetAxis(0)->GetAxisData();
    const AxisData& y = layer.GetAxis(1)->GetAxisData();
    return {x.GetMin(), x.GetMax(), y.GetMin(), y.GetMax(), x.IsLogarithmic(), y.IsLogarithmic()};
}

std::vector<unsigned> CellCorners(const RegionData& region, int strip, int cell)
{
    const std::vector<unsigned>& connectivity = region.GetConnectivity()[static_cast<std::size_t>(strip)];
    if (region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar) {
        // Mesh and polar cells differ in corner count, so each has its own start and count in the
        // connectivity. The other kinds take four nodes a cell: cell 3 has entries 12 to 15.
        const std::size_t first = region.GetCellStarts()[static_cast<std::size_t>(cell)];
        const unsigned count = region.GetCornerCounts()[static_cast<std::size_t>(cell)];
        return {connectivity.begin() + static_cast<std::ptrdiff_t>(first),
                connectivity.begin() + static_cast<std::ptrdiff_t>(first + count)};
    }
    const auto first = connectivity.begin() + 4 * static_cast<std::ptrdiff_t>(cell);
    return {first, first + 4};
}

std::vector<float> PlacedCellCorners(const RegionData& region, int strip, int cell, const VGraphLayer& layer)
{
    // Worked out from the region's data and the layer's present axes, without the cache, so it
    // holds even where the region was never placed. The corners come in outline order, three
    // floats each like the strip vertices.
    const std::vector<double>& nodes = region.GetNodeTables()[static_cast<std::size_t>(strip)];
    std::vector<float> corners;
    for (unsigned node : CellCorners(region, strip, cell)) {
        const std::size_t at = 3 * static_cast<std::size_t>(node);
        corners.insert(corners.end(), {float(VGraphLayer::AxisDataToNormalized(layer.GetAxis(0), nodes[at])),
                                       float(VGraphLayer::AxisDataToNormalized(layer.GetAxis(1), nodes[at + 1])),
                                       0.0f});
    }
    return corners;
}

ContourRegionGeometry ContourDrawCache::ShapeOf(const RegionData& region, const ContourWorkStop& stop, bool* finished)
{
    ContourRegionGeometry shape;
    shape.strips.resize(static_cast<std::size_t>(region.GetStripCount()));
    bool cut = true;
    // A stop ends the loop after the strip it struck, and the later strips stay empty. Only
    // finished tells such a shape from a whole one, so a caller that passes a stop needs it before
    // adopting the result.
    for (int s = 0; s < region.GetStripCount() && cut; ++s) {
        cut = TriangulateStrip(region, s, shape.strips[static_cast<std::size_t>(s)], stop);
    }
    if (finished != nullptr) {
        *finished = cut;
    }
    return shape;
}

void ContourDrawCache::Adopt(int regionId, ContourRegionGeometry shape)
{
    // Replaces whatever was kept under the id. A shape adopted without having been placed gets its
    // vertices at the next Geometry call.
    regions.insert_or_assign(regionId, std::move(shape));
}

ContourRegionGeometry& ContourDrawCache::Geometry(const RegionData& region, const VGraphLayer& layer)
{
    const ContourAxesKey axes = ContourAxesKey::Of(layer);
    // A region met for the first time is cut here in full, with no stop. For a known one the same
    // axes return at once, and other axes go on to Place with the triangles kept.
    auto [found, added] = regions.try_emplace(region.GetRegionId());
    ContourRegionGeometry& geometry = found->second;
    if (added) {
        geometry = ShapeOf(region);
    } else if (geometry.placed && geometry.axes == axes) {
        return geometry;
    }
    Place(region, axes, geometry);
    return geometry;
}

void ContourDrawCache::Place(const RegionData& region, const ContourAxesKey& axes, ContourRegionGeometry& geometry)
{
    geometry.axes = axes;
    geometry.placed = true;
    for (int s = 0; s < region.GetStripCount(); ++s) {
        // Takes one strip of geometry for each of the region's strips, which ShapeOf has sized.
        Normalize(region, s, axes, geometry.strips[static_cast<std::size_t>(s)]);
    }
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
        if (s >= colours.size() || colours[s].size() * 3 < region.GetNodeTables()[s].size() * 4) {
            // A node has three coordinates and four colour floats, hence the cross-multiplication:
            // 100 nodes need 400 floats, as 400 * 3 equals 300 * 4. A strip that falls short stays
            // without node colours, but under a new version, so its former colours do not pass for
            // current.
            continue;
        }
        strip.nodeColours.reserve(colours[s].size());
        for (std::size_t at = 0; at + 4 <= colours[s].size(); at += 4) {
            AppendColour(colours[s].data() + at, strip.nodeColours);
        }
    }
    // While this is set, further calls return before they look at the region's colours, so a
    // change of colours has to lower it first.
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
        strip.flatColourVersion = NextContourArrayVersion();
        // A strip without a colour array gets an empty one, which leaves its flat colours empty
        // unless it has no triangles to colour in the first place.
        FillFlatColours(s < colours.size() ? colours[s] : std::vector<float>(), strip);
    }
    geometry.flatColoursValid = true;
}

void ContourDrawCache::ColoursChanged()
{
    for (auto& [id, geometry] : regions) {
        geometry.ColoursChanged();
    }
}

const ContourCellIndex& ContourDrawCache::CellIndex(const RegionData& region)
{
    const auto found = cellIndexes.find(region.GetRegionId());
    if (found != cellIndexes.end()) {
        return found->second;
    }
    // Built on first use and kept until Forget or AdoptCellIndex. It is made from the region
    // alone, so a change of axes leaves it valid.
    return cellIndexes.try_emplace(region.GetRegionId(), region).first->second;
}

void ContourDrawCache::AdoptCellIndex(int regionId, ContourCellIndex index)
{
    cellIndexes.insert_or_assign(regionId, std::move(index));
}

ContourAxesKey FollowingAxes::For(double x0, double x1, double y0, double y1) const
{
    // A fixed end counts only if it lies on the right side of the data's opposite end. With x from
    // 0 to 10, a fixed minimum of 4 is used, but one of 12 gives way to 0; high mirrors this for
    // the maximum.
    const auto low = [](const End& end, double least, double most) {
        return end.fixed && end.value < most ? end.value : least;
    };
    const auto high = [](const End& end, double least, double most) {
        return end.fixed && end.value > least ? end.value : most;
    };
    return {low(xMin, x0, x1), high(xMax, x0, x1), low(yMin, y0, y1), high(yMax, y0, y1), xLog, yLog};
}

std::int64_t ContourDrawCache::DrawingBytes() const
{
    const auto bytesOf = [](const auto& array) {
        // Capacity and not size, as that is the memory the arrays hold. The sizeof does not
        // evaluate array[0], so empty arrays are no danger.
        return static_cast<std::int64_t>(array.capacity() * sizeof(array[0]));
    };
    std::int64_t bytes = 0;
    for (const auto& [id, geometry] : regions) {
        for (const ContourStripGeometry& strip : geometry.strips) {
            bytes += bytesOf(strip.vertices) + bytesOf(strip.triangles) + bytesOf(strip.triangleCells) +
                     bytesOf(strip.edges) + bytesOf(strip.nodeColours) + bytesOf(strip.flatVertices) +
                     bytesOf(strip.flatColours);
        }
    }
    return bytes;
}

// Only the keys are given up: the strips' arrays and versions stay, so the regions need no new
// cutting or placing.
void ContourDrawCache::LetGoOfBuffers()
{
    for (auto& [id, geometry] : regions) {
        for (ContourStripGeometry& strip : geometry.strips) {
            // The moved key retires the strip's buffers as it ends, here.
            ContourStripKey(std::move(strip.key));
        }
    }
}

void ContourDrawCache::Forget(int regionId)
{
    // Both caches go by the same id and are cleared together; an id that neither knows changes
    // nothing. A later Geometry or CellIndex call builds its part anew.
    regions.erase(regionId);
    cellIndexes.erase(regionId);
}

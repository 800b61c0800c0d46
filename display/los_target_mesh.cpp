/*
 * Builds what the line-of-sight view paints from a file's mesh and node positions: PaintedMesh
 * gives the cells, BuildLosTarget the box and the vertices. The two are called separately but must
 * number nodes alike, which for a strip means the lower row first and the upper row one node count
 * later. BuildLosTarget checks kind, dimensions and counts before it hands on to Strip, Shells or
 * Plane, which rely on those checks. Long passes run in pieces through InMeshPieces, and a stopped
 * one gives an empty result, not a part-built one.
 */
#include "display/los_target_mesh.h"

#include <QtGlobal>

#include <algorithm>

namespace {

constexpr int kPlanar = 1;
constexpr int kCylindrical = 2;
constexpr int kSpherical = 3;
constexpr int kCartesianXY = 4;
constexpr int kCylindricalRZ = 5;

// Half the strip's height relative to the target's length.
constexpr double kPlanarHalfHeight = 0.1;
// Over a length of 10 the planar strip reaches from y = -1 to 1, the cylindrical one from -5 to 5,
// as high as it is long.
constexpr double kCylinderHalfHeight = 0.5;

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

// Kinds outside 1 to 3 count as two-dimensional, unknown ones too, so BuildLosTarget has to test
// the kind's range as well.
int DimensionsOf(int kind)
{
    return kind >= kPlanar && kind <= kSpherical ? 1 : 2;
}

// The lowest and highest of `values` (at least one); nothing when `stop`
// ends the look.
std::optional<std::array<double, 2>> RangeOf(std::span<const double> values, const MeshWorkStop& stop)
{
    std::array<double, 2> range{values.front(), values.front()};
    if (!InMeshPieces(values.size(), stop, [&](std::size_t first, std::size_t end) {
            const auto [low, high] = std::minmax_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                                                         values.begin() + static_cast<std::ptrdiff_t>(end));
            // The range is carried from piece to piece, so where the pieces are split does not
            // change the result.
            range = {std::min(range[0], *low), std::max(range[1], *high)};
        }))
        return std::nullopt;
    return range;
}

std::optional<LosTarget> Strip(std::span<const double> xs, double halfHeightFactor, TargetParts parts,
                               const MeshWorkStop& stop)
{
    const std::optional<std::array<double, 2>> range = RangeOf(xs, stop);
    if (!range)
        return std::nullopt;
    const auto [xmin, xmax] = *range;
    const double h = halfHeightFactor * (xmax - xmin);
    LosTarget target;
    target.upper = {xmax, h, h};
    target.lower = {xmin, -h, -h};
    if (parts == TargetParts::kBoxOnly)
        return target;
    target.vertices.reserve(6 * xs.size());
    // The lower row goes in whole before the upper one, so the upper copy of node n is vertex n +
    // node count, as PaintedMesh numbers it. With the two loops swapped, the cells would join the
    // wrong vertices.
    for (const double y : {-h, h}) {
        if (!InMeshPieces(xs.size(), stop, [&](std::size_t first, std::size_t end) {
                for (std::size_t k = first; k < end; ++k)
                    target.vertices.insert(target.vertices.end(), {xs[k], y, 0.0});
            }))
            return std::nullopt;
    }
    return target;
}

std::optional<LosTarget> Shells(const HydroMesh& mesh, std::span<const double> xs, TargetParts parts,
                                const MeshWorkStop& stop)
{
    const std::optional<std::array<double, 2>> range = RangeOf(xs, stop);
    if (!range)
        return std::nullopt;
    const auto [xmin, xmax] = *range;
    LosTarget target;
    target.upper = {xmax, xmax, xmax};
    target.lower = {xmin, xmin, xmin};
    if (parts == TargetParts::kBoxOnly)
        return target;
    std::optional<ZoneOrder> order = SortZonesByCentre(mesh, xs, stop);
    if (!order)
        return std::nullopt;
    target.vertices.reserve(order->zones.size());
    if (!InMeshPieces(order->zones.size(), stop, [&](std::size_t first, std::size_t end) {
            for (std::size_t k = first; k < end; ++k) {
                // Relies on two nodes per zone: zone 3 has entries 6 and 7 of the connectivity.
                // The larger position is the outer radius, whichever way round the zone lists its
                // nodes.
                const std::size_t node = Index(2 * order->zones[k]);
                target.vertices.push_back(
                    std::max(xs[Index(mesh.connectivity[node])], xs[Index(mesh.connectivity[node + 1])]));
            }
        }))
        return std::nullopt;
    // Moved only now, as the loop above still reads the order.
    target.shellOrder = std::move(order->zones);
    return target;
}

std::optional<LosTarget> Plane(int kind, std::span<const double> positions, int numNodes,
                               std::array<double, 2> zBounds, TargetParts parts, const MeshWorkStop& stop)
{
    std::optional<std::vector<double>> vertices;
    if (parts == TargetParts::kWhole) {
        vertices = NodeCoordinates(positions, numNodes, 2, stop);
        if (!vertices)
            return std::nullopt;
    }
    const std::optional<std::array<double, 2>> xRange = RangeOf(positions.first(Index(numNodes)), stop);
    // A stop in the first pass leaves this one empty too, so the single test below covers both.
    const std::optional<std::array<double, 2>> yRange =
        xRange ? RangeOf(positions.subspan(Index(numNodes), Index(numNodes)), stop) : std::nullopt;
    if (!yRange)
        return std::nullopt;
    const auto [xmin, xmax] = *xRange;
    const auto [ymin, ymax] = *yRange;
    LosTarget target;
    if (kind == kCartesianXY) {
        // The node positions give no z for an XY target, so the caller's bounds close the box.
        target.upper = {xmax, ymax, zBounds[1]};
        target.lower = {xmin, ymin, zBounds[0]};
    } else {
        // RZ: radius along x and y, the axis along z; the lower y is not used.
        target.upper = {xmax, xmax, ymax};
        target.lower = {xmin, xmin, ymin};
    }
    if (vertices)
        target.vertices = std::move(*vertices);
    return target;
}

}  // namespace

std::optional<HydroMesh> PaintedMesh(int kind, int dimensions, const HydroMesh& fileMesh, const MeshWorkStop& stop)
{
    if (kind == kSpherical || dimensions > 2)
        return std::nullopt;
    if (dimensions == 2)
        return CopiedMesh(fileMesh, stop);
    const int elements = fileMesh.ElementCount();
    bool lines = true;
    // The strip below finds the nodes of zone e at 2 * e and 2 * e + 1, which holds only if no
    // zone before it has another node count.
    if (!InMeshPieces(Index(elements), stop, [&](std::size_t first, std::size_t end) {
            for (std::size_t e = first; e < end; ++e)
                lines = lines && fileMesh.nodesPerElement[e] == 2;
        }))
        return std::nullopt;
    if (!lines || fileMesh.numNodes != elements + 1) {
        qWarning("Simulation file: a one-dimensional mesh of %d zones needs two nodes per zone and %d nodes, "
                 "not %d.",
                 elements, elements + 1, fileMesh.numNodes);
        return std::nullopt;
    }
    HydroMesh strip;
    strip.numNodes = 2 * fileMesh.numNodes;
    strip.nodesPerElement.reserve(Index(elements));
    strip.connectivity.reserve(4 * Index(elements));
    strip.elementStart.reserve(Index(elements));
    // With 3 zones and 4 nodes, the zone of nodes 1 and 2 becomes 1, 2, 6, 5: forward on the lower
    // row and back on the upper, so that its outline does not cross itself. Its entries start at
    // 4.
    if (!InMeshPieces(Index(elements), stop, [&](std::size_t first, std::size_t end) {
            for (std::size_t e = first; e < end; ++e) {
                const int p = fileMesh.connectivity[2 * e];
                const int q = fileMesh.connectivity[2 * e + 1];
                strip.nodesPerElement.push_back(4);
                strip.elementStart.push_back(static_cast<int>(4 * e));
                strip.connectivity.insert(strip.connectivity.end(),
                                          {p, q, q + fileMesh.numNodes, p + fileMesh.numNodes});
            }
        }))
        return std::nullopt;
    return strip;
}

std::optional<LosTarget> BuildLosTarget(int kind, int dimensions, const HydroMesh& fileMesh,
                                        std::span<const double> positions, std::array<double, 2> zBounds,
                                        const MeshWorkStop& stop, TargetParts parts)
{
    const int numNodes = fileMesh.numNodes;
    if (kind < kPlanar || kind > kCylindricalRZ || dimensions != DimensionsOf(kind)) {
        qWarning("Line-of-sight view: geometry %d does not fit a mesh of %d dimensions.", kind, dimensions);
        return std::nullopt;
    }
    // At least one node keeps RangeOf from taking the front of an empty span. 100 nodes in two
    // dimensions need 200 positions; more are accepted and left unread.
    if (numNodes < 1 || positions.size() < Index(dimensions) * Index(numNodes)) {
        qWarning("Line-of-sight view: %zu node positions for %d nodes in %d dimensions.", positions.size(), numNodes,
                 dimensions);
        return std::nullopt;
    }
    const std::span<const double> xs = positions.first(Index(numNodes));
    switch (kind) {
    case kPlanar:
        return Strip(xs, kPlanarHalfHeight, parts, stop);
    case kCylindrical:
        return Strip(xs, kCylinderHalfHeight, parts, stop);
    case kSpherical:
        return Shells(fileMesh, xs, parts, stop);
    default:
        return Plane(kind, positions, numNodes, zBounds, parts, stop);
    }
}

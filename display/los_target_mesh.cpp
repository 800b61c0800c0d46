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
constexpr double kCylinderHalfHeight = 0.5;

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

int DimensionsOf(int kind)
{
    return kind >= kPlanar && kind <= kSpherical ? 1 : 2;
}

std::array<double, 2> RangeOf(std::span<const double> values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {*low, *high};
}

LosTarget Strip(std::span<const double> xs, double halfHeightFactor)
{
    const auto [xmin, xmax] = RangeOf(xs);
    const double h = halfHeightFactor * (xmax - xmin);
    LosTarget target;
    target.upper = {xmax, h, h};
    target.lower = {xmin, -h, -h};
    target.vertices.reserve(6 * xs.size());
    for (const double y : {-h, h}) {
        for (const double x : xs)
            target.vertices.insert(target.vertices.end(), {x, y, 0.0});
    }
    return target;
}

std::optional<LosTarget> Shells(const HydroMesh& mesh, std::span<const double> xs, const MeshWorkStop& stop)
{
    const std::optional<ZoneOrder> order = SortZonesByCentre(mesh, xs, stop);
    if (!order)
        return std::nullopt;
    const auto [xmin, xmax] = RangeOf(xs);
    LosTarget target;
    target.upper = {xmax, xmax, xmax};
    target.lower = {xmin, xmin, xmin};
    target.shellOrder = order->zones;
    for (const int zone : order->zones) {
        const std::size_t first = Index(2 * zone);
        target.vertices.push_back(std::max(xs[Index(mesh.connectivity[first])], xs[Index(mesh.connectivity[first + 1])]));
    }
    return target;
}

std::optional<LosTarget> Plane(int kind, std::span<const double> positions, int numNodes,
                               std::array<double, 2> zBounds, const MeshWorkStop& stop)
{
    std::optional<std::vector<double>> vertices = NodeCoordinates(positions, numNodes, 2, stop);
    if (!vertices)
        return std::nullopt;
    const auto [xmin, xmax] = RangeOf(positions.first(Index(numNodes)));
    const auto [ymin, ymax] = RangeOf(positions.subspan(Index(numNodes), Index(numNodes)));
    LosTarget target;
    if (kind == kCartesianXY) {
        target.upper = {xmax, ymax, zBounds[1]};
        target.lower = {xmin, ymin, zBounds[0]};
    } else {
        // RZ: radius along x and y, the axis along z; the lower y is not used.
        target.upper = {xmax, xmax, ymax};
        target.lower = {xmin, xmin, ymin};
    }
    target.vertices = std::move(*vertices);
    return target;
}

}  // namespace

std::optional<HydroMesh> PaintedMesh(int kind, int dimensions, const HydroMesh& fileMesh)
{
    if (kind == kSpherical || dimensions > 2)
        return std::nullopt;
    if (dimensions == 2)
        return fileMesh;
    const int elements = fileMesh.ElementCount();
    const bool lines = std::all_of(fileMesh.nodesPerElement.begin(), fileMesh.nodesPerElement.end(),
                                   [](int count) { return count == 2; });
    if (!lines || fileMesh.numNodes != elements + 1) {
        qWarning("Simulation file: a one-dimensional mesh of %d zones needs two nodes per zone and %d nodes, "
                 "not %d.",
                 elements, elements + 1, fileMesh.numNodes);
        return std::nullopt;
    }
    HydroMesh strip;
    strip.numNodes = 2 * fileMesh.numNodes;
    strip.nodesPerElement.assign(Index(elements), 4);
    strip.connectivity.reserve(4 * Index(elements));
    strip.elementStart.reserve(Index(elements));
    for (int e = 0; e < elements; ++e) {
        const int p = fileMesh.connectivity[Index(2 * e)];
        const int q = fileMesh.connectivity[Index(2 * e + 1)];
        strip.elementStart.push_back(4 * e);
        strip.connectivity.insert(strip.connectivity.end(),
                                  {p, q, q + fileMesh.numNodes, p + fileMesh.numNodes});
    }
    return strip;
}

std::optional<LosTarget> BuildLosTarget(int kind, int dimensions, const HydroMesh& fileMesh,
                                        std::span<const double> positions, std::array<double, 2> zBounds,
                                        const MeshWorkStop& stop)
{
    const int numNodes = fileMesh.numNodes;
    if (kind < kPlanar || kind > kCylindricalRZ || dimensions != DimensionsOf(kind)) {
        qWarning("Line-of-sight view: geometry %d does not fit a mesh of %d dimensions.", kind, dimensions);
        return std::nullopt;
    }
    if (numNodes < 1 || positions.size() < Index(dimensions) * Index(numNodes)) {
        qWarning("Line-of-sight view: %zu node positions for %d nodes in %d dimensions.", positions.size(), numNodes,
                 dimensions);
        return std::nullopt;
    }
    const std::span<const double> xs = positions.first(Index(numNodes));
    switch (kind) {
    case kPlanar:
        return Strip(xs, kPlanarHalfHeight);
    case kCylindrical:
        return Strip(xs, kCylinderHalfHeight);
    case kSpherical:
        return Shells(fileMesh, xs, stop);
    default:
        return Plane(kind, positions, numNodes, zBounds, stop);
    }
}

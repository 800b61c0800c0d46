#include "app/mesh_slice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
// A node this close to the axis, relative to the mesh's largest radius, lies
// on it: its angle is noise.
constexpr double kOnAxis = 1e-6;
// Below a half turn less this (radians) the widest gap between an element's
// nodes means that the element lies around the axis.
constexpr double kAroundAxis = 1e-6;
// The largest closure error of a ring of slices, as a fraction of the turn.
constexpr double kClosure = 1e-3;

// The angles an element or the mesh covers: from `start` (0 to 2 pi) on
// for `width` radians.
struct Arc {
    double start = 0.0;
    double width = 0.0;
};

double Radius(std::span<const double> coordinates, int node)
{
    const auto at = 3 * static_cast<std::size_t>(node);
    return std::hypot(coordinates[at], coordinates[at + 1]);
}

double LargestRadius(const HydroMesh& mesh, std::span<const double> coordinates)
{
    double largest = 0.0;
    for (int node = 0; node < mesh.numNodes; ++node)
        largest = std::max(largest, Radius(coordinates, node));
    return largest;
}

// The widest gap between sorted angles on the circle, and the angle at its
// far end: the rest of the circle is the arc they span.
Arc SpanOfSortedAngles(const std::vector<double>& angles)
{
    double widestGap = angles.front() + kFullTurn - angles.back();
    double start = angles.front();
    for (std::size_t k = 1; k < angles.size(); ++k) {
        if (angles[k] - angles[k - 1] > widestGap) {
            widestGap = angles[k] - angles[k - 1];
            start = angles[k];
        }
    }
    return {start, kFullTurn - widestGap};
}

// The arc of an element's nodes off the axis; nothing when it has none.
std::optional<Arc> ElementArc(const HydroMesh& mesh, std::span<const double> coordinates, int element,
                              double axisRadius)
{
    std::vector<double> angles;
    const auto first = static_cast<std::size_t>(mesh.elementStart[static_cast<std::size_t>(element)]);
    const auto count = static_cast<std::size_t>(mesh.nodesPerElement[static_cast<std::size_t>(element)]);
    for (std::size_t k = first; k < first + count; ++k) {
        const int node = mesh.connectivity[k];
        if (Radius(coordinates, node) <= axisRadius)
            continue;
        const auto at = 3 * static_cast<std::size_t>(node);
        const double angle = std::atan2(coordinates[at + 1], coordinates[at]);
        angles.push_back(angle < 0.0 ? angle + kFullTurn : angle);
    }
    if (angles.empty())
        return std::nullopt;
    std::sort(angles.begin(), angles.end());
    Arc arc = SpanOfSortedAngles(angles);
    if (kFullTurn - arc.width < std::numbers::pi - kAroundAxis)
        arc.width = kFullTurn;
    return arc;
}

// The widest stretch of the circle that no arc covers.
double WidestUncovered(std::vector<Arc> arcs)
{
    std::sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.start < b.start; });
    // Arcs that run past the full turn cover the start of the circle again.
    double reach = arcs.front().start + arcs.front().width;
    for (const Arc& arc : arcs)
        reach = std::max(reach, arc.start + arc.width - kFullTurn);
    double widest = 0.0;
    for (const Arc& arc : arcs) {
        widest = std::max(widest, arc.start - reach);
        reach = std::max(reach, arc.start + arc.width);
    }
    return std::max(widest, arcs.front().start + kFullTurn - reach);
}

}  // namespace

std::optional<double> MeshSliceAngle(const HydroMesh& mesh, std::span<const double> coordinates)
{
    if (coordinates.size() < 3 * static_cast<std::size_t>(std::max(mesh.numNodes, 0)))
        return std::nullopt;
    const double axisRadius = kOnAxis * LargestRadius(mesh, coordinates);
    std::vector<Arc> arcs;
    for (int element = 0; element < mesh.ElementCount(); ++element) {
        if (const std::optional<Arc> arc = ElementArc(mesh, coordinates, element, axisRadius))
            arcs.push_back(*arc);
    }
    if (arcs.empty())
        return std::nullopt;
    return kFullTurn - WidestUncovered(std::move(arcs));
}

int SectorsClosingRing(double sliceAngle)
{
    if (!(sliceAngle > 0.0))
        return 0;
    const double copies = std::round(kFullTurn / sliceAngle);
    if (copies < 1.0 || std::abs(copies * sliceAngle - kFullTurn) > kClosure * kFullTurn)
        return 0;
    return copies > static_cast<double>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(copies);
}

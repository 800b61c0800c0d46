#include "app/mesh_slice.h"

#include "engine/hydro/abort_polled_reads.h"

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

// The nodes' positions as read: the x of every node, then the y of every node.
struct NodePositions {
    std::span<const double> x;
    std::span<const double> y;

    double Radius(int node) const
    {
        const auto at = static_cast<std::size_t>(node);
        return std::hypot(x[at], y[at]);
    }
};

// Nothing when a stop ends it.
std::optional<double> LargestRadius(const NodePositions& nodes)
{
    double largest = 0.0;
    if (!in_pieces_unless_stopped(nodes.x.size(), [&](std::size_t first, std::size_t end) {
            for (std::size_t node = first; node < end; ++node)
                largest = std::max(largest, nodes.Radius(static_cast<int>(node)));
        }))
        return std::nullopt;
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
std::optional<Arc> ElementArc(const HydroMesh& mesh, const NodePositions& nodes, int element, double axisRadius)
{
    std::vector<double> angles;
    const auto first = static_cast<std::size_t>(mesh.elementStart[static_cast<std::size_t>(element)]);
    const auto count = static_cast<std::size_t>(mesh.nodesPerElement[static_cast<std::size_t>(element)]);
    for (std::size_t k = first; k < first + count; ++k) {
        const int node = mesh.connectivity[k];
        if (nodes.Radius(node) <= axisRadius)
            continue;
        const auto at = static_cast<std::size_t>(node);
        const double angle = std::atan2(nodes.y[at], nodes.x[at]);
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

// The widest stretch of the circle that no arc covers; nothing when a stop
// ends it.
std::optional<double> WidestUncovered(std::vector<Arc> arcs)
{
    const auto byStart = [](const Arc& a, const Arc& b) { return a.start < b.start; };
    if (!sort_in_pieces(arcs, static_cast<std::size_t>(abort_poll_work), byStart, reading_stop_after))
        return std::nullopt;
    // Arcs that run past the full turn cover the start of the circle again.
    double reach = arcs.front().start + arcs.front().width;
    const auto pastTheTurn = [&reach](const Arc& arc) { reach = std::max(reach, arc.start + arc.width - kFullTurn); };
    if (!each_unless_stopped(arcs, pastTheTurn))
        return std::nullopt;
    double widest = 0.0;
    if (!each_unless_stopped(arcs, [&](const Arc& arc) {
            widest = std::max(widest, arc.start - reach);
            reach = std::max(reach, arc.start + arc.width);
        }))
        return std::nullopt;
    return std::max(widest, arcs.front().start + kFullTurn - reach);
}

// The arcs of the elements that have a node off the axis; nothing when a
// stop ends their measure.
std::optional<std::vector<Arc>> ElementArcs(const HydroMesh& mesh, const NodePositions& nodes, double axisRadius)
{
    const auto elements = static_cast<std::size_t>(std::max(mesh.ElementCount(), 0));
    std::vector<Arc> arcs;
    arcs.reserve(elements);
    if (!in_pieces_unless_stopped(elements, [&](std::size_t first, std::size_t end) {
            for (std::size_t element = first; element < end; ++element)
                if (const std::optional<Arc> arc = ElementArc(mesh, nodes, static_cast<int>(element), axisRadius))
                    arcs.push_back(*arc);
        }))
        return std::nullopt;
    return arcs;
}

}  // namespace

std::optional<double> MeshSliceAngle(const HydroMesh& mesh, std::span<const double> positions)
{
    const auto count = static_cast<std::size_t>(std::max(mesh.numNodes, 0));
    if (positions.size() < 2 * count)
        return std::nullopt;
    const NodePositions nodes{positions.first(count), positions.subspan(count, count)};
    const std::optional<double> largest = LargestRadius(nodes);
    if (!largest)
        return std::nullopt;
    std::optional<std::vector<Arc>> arcs = ElementArcs(mesh, nodes, kOnAxis * *largest);
    if (!arcs || arcs->empty())
        return std::nullopt;
    const std::optional<double> uncovered = WidestUncovered(std::move(*arcs));
    if (!uncovered)
        return std::nullopt;
    return kFullTurn - *uncovered;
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

#pragma once

// The mesh of the current simulation file as the display windows draw it:
// the connectivity taken from the file's description after it was checked,
// the zone order of a one-dimensional mesh, the node coordinates of a
// two-dimensional one and the centre of an element. Every count comes from
// a file, so each is checked against the arrays it sizes before use; a bad
// description gives a qWarning naming the counts and no mesh.

#include "engine/state/work_in_pieces.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class HydrocodeFileData;

struct HydroMesh {
    int numNodes = 0;
    std::vector<int> nodesPerElement;
    std::vector<int> connectivity;  // node indexes from 0, element after element
    std::vector<int> elementStart;  // position of each element's first node in connectivity

    int ElementCount() const { return static_cast<int>(nodesPerElement.size()); }
};

// The stop of a pass over a mesh: told of the items (elements, nodes,
// connectivity entries) done since it was last told, whether the pass is to
// end. The display windows' work gives SelectionDraws::PreparedWorkStopped,
// the run's start the stop of its polled reading; empty for none.
using MeshWorkStop = std::function<bool(std::int64_t itemsDone)>;
// The items a pass does between two looks at its stop, as many as the
// engine's polled loops do.
inline constexpr std::size_t kMeshItemsBetweenLooks = 1024;

// Goes over `count` items of a mesh kMeshItemsBetweenLooks at a time,
// piece(first, end) doing items [first, end), looking at `stop` between
// pieces: false when it ends the pass.
template <typename Piece>
bool InMeshPieces(std::size_t count, const MeshWorkStop& stop, Piece&& piece)
{
    return work_in_pieces(
        count, kMeshItemsBetweenLooks, [&stop](std::int64_t items) { return stop && stop(items); }, piece);
}

// Sorts `items` by `less`, equal ones in their order, looking at `stop` a
// piece at a time: false when it ends the sort.
template <typename T, typename Less>
bool SortInMeshPieces(std::vector<T>& items, Less less, const MeshWorkStop& stop)
{
    return sort_in_pieces(
        items, kMeshItemsBetweenLooks, less, [&stop](std::int64_t done) { return stop && stop(done); });
}

// The file's connectivity with node numbers turned into indexes from 0:
// nothing when its length differs from the sum of the nodes per element,
// when it holds fewer entries than that length or when a node number lies
// outside 1 .. node count, and nothing (without a warning) when `stop` ends
// the check, within kMeshItemsBetweenLooks items of its request.
std::optional<HydroMesh> CheckedHydroMesh(const HydrocodeFileData& file, const MeshWorkStop& stop);

// A copy of `mesh`, element after element; nothing when `stop` ends it.
std::optional<HydroMesh> CopiedMesh(const HydroMesh& mesh, const MeshWorkStop& stop);

// The zones of a one-dimensional mesh sorted by the centre of their two
// nodes, equal centres in file order; `positions` holds one position per
// node. Nothing (and a qWarning) when an element has other than two nodes
// or positions are missing; nothing when `stop` ends the sort.
struct ZoneOrder {
    std::vector<int> zones;       // element indexes by increasing centre
    std::vector<double> centres;  // their centres, in the same order
};
std::optional<ZoneOrder> SortZonesByCentre(const HydroMesh& mesh, std::span<const double> positions,
                                           const MeshWorkStop& stop);

// (x, y, 0) per node from node positions stored all x first, then all y;
// nothing (and a qWarning) when fewer than two dimensions are given, and
// nothing when `stop` ends the pass.
std::optional<std::vector<double>> NodeCoordinates(std::span<const double> positions, int numNodes,
                                                   int numDimensions, const MeshWorkStop& stop);

// The mean x and y of an element's own nodes, from coordinates (x, y, z)
// per node; nothing when the element or its nodes are not there.
struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};
std::optional<PlanePoint> ElementCentre(const HydroMesh& mesh, std::span<const double> coordinates, int element);

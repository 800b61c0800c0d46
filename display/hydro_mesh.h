#pragma once

// The mesh of the current simulation file as the display windows draw it:
// the connectivity taken from the file's description after it was checked,
// the zone order of a one-dimensional mesh, the node coordinates of a
// two-dimensional one and the centre of an element. Every count comes from
// a file, so each is checked against the arrays it sizes before use; a bad
// description gives a qWarning naming the counts and no mesh.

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

// The file's connectivity with node numbers turned into indexes from 0:
// nothing when its length differs from the sum of the nodes per element,
// when it holds fewer entries than that length or when a node number lies
// outside 1 .. node count.
std::optional<HydroMesh> CheckedHydroMesh(const HydrocodeFileData& file);

// The zones of a one-dimensional mesh sorted by the centre of their two
// nodes, equal centres in file order; `positions` holds one position per
// node. Nothing (and a qWarning) when an element has other than two nodes
// or positions are missing.
struct ZoneOrder {
    std::vector<int> zones;       // element indexes by increasing centre
    std::vector<double> centres;  // their centres, in the same order
};
std::optional<ZoneOrder> SortZonesByCentre(const HydroMesh& mesh, std::span<const double> positions);

// (x, y, 0) per node from node positions stored all x first, then all y;
// nothing (and a qWarning) when fewer than two dimensions are given.
std::optional<std::vector<double>> NodeCoordinates(std::span<const double> positions, int numNodes,
                                                   int numDimensions);

// The mean x and y of an element's own nodes, from coordinates (x, y, z)
// per node; nothing when the element or its nodes are not there.
struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};
std::optional<PlanePoint> ElementCentre(const HydroMesh& mesh, std::span<const double> coordinates, int element);

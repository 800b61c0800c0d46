#pragma once

// The plasma target as the line-of-sight window paints it, built from the
// simulation file's mesh and the node positions at one time: its box (upper
// and lower corner, in the file's length unit), the vertices the image is
// drawn on, and the mesh of cells they form. Geometry kinds: 1 planar,
// 2 cylindrical and 3 spherical (one-dimensional meshes), 4 Cartesian XY
// and 5 cylindrical RZ (two-dimensional meshes).
//
// A one-dimensional planar or cylindrical mesh becomes a strip: every node
// twice, at y = -h and y = +h, each zone a quadrilateral between them. A
// spherical mesh becomes its shells by increasing mid-radius, each given by
// its outer radius.

#include "display/hydro_mesh.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

struct LosTarget {
    std::array<double, 3> upper{};
    std::array<double, 3> lower{};
    // x, y, z per vertex; for kind 3 the outer radius of each shell in shell order.
    std::vector<double> vertices;
    // Kind 3: the element indexes in shell order.
    std::vector<int> shellOrder;
};

// The mesh the image is painted on: the file's own for a two-dimensional
// mesh; for a one-dimensional one each zone (nodes p, q) becomes the
// quadrilateral p, q, q', p' with n' = n + node count the node's upper copy.
// Nothing for kind 3, for more than two dimensions, and (with a qWarning)
// for a one-dimensional mesh whose zones are not two nodes each or whose
// node count is not the zone count + 1. Nothing when `stop` ends the pass
// over the elements.
std::optional<HydroMesh> PaintedMesh(int kind, int dimensions, const HydroMesh& fileMesh, const MeshWorkStop& stop);

// What of the target is built: the whole, or its box alone (for a target
// whose elements are not painted: no vertices, no shell order, and no pass
// over the mesh beyond the one that finds the box).
enum class TargetParts { kWhole, kBoxOnly };

// The target of geometry `kind` from the node positions (all first
// coordinates, then all second ones) of a mesh of `dimensions` dimensions;
// zBounds are the z extent of an XY target, in the file's length unit.
// Nothing (with a qWarning) when the kind does not fit the mesh's
// dimensions, the kind is unknown or positions are missing; nothing when
// `stop` ends the sort of the shells or the pass over the nodes.
std::optional<LosTarget> BuildLosTarget(int kind, int dimensions, const HydroMesh& fileMesh,
                                        std::span<const double> positions, std::array<double, 2> zBounds,
                                        const MeshWorkStop& stop, TargetParts parts = TargetParts::kWhole);

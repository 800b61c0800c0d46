#pragma once

// The slice of a ring that a two-dimensional X-Y mesh describes. A run of
// repeating sectors turns the mesh about the z axis by a full turn over the
// sector count, copy after copy, and traces the copies as one plasma: the
// mesh must be one of that many equal sectors, so that the copies close the
// ring without overlapping and without gaps.

#include "display/hydro_mesh.h"

#include <optional>
#include <span>

// The angle about the z axis, in radians (0 to 2 pi), that the mesh's
// elements cover: the full turn less the widest gap between them. Each
// element covers the angles between its outermost nodes (a node on the axis
// has no angle; an element around the axis covers the full turn).
// `positions` holds them as the file's reads give them: the x of every
// node, then the y of every node. Nothing when no node lies off the axis or
// positions are missing, or when a stop ends the measure: within a polled
// reading (abort_polled_reads.h, the run start's) it looks at a stop by the
// nodes and elements done, and by the arcs as it sorts them.
std::optional<double> MeshSliceAngle(const HydroMesh& mesh, std::span<const double> positions);

// The number of copies of a slice of `sliceAngle` radians that close a ring:
// n when n slices make the full turn (within a thousandth of the turn, the
// precision of single-precision node positions, summed over a thousand
// sectors); 1 for a whole ring; 0 when no whole number does.
int SectorsClosingRing(double sliceAngle);

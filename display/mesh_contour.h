#pragma once

// The contour of one variable of a two-dimensional mesh at one time as a
// data window plots it, prepared as a plot's region (prepared_contour.h):
// the node coordinates, the cells, the values and all the plot makes of
// them grow with the mesh and touch no widget, so that a window makes them
// off its thread, with the read of the values, and hands them by move to
// the plot it makes.

#include "plot/prepared_contour.h"

#include <optional>
#include <vector>

class DoubleArray;
struct HydroMesh;

// The mesh's cells over the node coordinates (x, y, z per node) with one
// value per element, coloured as `next` says and placed on the axes that
// follow it, with its image for the target where its cells outnumber the
// target's pixels; nothing when the values do not fit the mesh or `stop`
// ended the work.
std::optional<PreparedContour> MakeMeshContour(const HydroMesh& mesh, const DoubleArray& nodeCoordinates,
                                               std::vector<double> values, const NextContourColouring& next,
                                               const FollowingAxes& axes, const ContourRasterTarget& target,
                                               const ContourWorkStop& stop);

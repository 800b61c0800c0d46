#pragma once

// The contour of one variable of a two-dimensional mesh at one time as a
// data window plots it: the plot's region (the node coordinates, the cells,
// the values and what the plot derives from them) coloured as the plot will
// be. Everything in it grows with the mesh and touches no widget: a window
// makes it off its thread, with the read of the values, and hands it by
// move to the plot it makes (VContourPlot's region constructor).

#include "plot/contour_colouring.h"

#include <memory>
#include <optional>
#include <vector>

class DoubleArray;
class RegionData;
struct HydroMesh;

struct MeshContour {
    std::unique_ptr<RegionData> region;
    ContourColouring colouring;  // what the region's colours were made with
};

// The mesh's cells over the node coordinates (x, y, z per node) with one
// value per element, coloured as `next` says; nothing when the values do
// not fit the mesh.
std::optional<MeshContour> MakeMeshContour(const HydroMesh& mesh, const DoubleArray& nodeCoordinates,
                                           std::vector<double> values, const NextContourColouring& next);

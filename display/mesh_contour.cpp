/*
 * Joins a mesh's cells, its node coordinates and one value per element into a plot region, turns
 * away what cannot be drawn, and prepares the rest for plotting.
 */
#include "display/mesh_contour.h"

#include "display/hydro_mesh.h"
#include "plot/double_array.h"

#include <utility>

std::optional<PreparedContour> MakeMeshContour(const HydroMesh& mesh, const DoubleArray& nodeCoordinates,
                                               std::vector<double> values, const NextContourColouring& next,
                                               const FollowingAxes& axes, const ContourRasterTarget& target,
                                               const ContourWorkStop& stop)
{
    // Cells that share their nodes: node values are the means of the cells around.
    auto region = std::make_unique<RegionData>(nodeCoordinates, mesh.nodesPerElement, DoubleArray(std::move(values)),
                                               mesh.connectivity, true, 0);
    // Values that do not fit the mesh, or a colouring without a map, end here, before the costly
    // preparation.
    if (region->GetModelKind() == RegionData::Unusable || region->GetValueLocation() == RegionData::NoValues ||
        next.map == nullptr)
        return std::nullopt;
    return PrepareContour(std::move(region), next, axes, target, stop);
}

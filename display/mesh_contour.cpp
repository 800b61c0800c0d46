#include "display/mesh_contour.h"

#include "display/hydro_mesh.h"
#include "plot/double_array.h"
#include "plot/region_data.h"

#include <utility>

std::optional<MeshContour> MakeMeshContour(const HydroMesh& mesh, const DoubleArray& nodeCoordinates,
                                           std::vector<double> values, const NextContourColouring& next)
{
    // Cells that share their nodes: node values are the means of the cells around.
    auto region = std::make_unique<RegionData>(nodeCoordinates, mesh.nodesPerElement, DoubleArray(std::move(values)),
                                               mesh.connectivity, true, 0);
    if (region->GetModelKind() == RegionData::Unusable || region->GetValueLocation() == RegionData::NoValues ||
        next.map == nullptr)
        return std::nullopt;
    const ContourColouring colouring = next.Of(*region);
    ColourRegion(*region, *next.map, colouring, true, true);
    return MeshContour{std::move(region), colouring};
}

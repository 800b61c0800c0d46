/*
 * Checks a simulation mesh before ray geometry is built from it and works out its characteristic
 * size. The checks return a failure text or nullptr and change nothing in the mesh.
 * FindSpatialGridMeshFault has to pass first: CalcCharacteristicSize relies on its range for
 * numDimensions and on finite positions, and FindSpatialGridElementFault walks the blocks on the
 * strength of its element sum. The loops over nodes and elements poll for a stop as they go.
 */
#include "engine/los/spatial_grid_mesh.h"

#include <cmath>

#include "engine/los/grid_setup_loops.h"

namespace {

constexpr int kRZGeometry = 221;

// Searches start here, so every extent reaches the origin.
constexpr double kMinSearchStart = 1e-30;
// With these starts a mesh from 2 to 5 along an axis has extent 5, not 3, and one from -4 to -1
// has extent 4. If all its positions are 0 the extent is 0.
constexpr double kMaxSearchStart = -1e-30;

// Fewest nodes per element of a block that the kind reads; 0 when the
// kind reads each element's own count (RZ) or the code is unknown.
int NodesReadPerBlock(int geometryType)
{
    switch (geometryType) {
    case 111:
    case 121:
    case 131:
        return 2;
    case 211:
    case 212:
        return 4;
    case 311:
        return 8;
    default:
        return 0;
    }
}

bool KnownGeometry(int geometryType)
{
    return geometryType == kRZGeometry || NodesReadPerBlock(geometryType) > 0;
}

const char* FindCountFault(const SpatialGridMesh& mesh)
{
    // The upper bound also protects the three-entry lo and hi arrays of CalcCharacteristicSize,
    // and the lower one its division by numDimensions.
    if (mesh.numDimensions < 1 || mesh.numDimensions > 3)
        return "Exception thrown in LoadSpatialGrid:  Bad value for numDimensions";
    if (mesh.numBlocks < 1)
        return "Exception thrown in LoadSpatialGrid:  Bad value for numBlocks";
    if (mesh.numElements < 1)
        return "Exception thrown in LoadSpatialGrid:  Bad value for numElements";
    if (mesh.numNodes < 1)
        return "Exception thrown in LoadSpatialGrid:  Bad value for numNodes";
    // Summed in 64 bits, so that many large block counts cannot wrap round to a matching total.
    long long sum = 0;
    for (int b = 0; b < mesh.numBlocks; ++b) {
        // Negative counts are refused one by one because the sum could hide them: 5 and -2 add up
        // to a plausible 3.
        if (mesh.elementsInBlock[b] < 0)
            return "Exception thrown in LoadSpatialGrid:  Bad value for numElementsInBlock";
        sum += mesh.elementsInBlock[b];
    }
    if (sum != mesh.numElements)
        return "Exception thrown in LoadSpatialGrid:  Bad value for numElementsInBlock";
    // For RZ and unknown codes this is 0, so just negative node counts are refused here; the code
    // itself is judged later by KnownGeometry.
    const int fewest = NodesReadPerBlock(mesh.geometryType);
    for (int b = 0; b < mesh.numBlocks; ++b) {
        if (mesh.nodesPerElementInBlock[b] < fewest)
            return "Exception thrown in LoadSpatialGrid:  Bad value for numNodesPerElementInBlock";
    }
    return nullptr;
}

const char* FindPositionFault(const SpatialGridMesh& mesh, abort_poll& poll)
{
    for (long long n = 0; n < mesh.numNodes; ++n) {
        grid_setup::StopIfRequested(poll);
        const double* position = mesh.nodePositions + 3 * n;
        // All three coordinates must be finite, even those beyond numDimensions.
        if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2]))
            return "Exception thrown in LoadSpatialGrid:  Bad value for nodePosition";
    }
    return nullptr;
}

// The RZ elements' own node counts, then every node slot the kind reads.
const char* FindElementFault(const SpatialGridMesh& mesh, abort_poll& poll)
{
    int block = 0;
    int lastOfBlock = mesh.elementsInBlock[0] - 1;
    for (int e = 0; e < mesh.numElements; ++e) {
        grid_setup::StopIfRequested(poll);
        // A loop rather than a single step, because blocks may be empty. With counts 2, 0 and 3,
        // element 2 moves past block 1, whose end is still 1, to block 2, whose end is 4. The
        // block index stays in range because the counts were checked to add up to numElements.
        while (e > lastOfBlock)
            lastOfBlock += mesh.elementsInBlock[++block];
        if (mesh.geometryType == kRZGeometry) {
            const int count = mesh.nodesForElement[e];
            if (count != 3 && count != 4)
                return "Exception thrown in VolumeElementDataset::Setup2DCylindricalRZGrid:  VolElem_TriTorus not yet ready to be used";
            if (count > mesh.nodesPerElementInBlock[block])
                return "Exception thrown in LoadSpatialGrid:  Bad value for numNodesForElement";
        }
        // Slots past the number read are not checked and may hold anything.
        const int read = NodesReadByElement(mesh, e);
        for (int k = 0; k < read; ++k) {
            // The 64-bit factor keeps the slot offset from overflowing on large meshes: element 2,
            // slot 1 is entry 17.
            const int node = mesh.nodeIndices[8LL * e + k];
            if (node < 1 || node > mesh.numNodes)
                return "Exception thrown in LoadSpatialGrid:  Bad value for nodeIndicesForElementVEDS";
        }
    }
    return nullptr;
}

}  // namespace

const char* FindSpatialGridMeshFault(const SpatialGridMesh& mesh, abort_poll& poll)
{
    // A block count of zero or less skips this loop and is then reported by FindCountFault.
    for (int b = 0; b < mesh.numBlocks; ++b) {
        if (mesh.nodesPerElementInBlock[b] > kMaxNodesPerElement)
            return "Exception thrown in LoadSpatialGrid:  numNodesPerElementInBlock(i) > MAX_NODES_PER_ELEMENT";
    }
    if (const char* fault = FindCountFault(mesh))
        return fault;
    return FindPositionFault(mesh, poll);
}

const char* FindSpatialGridElementFault(const SpatialGridMesh& mesh, abort_poll& poll)
{
    // This must come before the element walk: for an unknown code NodesReadByElement gives 0, and
    // no node index would be looked at.
    if (!KnownGeometry(mesh.geometryType))
        return "Exception thrown in LoadSpatialGrid:  Bad Value for GeometryType";
    return FindElementFault(mesh, poll);
}

bool CalcCharacteristicSize(const SpatialGridMesh& mesh, double& size, abort_poll& poll)
{
    double lo[3] = {kMinSearchStart, kMinSearchStart, kMinSearchStart};
    double hi[3] = {kMaxSearchStart, kMaxSearchStart, kMaxSearchStart};
    for (int n = 0; n < mesh.numNodes; ++n) {
        grid_setup::StopIfRequested(poll);
        for (int axis = 0; axis < mesh.numDimensions; ++axis) {
            const double value = mesh.nodePositions[3LL * n + axis];
            lo[axis] = std::fmin(lo[axis], value);
            hi[axis] = std::fmax(hi[axis], value);
        }
    }
    double product = 1;
    for (int axis = 0; axis < mesh.numDimensions; ++axis)
        product *= hi[axis] - lo[axis];
    // Written as a negation so that a NaN product is refused too; size is then left as it was. One
    // flat axis is enough to make the product 0.
    if (!(product > 0))
        return false;
    // Extents 2, 4 and 1 in three dimensions give 8 and a size of 2. The uniform cell gets 1 after
    // passing the same test on the product.
    size = mesh.inputType == kUniformCellInputType ? 1.0 : std::pow(product, 1.0 / mesh.numDimensions);
    return true;
}

// The codes listed are the ones KnownGeometry accepts, so a new kind has to be added both here and
// in NodesReadPerBlock.
int GridNodesPerMeshNode(int geometryType)
{
    switch (geometryType) {
    case 111:
        return 4;
    case 121:
    case 211:
    case 212:
        return 2;
    case 131:
    case 221:
    case 311:
        return 1;
    default:
        return 0;
    }
}

int NodesReadByElement(const SpatialGridMesh& mesh, int element)
{
    return mesh.geometryType == kRZGeometry ? mesh.nodesForElement[element] : NodesReadPerBlock(mesh.geometryType);
}

#pragma once
// The simulation mesh of one step as the engine hands it to the ray
// geometry: LoadSpatialGrid's arguments, in its layout (8 node slots per
// element, x, y, z per node, 1-based node indices), and the checks that
// keep a malformed mesh from being built.

#include <cstdint>

class abort_poll;

struct SpatialGridMesh {
    std::int32_t geometryType = 0;
    std::int32_t inputType = 0;
    std::int32_t numDimensions = 0;
    std::int32_t numBlocks = 0;
    std::int32_t numElements = 0;
    std::int32_t numNodes = 0;
    const std::int32_t* nodesPerElementInBlock = nullptr;  // per block
    const std::int32_t* elementsInBlock = nullptr;         // per block
    const std::int32_t* nodesForElement = nullptr;         // per element; read for code 221 only
    const std::int32_t* nodeIndices = nullptr;             // 8 per element, 1-based
    const double* nodePositions = nullptr;                 // 3 per node
    const double* coordinateLimits = nullptr;              // lo1, hi1, lo2, hi2, lo3, hi3
};

inline constexpr int kMaxNodesPerElement = 8;
inline constexpr int kUniformCellInputType = 3;

// The checks and the size look at the abort request by the nodes and
// elements they have gone through (abort_poll), and a stop ends them with
// GridSetupStopped.

// The failure text of a mesh that cannot be sized, checked in this order:
// nodes per element above the maximum; counts; nodes per element below
// what the kind reads; node positions. nullptr for a sound mesh.
const char* FindSpatialGridMeshFault(const SpatialGridMesh& mesh, abort_poll& poll);
// The failure text of a sized mesh whose elements cannot be built: the
// geometry code; the RZ elements' node counts; node indices.
const char* FindSpatialGridElementFault(const SpatialGridMesh& mesh, abort_poll& poll);

// The extents of the node positions over the mesh's dimensions, each
// measured from the origin as well, multiplied and raised to
// 1 / numDimensions; 1 for the uniform single cell. False when the
// product is not positive.
bool CalcCharacteristicSize(const SpatialGridMesh& mesh, double& size, abort_poll& poll);

// Grid nodes per mesh node and nodes an element of the kind reads; 0 for
// an unknown code.
int GridNodesPerMeshNode(int geometryType);
int NodesReadByElement(const SpatialGridMesh& mesh, int element);

#include "display/hydro_mesh.h"

#include "setup/hydrocode_file_data.h"

#include <QtGlobal>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kLineNodes = 2;  // nodes of an element of a one-dimensional mesh

bool NodesPerElementFit(const HydrocodeFileData& file)
{
    if (file.numElements < 0 || file.nodesPerElement.size() != static_cast<std::size_t>(file.numElements)) {
        qWarning("Simulation file: %d elements but %zu node counts.", file.numElements, file.nodesPerElement.size());
        return false;
    }
    for (const int count : file.nodesPerElement) {
        if (count < 0) {
            qWarning("Simulation file: an element with %d nodes.", count);
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<HydroMesh> CheckedHydroMesh(const HydrocodeFileData& file)
{
    if (!NodesPerElementFit(file))
        return std::nullopt;
    const long long total = std::accumulate(file.nodesPerElement.begin(), file.nodesPerElement.end(), 0LL);
    if (total != file.numConnectivityEntries || static_cast<std::size_t>(total) > file.elementNodes.size()) {
        qWarning("Simulation file: %d connectivity entries of %zu held, but the elements have %lld nodes.",
                 file.numConnectivityEntries, file.elementNodes.size(), total);
        return std::nullopt;
    }
    HydroMesh mesh;
    mesh.numNodes = file.numNodes;
    mesh.nodesPerElement.assign(file.nodesPerElement.begin(), file.nodesPerElement.end());
    mesh.connectivity.reserve(static_cast<std::size_t>(total));
    for (long long k = 0; k < total; ++k) {
        const int node = file.elementNodes[static_cast<std::size_t>(k)];
        if (node < 1 || node > file.numNodes) {
            qWarning("Simulation file: connectivity entry %lld is node %d of %d nodes.", k + 1, node, file.numNodes);
            return std::nullopt;
        }
        mesh.connectivity.push_back(node - 1);
    }
    mesh.elementStart.resize(mesh.nodesPerElement.size());
    std::exclusive_scan(mesh.nodesPerElement.begin(), mesh.nodesPerElement.end(), mesh.elementStart.begin(), 0);
    return mesh;
}

std::optional<ZoneOrder> SortZonesByCentre(const HydroMesh& mesh, std::span<const double> positions)
{
    const int elements = mesh.ElementCount();
    if (std::any_of(mesh.nodesPerElement.begin(), mesh.nodesPerElement.end(),
                    [](int count) { return count != kLineNodes; })) {
        qWarning("Simulation file: a one-dimensional mesh needs %d nodes per element.", kLineNodes);
        return std::nullopt;
    }
    if (positions.size() < static_cast<std::size_t>(mesh.numNodes)) {
        qWarning("Simulation file: %zu node positions for %d nodes.", positions.size(), mesh.numNodes);
        return std::nullopt;
    }
    std::vector<double> centres(static_cast<std::size_t>(elements));
    for (int i = 0; i < elements; ++i) {
        const auto first = static_cast<std::size_t>(mesh.connectivity[static_cast<std::size_t>(kLineNodes * i)]);
        const auto second = static_cast<std::size_t>(mesh.connectivity[static_cast<std::size_t>(kLineNodes * i + 1)]);
        centres[static_cast<std::size_t>(i)] = (positions[first] + positions[second]) * 0.5;
    }
    ZoneOrder order;
    order.zones.resize(static_cast<std::size_t>(elements));
    std::iota(order.zones.begin(), order.zones.end(), 0);
    std::stable_sort(order.zones.begin(), order.zones.end(), [&centres](int a, int b) {
        return centres[static_cast<std::size_t>(a)] < centres[static_cast<std::size_t>(b)];
    });
    order.centres.reserve(static_cast<std::size_t>(elements));
    for (const int zone : order.zones)
        order.centres.push_back(centres[static_cast<std::size_t>(zone)]);
    return order;
}

std::optional<std::vector<double>> NodeCoordinates(std::span<const double> positions, int numNodes,
                                                   int numDimensions)
{
    const auto nodes = static_cast<std::size_t>(std::max(numNodes, 0));
    if (numDimensions < 2 || positions.size() < 2 * nodes) {
        qWarning("Simulation file: %zu node positions in %d dimensions for %d nodes.", positions.size(),
                 numDimensions, numNodes);
        return std::nullopt;
    }
    std::vector<double> coordinates(3 * nodes, 0.0);
    for (std::size_t i = 0; i < nodes; ++i) {
        coordinates[3 * i] = positions[i];
        coordinates[3 * i + 1] = positions[nodes + i];
    }
    return coordinates;
}

std::optional<PlanePoint> ElementCentre(const HydroMesh& mesh, std::span<const double> coordinates, int element)
{
    if (element < 0 || element >= mesh.ElementCount())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(element);
    const int count = mesh.nodesPerElement[index];
    if (count < 1 || coordinates.size() < 3 * static_cast<std::size_t>(std::max(mesh.numNodes, 0)))
        return std::nullopt;
    PlanePoint centre;
    for (int k = 0; k < count; ++k) {
        const auto node = static_cast<std::size_t>(mesh.connectivity[static_cast<std::size_t>(mesh.elementStart[index] + k)]);
        centre.x += coordinates[3 * node];
        centre.y += coordinates[3 * node + 1];
    }
    centre.x /= count;
    centre.y /= count;
    return centre;
}

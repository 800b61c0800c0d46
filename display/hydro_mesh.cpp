/*
 * Turns the connectivity of a simulation file into a checked mesh with node indexes from 0, and
 * derives from it the zone order, node coordinates and element centres used for drawing.
 * CheckedHydroMesh first compares the counts with the arrays and only then converts the entries,
 * so the later functions can index a HydroMesh without testing each node again. The long passes
 * run in pieces and give nothing when their stop ends them, so a half-built result never leaves a
 * function.
 */
#include "display/hydro_mesh.h"

#include "setup/hydrocode_file_data.h"

#include <QtGlobal>

#include <algorithm>

namespace {

constexpr int kLineNodes = 2;  // nodes of an element of a one-dimensional mesh

bool ElementCountFits(const HydrocodeFileData& file)
{
    // The sign is tested first, because a negative count cast to size_t would become a huge
    // number.
    if (file.numElements < 0 || file.nodesPerElement.size() != static_cast<std::size_t>(file.numElements)) {
        qWarning("Simulation file: %d elements but %zu node counts.", file.numElements, file.nodesPerElement.size());
        return false;
    }
    return true;
}

// The nodes of all elements; nothing when `stop` ends the sum or (with a
// warning) an element has a negative count.
std::optional<long long> NodeTotal(const std::vector<int>& nodesPerElement, const MeshWorkStop& stop)
{
    // Wide enough for the sum: fewer than 2^31 elements of fewer than 2^31 nodes each stay below
    // 2^62, where an int could overflow.
    long long total = 0;
    int negative = 0;
    const bool summed = InMeshPieces(nodesPerElement.size(), stop, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            total += nodesPerElement[i];
            // Remembers the first negative count for the warning. The sum alone would not reveal
            // it: counts 3, -1 and 4 add up to a plausible 6.
            if (negative == 0 && nodesPerElement[i] < 0)
                negative = nodesPerElement[i];
        }
    });
    if (!summed)
        return std::nullopt;
    if (negative < 0) {
        qWarning("Simulation file: an element with %d nodes.", negative);
        return std::nullopt;
    }
    return total;
}

// The file's node numbers, from 1, as indexes from 0; nothing when `stop`
// ends the pass or (with a warning) a number lies outside the nodes.
std::optional<std::vector<int>> NodeIndexes(const HydrocodeFileData& file, long long total, const MeshWorkStop& stop)
{
    // `total` must already have been compared with the size of elementNodes, as it sizes the
    // reservation and bounds the index k.
    std::vector<int> indexes;
    indexes.reserve(static_cast<std::size_t>(total));
    bool outside = false;
    const bool done = InMeshPieces(static_cast<std::size_t>(total), stop, [&](std::size_t first, std::size_t end) {
        // The first bad entry ends the work: later pieces find `outside` set and do nothing, so
        // there is one warning at most.
        for (std::size_t k = first; k < end && !outside; ++k) {
            const int node = file.elementNodes[k];
            // With 4 nodes, entry 4 becomes index 3, while 0 and 5 are refused.
            outside = node < 1 || node > file.numNodes;
            if (outside)
                qWarning("Simulation file: connectivity entry %zu is node %d of %d nodes.", k + 1, node, file.numNodes);
            else
                indexes.push_back(node - 1);
        }
    });
    if (!done || outside)
        return std::nullopt;
    return indexes;
}

// The node counts, and the position of each element's first node; false
// when `stop` ends the pass.
bool TakeElements(const std::vector<int>& nodesPerElement, HydroMesh& mesh, const MeshWorkStop& stop)
{
    mesh.nodesPerElement.reserve(nodesPerElement.size());
    mesh.elementStart.reserve(nodesPerElement.size());
    // Running sum of the counts: 4, 3 and 4 nodes give the starts 0, 4 and 7. An int is enough
    // because the caller has matched the total with the file's int entry count.
    int start = 0;
    return InMeshPieces(nodesPerElement.size(), stop, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            mesh.nodesPerElement.push_back(nodesPerElement[i]);
            mesh.elementStart.push_back(start);
            start += nodesPerElement[i];
        }
    });
}

}  // namespace

std::optional<HydroMesh> CheckedHydroMesh(const HydrocodeFileData& file, const MeshWorkStop& stop)
{
    if (!ElementCountFits(file))
        return std::nullopt;
    const std::optional<long long> total = NodeTotal(file.nodesPerElement, stop);
    if (!total)
        return std::nullopt;
    // The total has to equal the declared length and also fit in the entries really held.
    // NodeTotal has refused negative counts, so the cast keeps the value.
    if (*total != file.numConnectivityEntries || static_cast<std::size_t>(*total) > file.elementNodes.size()) {
        qWarning("Simulation file: %d connectivity entries of %zu held, but the elements have %lld nodes.",
                 file.numConnectivityEntries, file.elementNodes.size(), *total);
        return std::nullopt;
    }
    std::optional<std::vector<int>> connectivity = NodeIndexes(file, *total, stop);
    if (!connectivity)
        return std::nullopt;
    HydroMesh mesh;
    mesh.numNodes = file.numNodes;
    mesh.connectivity = std::move(*connectivity);
    if (!TakeElements(file.nodesPerElement, mesh, stop))
        return std::nullopt;
    return mesh;
}

std::optional<HydroMesh> CopiedMesh(const HydroMesh& mesh, const MeshWorkStop& stop)
{
    HydroMesh copy;
    copy.numNodes = mesh.numNodes;
    copy.nodesPerElement.reserve(mesh.nodesPerElement.size());
    copy.elementStart.reserve(mesh.elementStart.size());
    copy.connectivity.reserve(mesh.connectivity.size());
    if (!InMeshPieces(mesh.nodesPerElement.size(), stop, [&](std::size_t first, std::size_t end) {
            for (std::size_t e = first; e < end; ++e) {
                // The starts can be copied unchanged because the nodes are appended in the same
                // element order, without gaps.
                const auto start = mesh.connectivity.begin() + mesh.elementStart[e];
                copy.nodesPerElement.push_back(mesh.nodesPerElement[e]);
                copy.elementStart.push_back(mesh.elementStart[e]);
                copy.connectivity.insert(copy.connectivity.end(), start, start + mesh.nodesPerElement[e]);
            }
        }))
        return std::nullopt;
    return copy;
}

namespace {

// Whether every element has two nodes; nothing when `stop` ends the look.
std::optional<bool> AllLines(const HydroMesh& mesh, const MeshWorkStop& stop)
{
    bool lines = true;
    if (!InMeshPieces(mesh.nodesPerElement.size(), stop, [&](std::size_t first, std::size_t end) {
            // Once a piece holds another count, `lines` stays false and later pieces are not
            // searched. A mesh without elements counts as all lines.
            lines = lines && std::all_of(mesh.nodesPerElement.begin() + static_cast<std::ptrdiff_t>(first),
                                         mesh.nodesPerElement.begin() + static_cast<std::ptrdiff_t>(end),
                                         [](int count) { return count == kLineNodes; });
        }))
        return std::nullopt;
    return lines;
}

}  // namespace

std::optional<ZoneOrder> SortZonesByCentre(const HydroMesh& mesh, std::span<const double> positions,
                                           const MeshWorkStop& stop)
{
    const std::optional<bool> lines = AllLines(mesh, stop);
    if (!lines)
        return std::nullopt;
    if (!*lines) {
        qWarning("Simulation file: a one-dimensional mesh needs %d nodes per element.", kLineNodes);
        return std::nullopt;
    }
    // Node indexes lie below numNodes, so this one test covers the position lookups below.
    if (positions.size() < static_cast<std::size_t>(mesh.numNodes)) {
        qWarning("Simulation file: %zu node positions for %d nodes.", positions.size(), mesh.numNodes);
        return std::nullopt;
    }
    const auto elements = static_cast<std::size_t>(mesh.ElementCount());
    std::vector<double> centres;
    centres.reserve(elements);
    ZoneOrder order;
    order.zones.reserve(elements);
    if (!InMeshPieces(elements, stop, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                // With two nodes in each element, element i starts at entry 2 * i, so elementStart
                // is not needed: element 3 has entries 6 and 7.
                const auto a = static_cast<std::size_t>(mesh.connectivity[kLineNodes * i]);
                const auto b = static_cast<std::size_t>(mesh.connectivity[kLineNodes * i + 1]);
                centres.push_back((positions[a] + positions[b]) * 0.5);
                order.zones.push_back(static_cast<int>(i));
            }
        }))
        return std::nullopt;
    // The indexes are sorted, not the centres, which must stay in file order while the comparison
    // looks them up. Centres 2.5, 0.5 and 1.5 give zones 1, 2, 0.
    const auto byCentre = [&centres](int a, int b) {
        return centres[static_cast<std::size_t>(a)] < centres[static_cast<std::size_t>(b)];
    };
    if (!SortInMeshPieces(order.zones, byCentre, stop))
        return std::nullopt;
    order.centres.reserve(elements);
    if (!InMeshPieces(elements, stop, [&](std::size_t first, std::size_t end) {
            // Only now are the centres gathered in sorted order, so that centres[i] belongs to
            // zones[i].
            for (std::size_t i = first; i < end; ++i)
                order.centres.push_back(centres[static_cast<std::size_t>(order.zones[i])]);
        }))
        return std::nullopt;
    return order;
}

std::optional<std::vector<double>> NodeCoordinates(std::span<const double> positions, int numNodes,
                                                   int numDimensions, const MeshWorkStop& stop)
{
    const auto nodes = static_cast<std::size_t>(std::max(numNodes, 0));
    // Two values per node are needed; values of a third dimension are accepted but not used, as z
    // is set to 0.
    if (numDimensions < 2 || positions.size() < 2 * nodes) {
        qWarning("Simulation file: %zu node positions in %d dimensions for %d nodes.", positions.size(),
                 numDimensions, numNodes);
        return std::nullopt;
    }
    std::vector<double> coordinates;
    coordinates.reserve(3 * nodes);
    if (!InMeshPieces(nodes, stop, [&](std::size_t first, std::size_t end) {
            // The y values start at `nodes`: with 3 nodes, node 1 takes x from position 1 and y
            // from position 4.
            for (std::size_t i = first; i < end; ++i)
                coordinates.insert(coordinates.end(), {positions[i], positions[nodes + i], 0.0});
        }))
        return std::nullopt;
    return coordinates;
}

std::optional<PlanePoint> ElementCentre(const HydroMesh& mesh, std::span<const double> coordinates, int element)
{
    if (element < 0 || element >= mesh.ElementCount())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(element);
    const int count = mesh.nodesPerElement[index];
    // An element without nodes would lead to a division by zero below, and coordinates has to hold
    // three values for each node of the mesh.
    if (count < 1 || coordinates.size() < 3 * static_cast<std::size_t>(std::max(mesh.numNodes, 0)))
        return std::nullopt;
    PlanePoint centre;
    // Sums over the element's own nodes, then divides: corners (0, 0), (3, 0) and (0, 3) give (1,
    // 1). A node listed twice counts twice.
    for (int k = 0; k < count; ++k) {
        const auto node = static_cast<std::size_t>(mesh.connectivity[static_cast<std::size_t>(mesh.elementStart[index] + k)]);
        centre.x += coordinates[3 * node];
        centre.y += coordinates[3 * node + 1];
    }
    centre.x /= count;
    centre.y /= count;
    return centre;
}

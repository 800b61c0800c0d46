#pragma once
// Small meshes in LoadSpatialGrid's own argument layout, and calls of the
// engine's grid entry points that return what they reported.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/los/grid_intersection.h"
#include "engine/los/ve_vector.h"
#include "engine/state/engine_error.h"
#include "tests/support/temp_dir.h"

namespace grid_test {

// The current directory, where the grid writes its reports, is a fresh
// temporary one for the life of the object.
class InTempDirectory {
public:
    InTempDirectory() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(m_dir.path()); }
    ~InTempDirectory() { std::filesystem::current_path(m_previous); }
    InTempDirectory(const InTempDirectory&) = delete;
    InTempDirectory& operator=(const InTempDirectory&) = delete;
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    didevod::test::TempDir m_dir;
    std::filesystem::path m_previous;
};

struct GridMesh {
    int geometry = 311;
    int dimensions = 3;
    int inputType = 1;
    int overlappingWallsFlag = 0;
    std::vector<std::array<double, 3>> nodes;
    std::vector<std::vector<int>> elements;  // 1-based node indices
    std::vector<int> elementsInBlock;        // empty: one block of every element
    std::vector<int> nodesPerElementInBlock;  // empty: the largest element's count in every block
    std::array<double, 6> limits = {-1e30, 1e30, -1e30, 1e30, -1e30, 1e30};
};

struct EngineReport {
    bool raised = false;
    int code = 0;
    std::string message;
};

inline void ClearEngineError()
{
    engine_error_state = engine_error_record{};
    reset_engine_message_buffer();
}

inline EngineReport TakeEngineError()
{
    EngineReport report;
    report.raised = engine_error_state.error_flag;
    report.code = engine_error_state.error_code;
    report.message = std::string(engine_error_state.trimmed_message());
    ClearEngineError();
    return report;
}

struct LoadResult {
    double size = -7;  // what argument 15 held after the call; -7 before
    EngineReport error;
};

inline LoadResult Load(const GridMesh& mesh, int debug = 0)
{
    const int numElements = static_cast<int>(mesh.elements.size());
    const int numNodes = static_cast<int>(mesh.nodes.size());
    std::vector<std::int32_t> elementsInBlock(mesh.elementsInBlock.begin(), mesh.elementsInBlock.end());
    if (elementsInBlock.empty())
        elementsInBlock.push_back(numElements);
    std::vector<std::int32_t> nodesPerElement(mesh.nodesPerElementInBlock.begin(), mesh.nodesPerElementInBlock.end());
    if (nodesPerElement.empty()) {
        std::size_t largest = 0;
        for (const auto& element : mesh.elements)
            largest = std::max(largest, element.size());
        nodesPerElement.assign(elementsInBlock.size(), static_cast<std::int32_t>(largest));
    }
    std::vector<std::int32_t> nodesForElement;
    std::vector<std::int32_t> nodeIndices;
    for (const auto& element : mesh.elements) {
        nodesForElement.push_back(static_cast<std::int32_t>(element.size()));
        for (std::size_t k = 0; k < 8; ++k)
            nodeIndices.push_back(k < element.size() ? element[k] : 0);
    }
    std::vector<double> positions;
    for (const auto& node : mesh.nodes)
        positions.insert(positions.end(), node.begin(), node.end());
    const std::int32_t numBlocks = static_cast<std::int32_t>(elementsInBlock.size());
    LoadResult result;
    ClearEngineError();
    LoadSpatialGrid(debug, mesh.geometry, mesh.inputType, mesh.overlappingWallsFlag, mesh.dimensions, numBlocks,
                    numElements, numNodes, nodesPerElement.data(), elementsInBlock.data(), nodesForElement.data(),
                    nodeIndices.data(), positions.data(), mesh.limits.data(), result.size);
    result.error = TakeEngineError();
    return result;
}

struct TracedPoint {
    VEVector position;
    int element = 0;
    int copy = 0;
};

struct LineQuery {
    VEVector start;
    VEVector end;
    int startElement = -1;
    int los = 1;
    int inputType = 1;
    int copies = 1;
    int maxPoints = max_crossings_per_los;
};

struct TraceResult {
    int count = -7;  // what argument 8 held after the call; -7 before
    std::vector<TracedPoint> points;
    EngineReport error;
    bool outputsUntouched = true;  // arguments 9 to 11 kept their sentinels
};

constexpr std::int32_t kSentinelIndex = -123;
constexpr double kSentinelPosition = -4.5e6;

inline TraceResult Trace(const LineQuery& query)
{
    std::int32_t los = query.los;
    std::int32_t max = query.maxPoints;
    std::int32_t inputType = query.inputType;
    std::int32_t copies = query.copies;
    los_point start = {query.start.x, query.start.y, query.start.z};
    los_point end = {query.end.x, query.end.y, query.end.z};
    std::int32_t startElement = query.startElement;
    TraceResult result;
    std::vector<std::int32_t> elements(64, kSentinelIndex);
    std::vector<std::int32_t> copyIndices(64, kSentinelIndex);
    std::vector<double> positions(3 * 64, kSentinelPosition);
    ClearEngineError();
    GetIntersectionOfLineWithGrid(los, max, inputType, copies, start, end, startElement, result.count,
                                  elements.data(), copyIndices.data(), positions.data());
    result.error = TakeEngineError();
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (elements[k] != kSentinelIndex || copyIndices[k] != kSentinelIndex ||
            positions[3 * k] != kSentinelPosition)
            result.outputsUntouched = false;
    }
    if (!result.error.raised) {
        for (int k = 0; k < result.count && k < 64; ++k) {
            const auto i = static_cast<std::size_t>(k);
            result.points.push_back(
                {VEVector(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]), elements[i], copyIndices[i]});
        }
    }
    return result;
}

inline TraceResult Trace(const VEVector& start, const VEVector& end, int startElement = -1)
{
    LineQuery query;
    query.start = start;
    query.end = end;
    query.startElement = startElement;
    return Trace(query);
}

// Sum of the lengths between consecutive points.
inline double SegmentSum(const std::vector<TracedPoint>& points)
{
    double sum = 0;
    for (std::size_t k = 1; k < points.size(); ++k)
        sum += (points[k].position - points[k - 1].position).Length();
    return sum;
}

// The fixtures.

inline GridMesh UnitCube()
{
    GridMesh mesh;
    mesh.nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    mesh.elements = {{1, 2, 3, 4, 5, 6, 7, 8}};
    return mesh;
}

// An n x n x n block of unit cubes: faces shared across x, y and z.
inline GridMesh BlockOfCubes(int n)
{
    GridMesh mesh;
    const int side = n + 1;
    for (int z = 0; z <= n; ++z)
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x)
                mesh.nodes.push_back({double(x), double(y), double(z)});
    auto node = [side](int x, int y, int z) { return 1 + x + side * (y + side * z); };
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                mesh.elements.push_back({node(x, y, z), node(x + 1, y, z), node(x + 1, y + 1, z), node(x, y + 1, z),
                                         node(x, y, z + 1), node(x + 1, y, z + 1), node(x + 1, y + 1, z + 1),
                                         node(x, y + 1, z + 1)});
    return mesh;
}

// Two unit cubes side by side along x; in two blocks unless told otherwise.
inline GridMesh TwoCubes(bool twoBlocks = true)
{
    GridMesh mesh;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                mesh.nodes.push_back({double(i), double(j), double(k)});
    mesh.elements = {{1, 2, 5, 4, 7, 8, 11, 10}, {2, 3, 6, 5, 8, 9, 12, 11}};
    if (twoBlocks)
        mesh.elementsInBlock = {1, 1};
    return mesh;
}

// Planar slabs x = 0..1 and 1..2 in two blocks.
inline GridMesh Slabs()
{
    GridMesh mesh;
    mesh.geometry = 111;
    mesh.dimensions = 1;
    mesh.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    mesh.elements = {{1, 2}, {2, 3}};
    mesh.elementsInBlock = {1, 1};
    return mesh;
}

// Spherical shells between the radii given (node positions).
inline GridMesh Shells(const std::vector<double>& radii = {0, 1, 2, 3})
{
    GridMesh mesh;
    mesh.geometry = 131;
    mesh.dimensions = 1;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        mesh.nodes.push_back({radii[i], 0, 0});
        if (i > 0)
            mesh.elements.push_back({int(i), int(i) + 1});
    }
    return mesh;
}

// Rings r = 0..1 and 1..2, z from -5 to 5.
inline GridMesh Rings()
{
    GridMesh mesh;
    mesh.geometry = 121;
    mesh.dimensions = 1;
    mesh.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    mesh.elements = {{1, 2}, {2, 3}};
    mesh.limits = {-1e30, 1e30, -1e30, 1e30, -5, 5};
    return mesh;
}

// An n x n RZ mesh of unit cells: node (i, j) at (r, z) = (i, j), element
// (i, j) numbered 1 + i + n j.
inline GridMesh RZGrid(int n)
{
    GridMesh mesh;
    mesh.geometry = 221;
    mesh.dimensions = 2;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh.nodes.push_back({double(i), double(j), 0});
    auto node = [n](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            mesh.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
    return mesh;
}

// An n x n RZ mesh of unit cells in which every tenth column (r from 10 k
// to 10 k + 1) is split at mid-height: the cells beside it face two half
// faces across one full face (T-junctions). The overlapping-walls flag is
// set.
inline GridMesh RZGridWithTJunctions(int n)
{
    GridMesh mesh;
    mesh.geometry = 221;
    mesh.dimensions = 2;
    mesh.overlappingWallsFlag = 1;
    auto node = [n](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh.nodes.push_back({double(i), double(j), 0});
    // Mid-height nodes on both sides of each split column.
    std::vector<int> midNode((n + 1) * n, 0);
    for (int c = 0; c < n; c += 10)
        for (int i = c; i <= c + 1 && i <= n; ++i)
            for (int j = 0; j < n; ++j) {
                mesh.nodes.push_back({double(i), j + 0.5, 0});
                midNode[i + (n + 1) * j] = static_cast<int>(mesh.nodes.size());
            }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (i % 10 != 0) {
                mesh.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
                continue;
            }
            const int innerMid = midNode[i + (n + 1) * j];
            const int outerMid = midNode[i + 1 + (n + 1) * j];
            mesh.elements.push_back({node(i, j), node(i + 1, j), outerMid, innerMid});
            mesh.elements.push_back({innerMid, outerMid, node(i + 1, j + 1), node(i, j + 1)});
        }
    return mesh;
}

// The (r, z) box of an RZ element: lowest and highest r and z of its nodes.
struct RZBox {
    double rlo;
    double rhi;
    double zlo;
    double zhi;
};

inline RZBox ElementBox(const GridMesh& mesh, int element)
{
    RZBox box = {1e30, -1e30, 1e30, -1e30};
    for (int index : mesh.elements[static_cast<std::size_t>(element - 1)]) {
        const auto& p = mesh.nodes[static_cast<std::size_t>(index - 1)];
        box = {std::min(box.rlo, p[0]), std::max(box.rhi, p[0]), std::min(box.zlo, p[1]), std::max(box.zhi, p[1])};
    }
    return box;
}

inline GridMesh RZTriangle()
{
    GridMesh mesh;
    mesh.geometry = 221;
    mesh.dimensions = 2;
    mesh.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.elements = {{1, 2, 3}};
    return mesh;
}

// A (r 0..1, z 0..2) faces B (r 1..2, z 0..1) and C (r 1..2, z 1..2)
// across r = 1.
inline GridMesh RZTJunctionAcrossR()
{
    GridMesh mesh;
    mesh.geometry = 221;
    mesh.dimensions = 2;
    mesh.overlappingWallsFlag = 1;
    mesh.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
    mesh.elements = {{1, 2, 7, 6}, {2, 3, 5, 4}, {4, 5, 8, 7}};
    return mesh;
}

// A (r 0..2, z 0..1) faces B (r 0..1, z 1..2) and C (r 1..2, z 1..2)
// across z = 1.
inline GridMesh RZTJunctionAcrossZ()
{
    GridMesh mesh;
    mesh.geometry = 221;
    mesh.dimensions = 2;
    mesh.overlappingWallsFlag = 1;
    mesh.nodes = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
    mesh.elements = {{1, 2, 3, 4}, {4, 5, 7, 6}, {5, 3, 8, 7}};
    return mesh;
}

// One slice x 1..2, y -0.5..0.5, z -1..1 of a pie.
inline GridMesh PieSlice()
{
    GridMesh mesh;
    mesh.geometry = 212;
    mesh.dimensions = 2;
    mesh.nodes = {{1, -0.5, 0}, {2, -0.5, 0}, {2, 0.5, 0}, {1, 0.5, 0}};
    mesh.elements = {{1, 2, 3, 4}};
    mesh.limits = {-1e30, 1e30, -1e30, 1e30, -1, 1};
    return mesh;
}

}  // namespace grid_test

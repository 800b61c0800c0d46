// The engine's entry points to the volume-element grid. They own the one
// grid of the process, hand the engine's arrays to it and turn its failures
// into engine errors; the grid itself never raises anything.

#include <algorithm>
#include <memory>
#include <span>

#include "engine/los/grid_failure.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/spatial_grid_mesh.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/runtime/pass_error_to_engine.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_workers.h"

namespace {

// Used for every failure the grid reports as a bare text and for a query without a usable grid.
// TraceLine brings its own code with its failures.
constexpr int kGeometryFailureCode = 9999;
// Crossings that outweigh waking a thread to trace them.
constexpr std::int64_t kLeastCrossingsPerThread = 4096;

// Never destroyed: a grid of millions of elements takes seconds to take
// apart, which a process that ends need not spend (a stopped run ends
// within a second).
std::unique_ptr<VolumeElementDataset>& current_grid()
{
    // Made on first use. Only the holder lives as long as the process; the grid in it is still
    // replaced, and the old one freed, by LoadSpatialGrid.
    static auto* const grid = new std::unique_ptr<VolumeElementDataset>;
    return *grid;
}

// For any other geometry type the engine's overlapping-walls flag has no effect.
bool OverlappingWallsHonoured(int geometryType)
{
    return geometryType == 211 || geometryType == 212 || geometryType == 221;
}

// For the entry points that raise at once. A null return means the error is already with the
// engine, and the caller has only to return without writing its outputs.
const VolumeElementDataset* UsableGridOrRaise(const char* noGridText)
{
    const VolumeElementDataset* grid = current_spatial_grid();
    // Both tests are needed: before the first load there is no grid, and after a failed or stopped
    // load there is one that must not be queried.
    if (grid == nullptr || !grid->IsUsable()) {
        PassErrorToEngine(kGeometryFailureCode, noGridText);
        return nullptr;
    }
    return grid;
}

// Checks the mesh, sizes the grid and builds it; throws the failure text.
// The size is written as soon as it is known, before the elements are
// checked and built.
void BuildGrid(VolumeElementDataset& grid, const SpatialGridMesh& mesh, int overlappingWallsFlag,
               double& characteristicSize, abort_poll& poll)
{
    if (const char* fault = FindSpatialGridMeshFault(mesh, poll))
        throw fault;
    // Kept in a local until the calculation has succeeded, so a failure here leaves the caller's
    // size as it was.
    double size = 0;
    if (!CalcCharacteristicSize(mesh, size, poll))
        throw "Exception thrown in LoadSpatialGrid:  Characteristic grid size <= 0.  Check definition of Node Positions.";
    characteristicSize = size;
    if (const char* fault = FindSpatialGridElementFault(mesh, poll))
        throw fault;
    // The flag must be exactly 1 and the geometry must honour it: flag 1 with geometry 211 gives
    // true, flag 2 with 211 or flag 1 with any unlisted type gives false.
    grid.SetOverlappingWallsFlag(overlappingWallsFlag == 1 && OverlappingWallsHonoured(mesh.geometryType));
    const auto numBlocks = static_cast<std::size_t>(mesh.numBlocks);
    grid.SetupBlocks(mesh.geometryType, std::span(mesh.elementsInBlock, numBlocks),
                     std::span(mesh.nodesPerElementInBlock, numBlocks));
    grid.SetCoordinateLimits(mesh.coordinateLimits);
    grid.SetInputType(mesh.inputType);
    grid.SetCharacteristicSize(size);
    grid.SetupGrid(mesh, poll);
}

// Gathers the scalar arguments of both line queries into the form TraceLine takes, so that the two
// entry points cannot differ in how they fill it.
GridLineQuery LineQuery(std::int32_t los, std::int32_t maxCrossings, std::int32_t inputType, std::int32_t copies,
                        const los_point& start, const los_point& end, std::int32_t startZone)
{
    GridLineQuery query;
    // The line number travels as the zone, because for input type 3 it selects the block to
    // intersect.
    query.zone = los;
    query.inputType = inputType;
    query.numCopies = copies;
    query.maxNumPts = maxCrossings;
    query.start = VEVector(start[0], start[1], start[2]);
    query.end = VEVector(end[0], end[1], end[2]);
    query.startVolElem = startZone;
    return query;
}

}  // namespace

// The pointer is borrowed: the next LoadSpatialGrid frees the grid behind it, so it must not be
// kept across a load or used while one runs.
const VolumeElementDataset* current_spatial_grid()
{
    return current_grid().get();
}

void LoadSpatialGrid(const std::int32_t& debug, const std::int32_t& geometry_type, const std::int32_t& input_data_type,
                     const std::int32_t& overlapping_walls_flag, const std::int32_t& num_dimensions,
                     const std::int32_t& num_blocks, const std::int32_t& num_zones, const std::int32_t& num_nodes,
                     const std::int32_t* nodes_per_element_in_block, const std::int32_t* elements_in_block,
                     const std::int32_t* nodes_for_element, const std::int32_t* node_indices,
                     const double* node_positions, const double* cutoffs, double& characteristic_grid_size)
{
    std::unique_ptr<VolumeElementDataset>& grid = current_grid();
    const SpatialGridMesh mesh{geometry_type,   input_data_type,      num_dimensions, num_blocks,
                               num_zones,       num_nodes,            nodes_per_element_in_block,
                               elements_in_block, nodes_for_element,  node_indices,
                               node_positions,  cutoffs};
    // One poll serves both the taking apart of the old grid and the build of the new one.
    abort_poll poll;
    try {
        // The previous step's grid, in pieces: a stop leaves the rest of it
        // to the next load.
        if (grid)
            grid->TakeApart(poll);
        // Stored before it is built, so a build that fails leaves this new, unusable grid in place
        // for the queries to refuse. When TakeApart is stopped, this line is not reached and the
        // old grid stays for the next load.
        grid = std::make_unique<VolumeElementDataset>();
        if (debug > 0)
            grid->SetDebugFlag(true);
        BuildGrid(*grid, mesh, overlapping_walls_flag, characteristic_grid_size, poll);
    } catch (const char* text) {
        PassErrorToEngine(kGeometryFailureCode, text);
    } catch (const GridSetupStopped&) {
        // The request is answered and the step ends with the grid unusable;
        // it is taken apart by the next load, not while the run ends.
    }
}

// The rotated copy of each crossing is not passed on here; a caller that needs it has to use
// GetIntersectionOfLineWithGrid.
line_of_sight_trace trace_line_of_sight(std::int32_t los, std::int32_t max_crossings, std::int32_t input_data_type,
                                        std::int32_t num_repeating_sectors, const los_point& start,
                                        const los_point& end)
{
    line_of_sight_trace result;
    const VolumeElementDataset* grid = current_spatial_grid();
    if (grid == nullptr || !grid->IsUsable()) {
        result.code = kGeometryFailureCode;
        result.message = "Exception thrown in GetIntersectionOfLineWithGrid:  no spatial grid loaded";
        return result;
    }
    // Not const, so that the two strings can be moved out below. The -1 marks the start element as
    // unknown.
    GridLineTrace trace =
        grid->TraceLine(LineQuery(los, max_crossings, input_data_type, num_repeating_sectors, start, end, -1));
    // A negative count stands for no count at all and becomes 0 here, while
    // GetIntersectionOfLineWithGrid then leaves its argument unwritten.
    result.count = std::max(trace.numPts, 0);
    result.code = trace.code;
    result.message = std::move(trace.message);
    result.report = std::move(trace.report);
    result.zones.reserve(trace.crossings.size());
    // Positions are stored flat, so 40 crossings need 40 zones and 120 coordinates.
    result.positions.reserve(3 * trace.crossings.size());
    for (const GridCrossing& crossing : trace.crossings) {
        result.zones.push_back(crossing.volElem);
        result.positions.insert(result.positions.end(),
                                {crossing.position.x, crossing.position.y, crossing.position.z});
    }
    return result;
}

std::int32_t team_for_traces(std::int64_t lines)
{
    const VolumeElementDataset* grid = current_spatial_grid();
    // With no grid, or one without elements, a line counts as a single crossing, which keeps the
    // work estimate from falling to zero.
    const std::int64_t crossingsPerLine = grid != nullptr ? std::max(grid->GetNumVolElems(), 1) : 1;
    // The product is formed in 64 bits: 100000 lines over 1000000 elements give 1e11, more than 32
    // bits hold.
    const std::int32_t team = team_for_work(lines * crossingsPerLine, kLeastCrossingsPerThread);
    // Cuts the team to the number of lines, with at least one member: for a team of 8, 3 lines
    // give 3, 100 lines give 8 and 0 lines give 1.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(lines, 1, team));
}

void raise_line_trace_failure(const line_of_sight_trace& trace)
{
    // A failure without a report leaves the veds.errors of an earlier one as it is.
    if (!trace.report.empty())
        WriteGridErrorReport(trace.report);
    PassErrorToEngine(trace.code, trace.message);
}

void GetIntersectionOfLineWithGrid(std::int32_t& los, std::int32_t& max_crossings, std::int32_t& input_data_type,
                                   std::int32_t& num_repeating_sectors, los_point& start, los_point& end,
                                   std::int32_t& start_zone, std::int32_t& num_crossings, std::int32_t* zones,
                                   std::int32_t* copy_indices, double* points)
{
    const VolumeElementDataset* grid =
        UsableGridOrRaise("Exception thrown in GetIntersectionOfLineWithGrid:  no spatial grid loaded");
    if (grid == nullptr)
        return;
    const GridLineTrace trace =
        grid->TraceLine(LineQuery(los, max_crossings, input_data_type, num_repeating_sectors, start, end, start_zone));
    // Stands before the failure test so that a line with too many points still returns how many it
    // has.
    if (trace.numPts >= 0)
        num_crossings = trace.numPts;
    if (trace.code != 0) {
        if (!trace.report.empty())
            WriteGridErrorReport(trace.report);
        PassErrorToEngine(trace.code, trace.message);
        return;
    }
    // Reached only when the trace has no failure, so the three arrays are never filled in part.
    // They must have room for each crossing, points for three values apiece: crossing k = 2 fills
    // points[6] to points[8].
    for (std::size_t k = 0; k < trace.crossings.size(); ++k) {
        const GridCrossing& crossing = trace.crossings[k];
        zones[k] = crossing.volElem;
        copy_indices[k] = crossing.copy;
        points[3 * k] = crossing.position.x;
        points[3 * k + 1] = crossing.position.y;
        points[3 * k + 2] = crossing.position.z;
    }
}

void GetAttachedVolElems(const std::int32_t& element, std::int32_t& num_neighbours, std::int32_t* neighbours)
{
    const VolumeElementDataset* grid =
        UsableGridOrRaise("Exception thrown in GetAttachedVolElems:  no spatial grid loaded");
    if (grid == nullptr)
        return;
    try {
        // Only the argument is shifted: the engine's element 1 is index 0 in the grid, and the
        // neighbours go back with the grid's own 0-based numbers.
        const std::vector<int> attached = grid->GetAttachedVolElems(element - 1);
        num_neighbours = static_cast<std::int32_t>(attached.size());
        // Entries of neighbours beyond the count keep what they held.
        std::copy(attached.begin(), attached.end(), neighbours);
    } catch (const char* text) {
        // The text is thrown by the grid's own call, before either output has been written.
        PassErrorToEngine(kGeometryFailureCode, text);
    }
}

#pragma once
// Lines of sight through the simulation mesh: the engine's entry points to
// the volume-element grid (volume_element_dataset.h), which is rebuilt for
// every time step.
//
// LoadSpatialGrid(debug, geometry, input type, overlapping-walls flag,
//   dimensions, blocks, zones, nodes, nodes per element of each block,
//   elements of each block, nodes of each element, node indices (8 per
//   element, 1-based), node positions (x, y, z per node), coordinate limits
//   (lo, hi of each coordinate), size): replaces the grid by one built from
//   the final mesh of a step and returns its characteristic size. The
//   simulation-data input hands the mesh over through
//   engine/hydro/spatial_grid.h. A mesh that cannot be built raises 9999
//   through PassErrorToEngine; the grid is then unusable until the next
//   successful load. The build looks at the abort request by the nodes,
//   elements and walls set up; one it answers leaves the grid unusable
//   without an error (step_stopped() tells).
// get_los_end_points(i, j, start, end): the end points of the line of sight
//   from detector grid point i to backlighter grid point j.
// GetIntersectionOfLineWithGrid(los, max, input_data_type, copies, start,
//   end, start_zone, count, zones, copy_indices, points): the crossings of
//   the line start-end with the grid in order along it. start_zone is the
//   1-based element holding the start point, or negative when unknown (the
//   line is then cut to 100 characteristic sizes about its point nearest
//   the origin). Per point: the 1-based element after it (0 for none), 1 +
//   the rotated copy of the segment ending there, and x, y, z. For the
//   uniform single cell (input type 3) only block `los` is intersected when
//   there is such a block, else every block. More points than max raise
//   code 3 (count still written); other failures raise 9999, and the output
//   arrays are left as they were.
// trace_line_of_sight(los, max, input_data_type, copies, start, end): the
//   same query with the start element unknown, its failure returned with
//   the crossings rather than raised (code 0 for none, 3 or 9999 and the
//   text; no grid loaded is 9999). Reads the grid only: safe from several
//   threads at once. raise_line_trace_failure(trace) then raises the
//   failure as GetIntersectionOfLineWithGrid does (writing its veds.errors
//   report first).
// team_for_traces(lines): the engine's team for tracing `lines` lines at
//   once: a line may cross every element of the grid, so each member gets
//   lines whose crossings outweigh waking a thread, and no member is
//   without a line.
// GetAttachedVolElems(element, count, neighbours): the 0-based neighbours
//   of a 1-based element, one per shared wall (at most 6).
//
// mark_crossed_zones (crossed_zones.h) asks the geometry through the
// installed intersector: GetIntersectionOfLineWithGrid unless a test
// installs a scripted one (nullptr restores it). The ray tables of the
// two-dimensional transfer ask through it as well.

#include "engine/los/detector_values.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int32_t max_crossings_per_los = 100000;

void LoadSpatialGrid(const std::int32_t& debug, const std::int32_t& geometry_type, const std::int32_t& input_data_type,
                     const std::int32_t& overlapping_walls_flag, const std::int32_t& num_dimensions,
                     const std::int32_t& num_blocks, const std::int32_t& num_zones, const std::int32_t& num_nodes,
                     const std::int32_t* nodes_per_element_in_block, const std::int32_t* elements_in_block,
                     const std::int32_t* nodes_for_element, const std::int32_t* node_indices,
                     const double* node_positions, const double* cutoffs, double& characteristic_grid_size);

void get_los_end_points(std::int32_t& detector_point, std::int32_t& backlighter_point, los_point& start,
                        los_point& end);
void GetIntersectionOfLineWithGrid(std::int32_t& los, std::int32_t& max_crossings, std::int32_t& input_data_type,
                                   std::int32_t& num_repeating_sectors, los_point& start, los_point& end,
                                   std::int32_t& start_zone, std::int32_t& num_crossings, std::int32_t* zones,
                                   std::int32_t* copy_indices, double* points);
struct line_of_sight_trace {
    std::int32_t count = 0;             // points found (also when over the limit)
    std::vector<std::int32_t> zones;    // per point: the element after it, 0 for none
    std::vector<double> positions;      // x, y, z per point
    std::int32_t code = 0;
    std::string message;
    std::string report;                 // veds.errors report, may be empty
};
line_of_sight_trace trace_line_of_sight(std::int32_t los, std::int32_t max_crossings, std::int32_t input_data_type,
                                        std::int32_t num_repeating_sectors, const los_point& start,
                                        const los_point& end);
void raise_line_trace_failure(const line_of_sight_trace& trace);
std::int32_t team_for_traces(std::int64_t lines);

void GetAttachedVolElems(const std::int32_t& element, std::int32_t& num_neighbours, std::int32_t* neighbours);

// The current grid, nullptr before the first load; usable (IsUsable) only
// after a load that succeeded.
class VolumeElementDataset;
const VolumeElementDataset* current_spatial_grid();

using line_grid_intersector = decltype(&GetIntersectionOfLineWithGrid);
void set_line_grid_intersector(line_grid_intersector intersector);
line_grid_intersector installed_line_grid_intersector();

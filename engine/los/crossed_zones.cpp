#include "engine/los/crossed_zones.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_values.h"
#include "engine/los/grid_intersection.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/fortran_io.h"
#include "engine/state/held_item_effects.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

line_grid_intersector installed_intersector = &GetIntersectionOfLineWithGrid;

// Lines traced ahead on the engine's threads at once, per thread: enough to
// share out, few enough that their crossings take bounded memory.
constexpr std::int64_t lines_ahead_per_thread = 8;

// Crossings of one line of sight, as the ray geometry returns them; kept
// from one pass to the next.
struct crossing_buffers {
    engine_array<std::int32_t, 1> zones{"intersection_zones"};
    engine_array<std::int32_t, 1> second_indices{"intersection_second_indices"};
    engine_array<double, 2> points{"intersection_points"};
};

crossing_buffers& crossings()
{
    static crossing_buffers buffers;
    return buffers;
}

bool allocate_crossing_buffers(std::string_view owner)
{
    crossing_buffers& buffers = crossings();
    if (buffers.points.allocated())
        return true;
    allocate_i4_1d(buffers.zones, "intersection_zones", owner, max_crossings_per_los, 0);
    allocate_i4_1d(buffers.second_indices, "intersection_second_indices", owner, max_crossings_per_los, 0);
    allocate_r8_2d(buffers.points, "intersection_points", owner, 3, max_crossings_per_los, 0.0);
    return !last_call_failed();
}

void report_ray_geometry_failure(std::string_view routine, std::int32_t los)
{
    const fortran::Format line("('Exception reported in -" + std::string(routine) + "-:  i_los =',I6)");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, line, {los});
    fortran::write_line(main_output_unit, "");
    raise_engine_error(engine_message_buffer.code, engine_message_buffer.terminated_text());
}

// A line of sight, numbered from 0 in the order of the pass: detector grid
// point line / rays + 1, backlighter grid point line % rays + 1.
struct line_index {
    std::int32_t i = 0;
    std::int32_t j = 0;
};

line_index line_of(std::int64_t line)
{
    const std::int64_t rays = std::max(detector_values().num_rays_per_los, 1);
    return {static_cast<std::int32_t>(line / rays + 1), static_cast<std::int32_t>(line % rays + 1)};
}

// Lines first .. first + traces.size() - 1 of the pass, traced ahead where
// the mesh's own geometry answers: a line with a trace that succeeded takes
// its crossings from it, any other line is traced in its turn.
struct lines_ahead {
    std::int64_t first = 0;
    std::vector<std::optional<line_of_sight_trace>> traces;

    const line_of_sight_trace* trace_of(std::int64_t line) const
    {
        if (line < first || line >= first + static_cast<std::int64_t>(traces.size()))
            return nullptr;
        const std::optional<line_of_sight_trace>& trace = traces[static_cast<std::size_t>(line - first)];
        const bool whole = trace && trace->code == 0 && trace->zones.size() == static_cast<std::size_t>(trace->count);
        return whole ? &*trace : nullptr;
    }
};

// The end points of the lines first .. up to the first that fails or
// `count` lines, computed with their errors held back: each line's end
// points are computed again in its turn, which raises them.
std::vector<std::pair<los_point, los_point>> end_points_ahead(std::int64_t first, std::int64_t count)
{
    std::vector<std::pair<los_point, los_point>> ends;
    held_item_effects held_back;
    for (std::int64_t line = first; line < first + count; ++line) {
        line_index index = line_of(line);
        los_point start{};
        los_point end{};
        {
            const held_item_effects::scope held(held_back);
            get_los_end_points(index.i, index.j, start, end);
        }
        if (held_back.errors.record.error_flag)
            break;
        ends.emplace_back(start, end);
    }
    return ends;
}

// Traces lines from `first` of the pass's `lines` ahead on the engine's
// threads (none when a test's scripted geometry answers or a team would not
// pay); returns the lines it has looked at, at least one.
std::int64_t trace_ahead(lines_ahead& ahead, std::int64_t first, std::int64_t lines)
{
    ahead.first = first;
    ahead.traces.clear();
    const std::int64_t count = std::min(lines - first, lines_ahead_per_thread * engine_thread_count());
    const std::int32_t team = team_for_traces(count);
    if (installed_intersector != &GetIntersectionOfLineWithGrid || team < 2)
        return 1;
    const std::vector<std::pair<los_point, los_point>> ends = end_points_ahead(first, count);
    ahead.traces.resize(ends.size());
    const spatial_grid_settings& grid = hydro_input_settings().grid;
    for_each_item(static_cast<std::int64_t>(ends.size()), team, [&](std::int64_t k, std::int32_t) {
        if (abort_request_pending())
            return;
        const auto at = static_cast<std::size_t>(k);
        ahead.traces[at] = trace_line_of_sight(line_of(first + k).i, max_crossings_per_los, grid.input_data_type,
                                               grid.num_repeating_sectors, ends[at].first, ends[at].second);
    });
    return std::max<std::int64_t>(static_cast<std::int64_t>(ends.size()), 1);
}

// The crossings of line (i, j) from start to end, from its trace ahead when
// there is one, else from the installed intersector, into the buffers.
void intersect(std::int32_t i, los_point& start, los_point& end, const line_of_sight_trace* traced,
               std::int32_t& count)
{
    crossing_buffers& buffers = crossings();
    if (traced != nullptr) {
        count = traced->count;
        std::copy(traced->zones.begin(), traced->zones.begin() + count, buffers.zones.data());
        return;
    }
    spatial_grid_settings& grid = hydro_input_settings().grid;
    std::int32_t limit = max_crossings_per_los;
    std::int32_t option = -1;
    installed_intersector(i, limit, grid.input_data_type, grid.num_repeating_sectors, start, end, option, count,
                          buffers.zones.data(), buffers.second_indices.data(), buffers.points.data());
}

// Marks the zones line of sight (i, j) crosses and counts the line and its
// crossings as the work done; false after an error.
bool mark_zones_of_line(std::string_view routine, line_index line, const line_of_sight_trace* traced,
                        engine_array<engine_logical, 1>& marks, std::int32_t& newly_marked, abort_poll& poll)
{
    los_point start{};
    los_point end{};
    std::int32_t i = line.i;
    get_los_end_points(i, line.j, start, end);
    if (last_call_failed())
        return false;
    std::int32_t count = 0;
    intersect(i, start, end, traced, count);
    if (last_call_failed())
        return false;
    if (engine_message_buffer.code != 0) {
        report_ray_geometry_failure(routine, i);
        return false;
    }
    if (count < 0 || count > max_crossings_per_los) {
        raise_bad_value(routine, "num_intersections");
        return false;
    }
    poll.done(1 + count);
    const std::int32_t num_zones = marks.extent(1);
    const crossing_buffers& buffers = crossings();
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t zone = buffers.zones(k);
        if (zone >= 1 && zone <= num_zones && !marks(zone)) {
            marks(zone) = true;
            ++newly_marked;
        }
    }
    return true;
}

}  // namespace

void set_line_grid_intersector(line_grid_intersector intersector)
{
    installed_intersector = intersector != nullptr ? intersector : &GetIntersectionOfLineWithGrid;
}

line_grid_intersector installed_line_grid_intersector()
{
    return installed_intersector;
}

bool mark_crossed_zones(std::string_view routine, engine_array<engine_logical, 1>& marks,
                        std::int32_t& newly_marked)
{
    if (!allocate_crossing_buffers(routine))
        return false;
    const detector_values_type& detector = detector_values();
    const std::int64_t lines = static_cast<std::int64_t>(std::max(detector.num_los, 0)) *
                               std::max(detector.num_rays_per_los, 0);
    abort_poll poll;
    lines_ahead ahead;
    std::int64_t looked_at = 0;  // lines before this one have been traced ahead or left to their turn
    for (std::int64_t line = 0; line < lines; ++line) {
        if (poll.requested())
            return false;
        if (line >= looked_at)
            looked_at = line + trace_ahead(ahead, line, lines);
        if (!mark_zones_of_line(routine, line_of(line), ahead.trace_of(line), marks, newly_marked, poll))
            return false;
    }
    return true;
}

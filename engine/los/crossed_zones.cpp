#include "engine/los/crossed_zones.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_values.h"
#include "engine/los/grid_intersection.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <string>

namespace fortran = didevod::fortran;

namespace {

line_grid_intersector installed_intersector = &GetIntersectionOfLineWithGrid;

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

// Marks the zones line of sight (i, j) crosses and counts the line and its
// crossings as the work done; false after an error.
bool mark_zones_of_line(std::string_view routine, std::int32_t i, std::int32_t j,
                        engine_array<engine_logical, 1>& marks, std::int32_t& newly_marked, abort_poll& poll)
{
    los_point start{};
    los_point end{};
    get_los_end_points(i, j, start, end);
    if (last_call_failed())
        return false;
    spatial_grid_settings& grid = hydro_input_settings().grid;
    crossing_buffers& buffers = crossings();
    std::int32_t limit = max_crossings_per_los;
    std::int32_t option = -1;
    std::int32_t count = 0;
    installed_intersector(i, limit, grid.input_data_type, grid.num_repeating_sectors, start, end, option, count,
                          buffers.zones.data(), buffers.second_indices.data(), buffers.points.data());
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
    abort_poll poll;
    for (std::int32_t i = 1; i <= detector.num_los; ++i)
        for (std::int32_t j = 1; j <= detector.num_rays_per_los; ++j)
            if (poll.requested() || !mark_zones_of_line(routine, i, j, marks, newly_marked, poll))
                return false;
    return true;
}

#include "engine/driver/intersected_zones.h"

#include "engine/driver/kinetics_services.h"
#include "engine/driver/los_services.h"
#include "engine/driver/output_files.h"
#include "engine/driver/phase_support.h"
#include "engine/driver/run_parameters.h"
#include "engine/driver/run_state.h"
#include "engine/driver/service_seam.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_plasma.h"

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view owner = "find_all_intersected_zones";

// Crossings of one line of sight, as the ray geometry returns them.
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

bool allocate_crossing_buffers()
{
    crossing_buffers& buffers = crossings();
    if (buffers.points.allocated())
        return true;
    allocate_i4_1d(buffers.zones, "intersection_zones", owner, max_crossings_per_los, 0);
    allocate_i4_1d(buffers.second_indices, "intersection_second_indices", owner, max_crossings_per_los, 0);
    allocate_r8_2d(buffers.points, "intersection_points", owner, 3, max_crossings_per_los, 0.0);
    return !engine_error_state.error_flag;
}

struct zone_marks {
    engine_array<engine_logical, 1> intersected{"zone_is_intersected"};
    engine_array<engine_logical, 1> dca_material{"this_is_DCA_material"};
};

void report_ray_geometry_failure(std::int32_t los)
{
    fortran::write_line(main_output_unit, "");
    static const fortran::Format line("('Exception reported in -find_all_intersected_zones-:  i_los =',I6)");
    fortran::write_formatted(main_output_unit, line, {los});
    fortran::write_line(main_output_unit, "");
    raise_engine_error(engine_message_buffer.code, engine_message_buffer.terminated_text());
}

// Marks the zones line of sight (i, j) crosses; false after an error.
bool mark_crossed_zones(std::int32_t i, std::int32_t j, zone_marks& marks)
{
    los_point start{};
    los_point end{};
    if (enter_service("get_los_end_points"))
        get_los_end_points(i, j, start, end);
    spatial_grid_settings& grid = hydro_input_settings().grid;
    crossing_buffers& buffers = crossings();
    std::int32_t limit = max_crossings_per_los;
    std::int32_t option = -1;
    std::int32_t count = 0;
    if (enter_service("GetIntersectionOfLineWithGrid"))
        GetIntersectionOfLineWithGrid(i, limit, grid.input_data_type, grid.num_repeating_sectors, start, end, option,
                                      count, buffers.zones.data(), buffers.second_indices.data(),
                                      buffers.points.data());
    if (engine_error_state.error_flag)
        return false;
    if (engine_message_buffer.code != 0) {
        report_ray_geometry_failure(i);
        return false;
    }
    if (count < 0 || count > max_crossings_per_los) {
        raise_bad_value(owner, "num_intersections");
        return false;
    }
    // The mesh of the run sized the marks; a zone number outside it is ignored.
    const std::int32_t num_zones = marks.intersected.extent(1);
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t zone = buffers.zones(k);
        if (zone >= 1 && zone <= num_zones && !marks.intersected(zone)) {
            marks.intersected(zone) = true;
            ++num_intersected_zones;
        }
    }
    return true;
}

// One pass over every line of sight at the current mesh; false after an error.
bool mark_zones_of_all_lines(zone_marks& marks)
{
    const detector_values_type& detector = detector_values();
    for (std::int32_t i = 1; i <= detector.num_detector_grid_points; ++i) {
        for (std::int32_t j = 1; j <= detector.num_backlighter_grid_points; ++j) {
            if (!mark_crossed_zones(i, j, marks))
                return false;
        }
    }
    return true;
}

// Moves the mesh to time `pass` of a time-dependent run; false after an error.
bool load_mesh_of_grid_time(std::int32_t pass)
{
    setup_tdep_temp_dens(pass);
    if (engine_error_state.error_flag)
        return false;
    current_time_index = pass;
    if (enter_service("setup_mesh_n_thermo_props"))
        setup_mesh_n_thermo_props();
    return !engine_error_state.error_flag;
}

std::int32_t number_of_passes()
{
    if (!run_switches().tdep_populations)
        return 1;
    const engine_array<double, 1>& grid = hydro_input_settings().time_dependent_sim_times;
    return grid.allocated() ? grid.extent(1) : 0;
}

void keep_dca_zones_only(zone_marks& marks)
{
    if (enter_service("mark_dca_zones"))
        mark_dca_zones(num_dca_zones, marks.dca_material);
    for (std::int32_t z = 1; z <= marks.intersected.extent(1); ++z) {
        if (marks.intersected(z) && !marks.dca_material(z)) {
            marks.intersected(z) = false;
            --num_intersected_zones;
        }
    }
}

void build_index_arrays(const zone_marks& marks)
{
    const std::int32_t num_zones = marks.intersected.extent(1);
    allocate_i4_1d(intersected_zone_index, "intersected_zone_index", owner, num_intersected_zones, 0);
    allocate_i4_1d(intersected_zone_index_reverse, "intersected_zone_index_reverse", owner, num_zones, 0);
    if (engine_error_state.error_flag)
        return;
    std::int32_t k = 0;
    for (std::int32_t z = 1; z <= num_zones; ++z) {
        if (!marks.intersected(z))
            continue;
        if (++k > num_intersected_zones) {
            raise_engine_error(engine_error_code_exception,
                               "Exception thrown in -find_all_intersected_zones-: Problem calculating intersected zones");
            return;
        }
        intersected_zone_index(k) = z;
        intersected_zone_index_reverse(z) = k;
    }
}

}  // namespace

void find_all_intersected_zones()
{
    reset_engine_message_buffer();
    const std::int32_t num_zones = plasma_module().num_zones;
    zone_marks marks;
    allocate_l4_1d(marks.intersected, "zone_is_intersected", owner, num_zones, false);
    allocate_l4_1d(marks.dca_material, "this_is_DCA_material", owner, num_zones, false);
    if (engine_error_state.error_flag || !allocate_crossing_buffers())
        return;
    num_intersected_zones = 0;
    init2();
    if (engine_error_state.error_flag)
        return;
    const std::int32_t passes = number_of_passes();
    for (std::int32_t pass = 1; pass <= passes; ++pass) {
        if (run_switches().tdep_populations && !load_mesh_of_grid_time(pass))
            return;
        if (!mark_zones_of_all_lines(marks))
            return;
    }
    keep_dca_zones_only(marks);
    build_index_arrays(marks);
}

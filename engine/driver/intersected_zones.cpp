#include "engine/driver/intersected_zones.h"

#include "engine/driver/run_parameters.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/kinetics/nonlocal_zone_setup.h"
#include "engine/los/crossed_zones.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"

namespace {

constexpr std::string_view owner = "find_all_intersected_zones";

struct zone_marks {
    engine_array<engine_logical, 1> intersected{"zone_is_intersected"};
    engine_array<engine_logical, 1> dca_material{"this_is_DCA_material"};
};

// One pass over every line of sight at the current mesh; false after an error.
bool mark_zones_of_all_lines(zone_marks& marks)
{
    if (enter_service("mark_crossed_zones"))
        return mark_crossed_zones(owner, marks.intersected, run_state().num_intersected_zones);
    return !last_call_failed();
}

// Moves the mesh to time `pass` of a time-dependent run; false after an
// error or an answered abort request.
bool load_mesh_of_grid_time(std::int32_t pass)
{
    setup_tdep_temp_dens(pass);
    if (step_stopped())
        return false;
    current_time_index = pass;
    if (enter_service("setup_mesh_n_thermo_props"))
        setup_mesh_n_thermo_props();
    return !step_stopped();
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
        mark_dca_zones(run_state().num_dca_zones, marks.dca_material);
    for (std::int32_t z = 1; z <= marks.intersected.extent(1); ++z) {
        if (marks.intersected(z) && !marks.dca_material(z)) {
            marks.intersected(z) = false;
            --run_state().num_intersected_zones;
        }
    }
}

void build_index_arrays(const zone_marks& marks)
{
    const std::int32_t num_zones = marks.intersected.extent(1);
    allocate_i4_1d(run_state().intersected_zone_index, "intersected_zone_index", owner,
                   run_state().num_intersected_zones, 0);
    allocate_i4_1d(run_state().intersected_zone_index_reverse, "intersected_zone_index_reverse", owner, num_zones, 0);
    if (engine_error_state.error_flag)
        return;
    std::int32_t k = 0;
    for (std::int32_t z = 1; z <= num_zones; ++z) {
        if (!marks.intersected(z))
            continue;
        if (++k > run_state().num_intersected_zones) {
            raise_engine_error(
                engine_error_code_exception,
                "Exception thrown in -find_all_intersected_zones-: Problem calculating intersected zones");
            return;
        }
        run_state().intersected_zone_index(k) = z;
        run_state().intersected_zone_index_reverse(z) = k;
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
    if (engine_error_state.error_flag)
        return;
    run_state().num_intersected_zones = 0;
    init2();
    if (step_stopped())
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

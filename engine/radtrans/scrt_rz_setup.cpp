// The set-up of the RZ short characteristics, once per non-local set-up of
// a time step: angle set, work arrays, traced sides, upwind directions,
// sweep records and orders.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_angle_checks.h"
#include "engine/radtrans/scrt_interpolation_directions.h"
#include "engine/radtrans/scrt_ray_intersections.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/scrt_sweep_plan.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"

namespace {

constexpr std::int32_t geometry_rz = 221;
constexpr std::int32_t setup_timer = 63;

bool failed()
{
    return engine_error_state.error_flag;
}

}  // namespace

// A failed step ends the set-up with the arrays allocated so far in place
// for the step's release, and timer 63 left running.
void scrt_2drz_set_rt_angle_grid()
{
    start_stop_timer(setup_timer, 0);
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (geometry != geometry_rz) return raise_bad_2d_value("geometry_type", geometry, __func__);
    scrt_2drz_plan() = scrt_sweep_plan{};
    set_2d_radtrans_angles();
    if (failed()) return;
    scrt_2drz_cchk_radtrans_angles();
    if (failed()) return;
    scrt_work_arrays& f = scrt_2drz_work();
    f.num_rays = plasma_module().num_zones * angle_set_2d().num_angles_rr_2d_grid;
    alloc_scrt_2drz();
    if (failed()) return;
    scrt_2drz_setup_ray_intsections();
    if (failed()) return;
    scrt_2drz_cchk_ray_intsections();
    if (failed()) return;
    scrt_2drz_get_iangle_interpol();
    if (failed()) return;
    build_scrt_sweep_plan(f, scrt_rz_rules, scrt_2drz_plan());
    scrt_2drz_init_xi();
    scrt_2drz_set_boundary_xi();
    scrt_2drz_get_rt_index_order();
    if (!failed()) start_stop_timer(setup_timer, 1);
}

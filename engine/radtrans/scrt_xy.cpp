// The XY member of the short characteristics: its set-up driver and the
// shared machinery bound to its family, plan and rules.

#include "engine/radtrans/scrt_xy.h"

#include "engine/radtrans/scrt_angle_checks.h"
#include "engine/radtrans/scrt_member_setup.h"
#include "engine/radtrans/scrt_ray_intersections.h"
#include "engine/radtrans/scrt_sweep.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"

namespace {

constexpr std::int32_t geometry_xy = 211;
constexpr std::int32_t setup_timer = 66;
constexpr std::int32_t tracing_timer = 67;
constexpr std::int32_t sweep_timer = 61;

scrt_sweep_member xy_member()
{
    return {"scrt_2dxy_ang_averaged", geometry_xy, sweep_timer, scrt_2dxy_work(), scrt_2dxy_plan(), "<>"};
}

}  // namespace

const scrt_member_rules scrt_xy_rules = {scrt_recorded_side_length, scrt_own_direction_rule,
                                         scrt_continuation::recorded_cells, "<>"};

void scrt_2dxy_set_rt_angle_grid()
{
    scrt_set_up_member({__func__, geometry_xy, setup_timer, scrt_2dxy_work(), scrt_2dxy_plan(), scrt_xy_rules,
                        scrt_2dxy_cchk_radtrans_angles, nullptr, alloc_scrt_2dxy, scrt_2dxy_setup_ray_intsections,
                        scrt_2dxy_cchk_ray_intsections, scrt_2dxy_get_dl_ratios});
}

void scrt_2dxy_setup_ray_intsections()
{
    scrt_setup_recorded_sides({__func__, geometry_xy, tracing_timer,
                               kinetics_settings().scrt_2dxy_num_adjacent_rt_cells, true, scrt_2dxy_work()});
}

void scrt_2dxy_cchk_ray_intsections()
{
    scrt_cchk_recorded_sides(__func__, scrt_2dxy_work());
}

void scrt_2dxy_get_dl_ratios()
{
    scrt_own_direction_ratios(scrt_2dxy_work(), scrt_recorded_side_length);
}

void scrt_2dxy_init_xi()
{
    scrt_init_xi(scrt_2dxy_work());
}

void scrt_2dxy_set_boundary_xi()
{
    scrt_set_boundary_xi(scrt_2dxy_work(), scrt_2dxy_plan());
}

void scrt_2dxy_get_rt_index_order()
{
    build_scrt_sweep_orders(scrt_2dxy_work(), scrt_2dxy_plan());
}

void scrt_2dxy_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity)
{
    scrt_member_ang_averaged(xy_member(), source, kappa, sigma, mean_intensity);
}

void scrt_2dxy_get_ximinus_after(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value)
{
    scrt_member_incoming(xy_member(), kappa, sigma, source, mzon, iangle, value, false);
}

void scrt_2dxy_get_xiplus_before(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value)
{
    scrt_member_incoming(xy_member(), kappa, sigma, source, mzon, iangle, value, true);
}

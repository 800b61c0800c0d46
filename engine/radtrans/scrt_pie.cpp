// The pie-slice member of the short characteristics: its set-up driver,
// its side rule, and the shared machinery bound to its family and plan.

#include "engine/radtrans/scrt_pie.h"

#include "engine/radtrans/scrt_angle_checks.h"
#include "engine/radtrans/scrt_member_setup.h"
#include "engine/radtrans/scrt_sweep.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"

namespace {

constexpr std::int32_t geometry_pie = 212;
constexpr std::int32_t setup_timer = 68;
constexpr std::int32_t sweep_timer = 69;

scrt_sweep_member pie_member()
{
    return {"scrt_2dpi_ang_averaged", geometry_pie, sweep_timer, scrt_2dpi_work(), scrt_2dpi_plan(), "/="};
}

}  // namespace

std::int32_t scrt_pie_side_length(const scrt_work_arrays& f, scrt_side side, std::int32_t mzon,
                                  std::int32_t iangle)
{
    const bool before = side == scrt_side::before;
    const std::int32_t short_cells = kinetics_settings().scrt_2dpi_num_adjacent_rt_cells;
    const std::int32_t s = before ? f.num_start_short_rt_cells(mzon, iangle) : f.num_end_short_rt_cells(mzon, iangle);
    if (s == short_cells) return short_cells;
    return before ? f.num_start_int_pt_slice_1(mzon, iangle) + f.num_start_int_pt_slice_n(mzon, iangle) + 1
                  : f.num_end_int_pt_slice_1(mzon, iangle) + f.num_end_int_pt_slice_n(mzon, iangle) + 1;
}

const scrt_member_rules scrt_pie_rules = {scrt_pie_side_length, scrt_own_direction_rule,
                                          scrt_continuation::pie_slices, "/="};

void scrt_2dpi_set_rt_angle_grid()
{
    scrt_set_up_member({__func__, geometry_pie, setup_timer, scrt_2dpi_work(), scrt_2dpi_plan(), scrt_pie_rules,
                        scrt_2dpi_cchk_radtrans_angles, scrt_2dpi_get_max_num_rt_cells, alloc_scrt_2dpi,
                        scrt_2dpi_setup_ray_intsections, scrt_2dpi_cchk_ray_intsections, scrt_2dpi_get_dl_ratios});
}

void scrt_2dpi_get_dl_ratios()
{
    scrt_own_direction_ratios(scrt_2dpi_work(), scrt_pie_side_length);
}

void scrt_2dpi_init_xi()
{
    scrt_init_xi(scrt_2dpi_work());
}

void scrt_2dpi_set_boundary_xi()
{
    scrt_set_boundary_xi(scrt_2dpi_work(), scrt_2dpi_plan());
}

void scrt_2dpi_get_rt_index_order()
{
    build_scrt_sweep_orders(scrt_2dpi_work(), scrt_2dpi_plan());
}

void scrt_2dpi_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity)
{
    scrt_member_ang_averaged(pie_member(), source, kappa, sigma, mean_intensity);
}

void scrt_2dpi_get_ximinus_after(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value)
{
    scrt_member_incoming(pie_member(), kappa, sigma, source, mzon, iangle, value, false);
}

void scrt_2dpi_get_xiplus_before(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value)
{
    scrt_member_incoming(pie_member(), kappa, sigma, source, mzon, iangle, value, true);
}

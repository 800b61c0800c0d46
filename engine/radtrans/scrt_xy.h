#pragma once
// The XY member of the short characteristics (geometry 211): the RZ method
// (scrt_ray_intersections.h, scrt_sweep_order.h, scrt_sweep.h) on a planar
// mesh of one copy, where a ray takes its incoming value from the
// neighbour cell's ray in its own direction (scrt_own_direction_rule).
// Family scrt_2dxy_work(), plan scrt_2dxy_plan().
//
// scrt_2dxy_set_rt_angle_grid() (short_characteristics.h), under timer 66:
//   refuses a geometry other than 211 (code 1 "FATAL ERROR:  Bad value for
//   <geometry_type>:" I8 "   [Exception thrown in
//   -scrt_2dxy_set_rt_angle_grid-]"), then the angle set, its checks
//   (scrt_angle_checks.h), num_rays = Z x A, the work arrays, the tracing,
//   the recorded-cell checks, the ratios, the sweep records, the markers and
//   the two orders. Stops at the first failure with the timer running.
// scrt_2dxy_setup_ray_intsections(): scrt_setup_recorded_sides with timer
//   67, the run's XY adjacent-cell count, sector copies refused.
// scrt_2dxy_cchk_ray_intsections(): the recorded-cell checks.
// scrt_2dxy_get_dl_ratios(): scrt_own_direction_ratios on the XY family.
// scrt_2dxy_init_xi(), scrt_2dxy_set_boundary_xi(),
//   scrt_2dxy_get_rt_index_order(): the order pass on the XY family
//   (scrt_sweep_order.h).
// scrt_2dxy_ang_averaged(S, kappa, sigma, J) (short_characteristics.h):
//   scrt_member_ang_averaged with geometry 211 and timer 61.
// scrt_2dxy_get_ximinus_after(...), scrt_2dxy_get_xiplus_before(...): one
//   incoming value (scrt_member_incoming).

#include "engine/radtrans/scrt_sweep_plan.h"

#include <cstdint>

extern const scrt_member_rules scrt_xy_rules;

void scrt_2dxy_setup_ray_intsections();
void scrt_2dxy_cchk_ray_intsections();
void scrt_2dxy_get_dl_ratios();
void scrt_2dxy_init_xi();
void scrt_2dxy_set_boundary_xi();
void scrt_2dxy_get_rt_index_order();
void scrt_2dxy_get_ximinus_after(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value);
void scrt_2dxy_get_xiplus_before(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value);

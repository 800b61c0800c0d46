#pragma once
// The two sweep orders of the short characteristics: every ray comes after
// the rays whose leaving intensities it takes at its chord end (the last
// recorded cell's rays in the upwind directions, scrt_sweep_plan.h), so
// that the sweep always finds its incoming values computed.
//
// While the orders are built the six intensity arrays of the family carry
// markers: -2.0 not yet available; 0.0 in the entering array a chord end on
// the grid boundary (vacuum); -1.0 in the entering array an incoming value
// available, in the centre and leaving arrays a ray placed in its order.
//
// scrt_vacuum_boundary(plan, ximinus_after, xiplus_before): 0.0 where a
//   ray's only recorded cell on that side is the outside (-1), or, in pie
//   slices, where the side ends at the boundary at all: the entering minus
//   value at the downwind end, the entering plus value at the upwind end
//   (arrays by ray slot).
// build_scrt_sweep_orders(family, plan): the minus order (incoming side
//   `after`), then the plus order (`before`), by passes over all rays in
//   zone-major order: a ray whose incoming value is available takes the
//   next place; a ray whose upwind cell is the boundary, or whose first ne
//   upwind rays all have their places, is marked available. ne starts at
//   the number of upwind directions and drops by one when a pass changes
//   nothing and rays are left. Writes the family's mzon_/iangle_ index
//   arrays and ray_index arrays and the plan's orders. Failures, code 9999
//   "Exception thrown in -<prefix>get_rt_index_order-: in (-) direction: "
//   (or "(+)") + "loop_counter > 2 * <prefix>num_rays" after 2R passes, or
//   + "ray_index <> <prefix>num_rays" when the passes stall (a circular
//   dependence; "/=" in pie slices, the plan's inequality).
// scrt_init_xi(family): the six intensity arrays to -2.0.
// scrt_set_boundary_xi(family, plan): scrt_vacuum_boundary on the family's
//   arrays.
// scrt_2drz_init_xi(), scrt_2drz_set_boundary_xi(),
//   scrt_2drz_get_rt_index_order(): the three on the RZ family and plan.

#include "engine/radtrans/scrt_sweep_plan.h"
#include "engine/radtrans/scrt_work_arrays.h"

void scrt_vacuum_boundary(const scrt_sweep_plan& plan, double* ximinus_after, double* xiplus_before);
void build_scrt_sweep_orders(scrt_work_arrays& family, scrt_sweep_plan& plan);

void scrt_init_xi(scrt_work_arrays& family);
void scrt_set_boundary_xi(scrt_work_arrays& family, const scrt_sweep_plan& plan);

void scrt_2drz_init_xi();
void scrt_2drz_set_boundary_xi();
void scrt_2drz_get_rt_index_order();

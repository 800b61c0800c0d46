// The set-up of the RZ short characteristics: angle set, work arrays,
// traced sides, upwind directions, sweep records and orders.

#include "engine/radtrans/scrt_angle_checks.h"
#include "engine/radtrans/scrt_interpolation_directions.h"
#include "engine/radtrans/scrt_member_setup.h"
#include "engine/radtrans/scrt_ray_intersections.h"
#include "engine/radtrans/short_characteristics.h"

void scrt_2drz_set_rt_angle_grid()
{
    scrt_set_up_member({__func__, 221, 63, scrt_2drz_work(), scrt_2drz_plan(), scrt_rz_rules,
                        scrt_2drz_cchk_radtrans_angles, nullptr, alloc_scrt_2drz, scrt_2drz_setup_ray_intsections,
                        scrt_2drz_cchk_ray_intsections, scrt_2drz_get_iangle_interpol});
}

// The angle-set checks of the short characteristics.

#include "engine/radtrans/scrt_angle_checks.h"

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/transfer_messages.h"

#include <cmath>
#include <string>

namespace {

// Tests the direction set before short characteristics are traced, with one entry point per family
// and a shared scan of the directions. The RZ entry point first compares the
// interpolated-direction count in its work arrays with the size of the set, so that count must be
// in place beforehand. The first failure raises an engine error and ends the check; the entry
// points return nothing, so callers learn of it from the error state.
constexpr double length_tolerance = 1.0e-4;

// Every y component first, then every length; false after raising.
bool directions_valid(std::string_view routine)
{
    const angle_set_2d_state& set = angle_set_2d();
    const std::int32_t num_angles = set.num_angles_rr_2d_grid;
    for (std::int32_t a = 1; a <= num_angles; ++a)
        if (set.ray_2d_cos_angle(2, a) < 0.0) {
            raise_consistency_error(routine, "negative value for y-component of radtrans angle-direction");
            return false;
        }
    for (std::int32_t a = 1; a <= num_angles; ++a) {
        const double length = std::hypot(set.ray_2d_cos_angle(1, a), set.ray_2d_cos_angle(2, a),
                                         set.ray_2d_cos_angle(3, a));
        // A length of 1.00008 passes and one of 1.00016 is refused.
        if (std::abs(length - 1.0) > length_tolerance) {
            raise_consistency_error(routine, "radtrans angle-direction not normalized to one");
            return false;
        }
    }
    return true;
}

// The checks of a member without interpolated directions.
void check_own_directions(std::string_view routine)
{
    if (angle_set_2d().num_angles_rr_2d_grid <= 0)
        return raise_consistency_error(routine, "num_angles_rr_2d_grid <= 0");
    // The result can be dropped because a failure has already been raised.
    directions_valid(routine);
}

}  // namespace

void scrt_2drz_cchk_radtrans_angles()
{
    const std::string_view routine = __func__;
    const std::int32_t interpolated = scrt_2drz_work().num_angles_interpol;
    const std::int32_t num_angles = angle_set_2d().num_angles_rr_2d_grid;
    if (interpolated < 1 || interpolated > 3)
        return raise_consistency_error(
            routine, "scrt_2drz_num_angles_interpol < 1 .or. scrt_2drz_num_angles_interpol > 3");
    // Placed before the comparison with half the set, which would otherwise report an empty set as
    // too many interpolated directions.
    if (num_angles <= 0) return raise_consistency_error(routine, "num_angles_rr_2d_grid <= 0");
    // The division drops the remainder: 5 directions allow 2 interpolated ones, and a single
    // direction allows none.
    if (interpolated > num_angles / 2)
        return raise_consistency_error(routine, "scrt_2drz_num_angles_interpol > num_angles_rr_2d_grid/2");
    directions_valid(routine);
}

void scrt_2dxy_cchk_radtrans_angles()
{
    check_own_directions(__func__);
}

void scrt_2dpi_cchk_radtrans_angles()
{
    check_own_directions(__func__);
}

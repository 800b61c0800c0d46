// Nearest grid directions at the chord ends of the RZ short
// characteristics.

#include "engine/radtrans/scrt_interpolation_directions.h"

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Below this y component a turned direction is refused; up to it, it is
// taken as positive.
constexpr double negative_y_tolerance = 1.0e-4;
constexpr double length_tolerance = 1.0e-4;

bool failed()
{
    return engine_error_state.error_flag;
}

// The arrays one side of the chords fills.
struct side_targets {
    // The first four arrays are only read; directions, weights and ratios receive the results for
    // each interpolated direction, zone and angle.
    const engine_array<std::int32_t, 2>& count;
    const engine_array<double, 4>& points;
    const engine_array<std::int32_t, 3>& cells;
    const engine_array<double, 2>& beyond;
    engine_array<std::int32_t, 3>& directions;
    engine_array<double, 3>& weights;
    engine_array<double, 3>& ratios;
};

// One ray's side; false after an error.
bool interpolate_side(side_targets side, std::int32_t mzon, std::int32_t angle, std::vector<std::int32_t>& directions,
                      std::vector<double>& weights)
{
    const scrt_work_arrays& f = scrt_2drz_work();
    const angle_set_2d_state& set = angle_set_2d();
    // The count doubles as the index of the side's last point and cell, so it must be at least 1.
    const std::int32_t n = side.count(mzon, angle);
    const std::array<double, 3> point = {side.points(1, n, mzon, angle), side.points(2, n, mzon, angle),
                                         side.points(3, n, mzon, angle)};
    std::array<double, 3> turned = scrt_2drz_adjusted_direction(
        point, {set.ray_2d_cos_angle(1, angle), set.ray_2d_cos_angle(2, angle), set.ray_2d_cos_angle(3, angle)});
    if (turned[1] < -negative_y_tolerance) {
        raise_consistency_error("scrt_2drz_get_iangle_interpol",
                                "negative value for y-component of adjusted angle-direction");
        return false;
    }
    // Rounding can leave a y component just below zero, which the search for the closest
    // directions would refuse: -0.00005 becomes 0.00005, and the length is unchanged.
    turned[1] = std::abs(turned[1]);
    scrt_2drz_get_iangle_closest(turned, directions.data(), weights.data());
    if (failed()) return false;
    const std::int32_t last_cell = side.cells(n, mzon, angle);
    // The search fills no more entries than there are directions, so this loop relies on
    // num_angles_interpol not exceeding them, as scrt_2drz_cchk_radtrans_angles ensures.
    for (std::int32_t j = 1; j <= f.num_angles_interpol; ++j) {
        const std::int32_t direction = directions[static_cast<std::size_t>(j - 1)];
        side.directions(j, mzon, angle) = direction;
        side.weights(j, mzon, angle) = weights[static_cast<std::size_t>(j - 1)];
        // Stays -1 when the side's last cell is -1, as there is then no chord to compare with.
        double ratio = -1.0;
        if (last_cell != -1) {
            const double chord = f.intsected_cell_dl(last_cell, direction);
            // The chord depends on the interpolated direction, so each one has its own ratio: 0.5
            // beyond the point against a chord of 2 gives 0.25. A chord of zero length gives 1
            // instead of a division by zero.
            ratio = chord > 0.0 ? side.beyond(mzon, angle) / chord : 1.0;
        }
        side.ratios(j, mzon, angle) = ratio;
    }
    return true;
}

}  // namespace

// Turns the frame about the z axis until the point has y = 0 and x = rho, so the result holds the
// radial, azimuthal and axial parts of the direction, with its length kept. For point (0, 2, 5)
// and direction (-0.6, 0.8, 0) it is (0.8, 0.6, 0). A point on the axis has no azimuth, and the
// direction is returned as it is.
std::array<double, 3> scrt_2drz_adjusted_direction(const std::array<double, 3>& point,
                                                   const std::array<double, 3>& direction)
{
    const double rho = std::hypot(point[0], point[1]);
    if (rho == 0.0) return direction;
    return {(direction[0] * point[0] + direction[1] * point[1]) / rho,
            (direction[1] * point[0] - direction[0] * point[1]) / rho, direction[2]};
}

// For each ray, takes the last point on one side of the chord, turns the ray's direction into that
// point's frame, and looks up the nearest grid directions with their weights and length ratios.
// The start side is finished for all zones before the end side begins; an error stops both and
// leaves the remaining entries untouched.
void scrt_2drz_get_iangle_interpol()
{
    scrt_work_arrays& f = scrt_2drz_work();
    // Filled by position, so the order must follow the members of side_targets; swapping two
    // arrays of the same type would still compile.
    const side_targets sides[] = {
        {f.num_start_int_pt, f.r_start_int_pt, f.indices_start_int_cell, f.dl_beyond_start_int_cells,
         f.iangle_before, f.wt_iangle_before, f.dl_ratio_before_by_direction},
        {f.num_end_int_pt, f.r_end_int_pt, f.indices_end_int_cell, f.dl_beyond_end_int_cells, f.iangle_after,
         f.wt_iangle_after, f.dl_ratio_after_by_direction},
    };
    const auto interpolated = static_cast<std::size_t>(std::max(f.num_angles_interpol, 1));
    std::vector<std::int32_t> directions(interpolated);
    std::vector<double> weights(interpolated);
    const std::int32_t num_angles = angle_set_2d().num_angles_rr_2d_grid;
    for (const side_targets& side : sides)
        for (std::int32_t mzon = 1; mzon <= plasma_module().num_zones; ++mzon)
            for (std::int32_t angle = 1; angle <= num_angles; ++angle)
                if (!interpolate_side(side, mzon, angle, directions, weights)) return;
}

// Ranks all grid directions by the distance between their tips and that of the given one, and
// weights the nearest by inverse distance. Both outputs need room for num_angles_interpol entries.
void scrt_2drz_get_iangle_closest(const std::array<double, 3>& direction, std::int32_t* directions, double* weights)
{
    const std::string_view routine = __func__;
    if (direction[1] < 0.0)
        return raise_consistency_error(routine, "negative value for y-component of given angle-direction");
    if (std::abs(std::hypot(direction[0], direction[1], direction[2]) - 1.0) > length_tolerance)
        return raise_consistency_error(routine, "given angle-direction not normalized to one");
    const angle_set_2d_state& set = angle_set_2d();
    const std::int32_t num_angles = set.num_angles_rr_2d_grid;
    engine_array<double, 1> norm_dr;
    engine_array<double, 1> norm_dr_sort;
    engine_array<std::int32_t, 1> iangle_sort;
    allocate_r8_1d(norm_dr, "norm_dr", routine, num_angles, 0.0);
    if (!failed()) allocate_r8_1d(norm_dr_sort, "norm_dr_sort", routine, num_angles, 0.0);
    if (!failed()) allocate_i4_1d(iangle_sort, "iangle_sort", routine, num_angles, 0);
    if (failed()) return;
    for (std::int32_t i = 1; i <= num_angles; ++i) {
        // The direction numbers are sorted along with the distances, so that afterwards entry j
        // names the j-th nearest direction.
        iangle_sort(i) = i;
        norm_dr(i) = std::hypot(set.ray_2d_cos_angle(1, i) - direction[0], set.ray_2d_cos_angle(2, i) - direction[1],
                                set.ray_2d_cos_angle(3, i) - direction[2]);
    }
    std::copy(norm_dr.begin(), norm_dr.end(), norm_dr_sort.begin());
    heapsort2(num_angles, norm_dr_sort.data(), iangle_sort.data());
    const std::int32_t count = std::min(scrt_2drz_work().num_angles_interpol, num_angles);
    double sum = 0.0;
    for (std::int32_t j = 1; j <= count; ++j) {
        directions[j - 1] = iangle_sort(j);
        // An exact match takes the whole weight, as its inverse distance would be infinite.
        // Otherwise distances 0.1 and 0.3 give 10 and 3.33, which become 0.75 and 0.25 after the
        // division by their sum.
        if (norm_dr_sort(1) == 0.0)
            weights[j - 1] = j == 1 ? 1.0 : 0.0;
        else
            weights[j - 1] = 1.0 / norm_dr_sort(j);
        sum += weights[j - 1];
    }
    for (std::int32_t j = 0; j < count; ++j) weights[j] /= sum;
}

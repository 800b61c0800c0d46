/*
 * Turns the stored image and backlighter settings into counts of lines of sight, source points and
 * rays, then sizes the arrays from them. Settings and results live in shared singletons, so the
 * projection, detector shape and filter counts must be set before the allocation routines run. A
 * rejected count ends the line-of-sight routine before it touches an array. The filter arrays
 * depend only on their own two file counts.
 */
#include "engine/los/detector_values.h"

#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr std::string_view los_owner = "allocate_los_param_arrays";
constexpr std::string_view detector_owner = "allocate_detector_param_arrays";

// Decides both the source-point formula and the rays per line of sight, which keeps the two in
// step.
bool uses_backlighter_spot(std::int32_t projection)
{
    return projection == 2 || projection == 3;
}

// False (9999 raised) when the count is below 1 or beyond 32 bits.
bool count_in_range(std::string_view name, std::int64_t count)
{
    // The count arrives in 64 bits so that a product too large for 32 bits is still caught before
    // a caller narrows it.
    if (count >= 1 && count <= std::numeric_limits<std::int32_t>::max()) return true;
    raise_bad_count(name, count, los_owner);
    return false;
}

std::int64_t image_plane_los_count()
{
    const auto& d = detector_settings();
    // Widened before multiplying, so the product cannot overflow. With 5 by 8 points a rectangle
    // gives 40 and a full disk (5 - 1) * 8 + 1 = 33.
    const std::int64_t n1 = d.num_image_x_pts;
    const std::int64_t n2 = d.num_image_y_pts;
    if (detector_values().detector_shape == 0) return n1 * n2;
    if (d.image_portion_code == 1) return n1;
    return (n1 - 1) * n2 + 1;
}

// The source points of the projection; the spot's radial count is first
// raised to at least 1. -1 (error raised) for an unusable spot.
std::int64_t source_point_count(std::int32_t projection, std::int32_t num_los)
{
    if (projection == 0) return num_los;
    if (!uses_backlighter_spot(projection)) return 1;
    auto& bl = backlighter_settings();
    bl.num_radial_points = std::max(bl.num_radial_points, 1);
    // With one ring the product below is 0 and the azimuthal count has no effect, so it is checked
    // only for more. Three rings of 8 give 2 * 8 + 1 = 17.
    if (bl.num_radial_points > 1 && !count_in_range("num_azimuthal_points", bl.num_azimuthal_points)) return -1;
    return static_cast<std::int64_t>(bl.num_radial_points - 1) * bl.num_azimuthal_points + 1;
}

// Stores the three counts only after all checks pass, so a rejected input keeps the previous ones;
// a raised radial count, however, stays in the settings.
bool counts_set()
{
    const auto& d = detector_settings();
    auto& det = detector_values();
    if (!count_in_range("num_image_x_pts", d.num_image_x_pts) ||
        !count_in_range("num_image_y_pts", d.num_image_y_pts))
        return false;
    const std::int64_t num_los = image_plane_los_count();
    if (!count_in_range("num_los", num_los)) return false;
    const std::int64_t sources = source_point_count(det.image_projection_type, static_cast<std::int32_t>(num_los));
    // A negative result has already raised its error, so it skips the range check, which would
    // raise a second one.
    if (sources < 0 || !count_in_range("num_bl_source_pts", sources)) return false;
    const std::int64_t rays = uses_backlighter_spot(det.image_projection_type) ? sources : 1;
    det.num_los = static_cast<std::int32_t>(num_los);
    det.num_bl_source_pts = static_cast<std::int32_t>(sources);
    det.num_rays_per_los = static_cast<std::int32_t>(rays);
    return true;
}

}  // namespace

// Built on first use, so callers do not depend on static initialisation order.
detector_values_type& detector_values()
{
    static detector_values_type values;
    return values;
}

detector_filter_arrays_type& detector_filter_arrays()
{
    static detector_filter_arrays_type arrays;
    return arrays;
}

void allocate_los_param_arrays()
{
    if (!counts_set()) return;
    auto& det = detector_values();
    // Reflection points are needed only for the crystal projection; the others pass zero extents.
    const std::int32_t crystal_rays = det.image_projection_type == 3 ? det.num_rays_per_los : 0;
    const std::int32_t crystal_los = det.image_projection_type == 3 ? det.num_los : 0;
    allocate_r8_2d(det.rimage, "rimage", los_owner, 2, det.num_los, 0.0);
    allocate_r8_2d(det.pos_det_grid, "pos_det_grid", los_owner, 3, det.num_los, 0.0);
    allocate_r8_2d(det.pos_blt_grid, "pos_blt_grid", los_owner, 3, det.num_bl_source_pts, 0.0);
    allocate_r8_1d(det.bl_spatial_profile, "bl_spatial_profile", los_owner, det.num_bl_source_pts, 0.0);
    allocate_r8_1d(det.bl_source_grid_area, "bl_source_grid_area", los_owner, det.num_bl_source_pts, 0.0);
    allocate_r8_3d(det.pos_refl_sph_xtal, "pos_refl_sph_xtal", los_owner, 3, crystal_los, crystal_rays, 0.0);
}

void allocate_detector_param_arrays()
{
    auto& det = detector_values();
    auto& filters = detector_filter_arrays();
    const std::int32_t num_xrd = det.num_xrd_filter_files;
    const std::int32_t num_ffc = det.num_framing_camera_filter_files;
    // A filter group whose count is not positive is skipped, and its arrays stay as they are.
    if (num_xrd > 0) {
        allocate_r8_1d(filters.flxxrd, "flxxrd", detector_owner, num_xrd, 0.0);
        allocate_r8_1d(det.tf_xrd, "tf_xrd", detector_owner, num_xrd, 0.0);
        allocate_r8_1d(filters.intensity_xrd, "intensity_xrd", detector_owner, num_xrd, 0.0);
        allocate_char_1d(det.xrd_frf_filename, filter_file_name_length, "xrd_frf_filename", detector_owner, num_xrd,
                         " ");
    }
    if (num_ffc > 0) {
        allocate_r8_1d(filters.flxffc, "flxffc", detector_owner, num_ffc, 0.0);
        allocate_r8_1d(det.tf_ffc, "tf_ffc", detector_owner, num_ffc, 0.0);
        allocate_r8_1d(filters.intensity_ffc, "intensity_ffc", detector_owner, num_ffc, 0.0);
        allocate_char_1d(filters.ffc_frf_filename, filter_file_name_length, "ffc_frf_filename", detector_owner,
                         num_ffc, " ");
    }
}

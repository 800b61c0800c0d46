// Placing the lines of sight of a step in space: one per detector pixel,
// from its detector point to its source-side point (or, through a
// spherical crystal, from its reflection point to its source point).

#include "engine/los/detector_grids.h"
#include "engine/los/detector_setup.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/los_messages.h"
#include "engine/los/spherical_crystal.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t parallel_rays = 0;
constexpr std::int32_t point_projection = 1;
constexpr std::int32_t crystal_projection = 3;
constexpr std::int32_t setup_application = 1;

// Runs before anything is written to the grids, because the placing loops index them by these
// counts without further checks. Both counts must be at least 1 and match the arrays' second
// dimension, the one that runs over points; a mismatch raises the engine error here, so the caller
// only has to return.
bool arrays_fit_counts()
{
    const detector_values_type& det = detector_values();
    const bool fit = det.rimage.extent(2) == det.num_los && det.pos_det_grid.extent(2) == det.num_los &&
                     det.pos_blt_grid.extent(2) == det.num_bl_source_pts && det.num_los >= 1 &&
                     det.num_bl_source_pts >= 1;
    if (!fit) raise_thrown(engine_error_code_exception, "set_los_grid_positions", "Bad value for <num_los>");
    return fit;
}

void set_column(engine_array<double, 2>& points, std::int32_t k, const los_point& p)
{
    // The arrays count components from 1 and los_point from 0, so component c comes from p[c - 1].
    for (int c = 1; c <= 3; ++c) points(c, k) = p[static_cast<std::size_t>(c - 1)];
}

los_point column(const engine_array<double, 2>& points, std::int32_t k)
{
    return {points(1, k), points(2, k), points(3, k)};
}

los_point shifted(const los_point& origin, const los_point& offset)
{
    return {origin[0] + offset[0], origin[1] + offset[1], origin[2] + offset[2]};
}

// The offset in space of a point of a plane grid facing `facing`, turned by
// the image rotation.
los_point plane_offset(const image_point& local, double rotation, const direction_angles& facing)
{
    // The turn is made in the plane first; the result then goes to space with a third local
    // coordinate of 0, so the point stays in the plane through the origin.
    const image_point turned = rotate_image_point(local.u, local.v, rotation);
    return image_to_global_offset(turned.u, turned.v, 0.0, facing);
}

// The spot's points, facing the detector centre (or the crystal), turned
// by the image rotation; false when an abort request ended the set-up.
bool place_backlighter_spot(const std::vector<image_point>& spot, double rotation)
{
    detector_values_type& det = detector_values();
    const los_point& target =
        det.image_projection_type == crystal_projection ? det.crystal_point : det.detector_position;
    const direction_angles facing = get_direction_angles(det.backlighter_point, target);
    abort_poll poll;
    // Starts at 2 because set_los_grid_positions has already put the backlighter point itself in
    // column 1. Source point j takes spot[j - 1], so j = 2 reads spot[1] and spot[0] is not used.
    for (std::int32_t j = 2; j <= det.num_bl_source_pts; ++j, poll.done(1)) {
        if (poll.requested())
            return false;
        // Points beyond a point backlighter's grid sit at its centre.
        const auto k = static_cast<std::size_t>(j - 1);
        const image_point local = k < spot.size() ? spot[k] : image_point{};
        set_column(det.pos_blt_grid, j, shifted(det.backlighter_point, plane_offset(local, rotation, facing)));
    }
    return true;
}

// False when an abort request ended the set-up.
bool place_detector_pixels(const std::vector<image_point>& pixels, double rotation)
{
    detector_values_type& det = detector_values();
    const los_point& target =
        det.image_projection_type == crystal_projection ? det.crystal_point : det.backlighter_point;
    const direction_angles facing = get_direction_angles(det.detector_position, target);
    abort_poll poll;
    for (std::int32_t i = 1; i <= det.num_los; ++i, poll.done(1)) {
        if (poll.requested())
            return false;
        // Indexed without a test: the caller has checked that there are exactly num_los pixels.
        const image_point& pixel = pixels[static_cast<std::size_t>(i - 1)];
        const los_point offset = plane_offset(pixel, rotation, facing);
        set_column(det.pos_det_grid, i, shifted(det.detector_position, offset));
        // Parallel rays get the same offset at both ends, which keeps each one parallel to the
        // line between the centres. With the detector at (0, 0, 0), the backlighter at (0, 0, 10)
        // and an offset of (1, 2, 0), the ray runs from (1, 2, 0) to (1, 2, 10).
        if (det.image_projection_type == parallel_rays)
            set_column(det.pos_blt_grid, i, shifted(det.backlighter_point, offset));
        // The image keeps the coordinates from before the rotation; only the positions in space
        // are turned.
        det.rimage(1, i) = pixel.u;
        det.rimage(2, i) = pixel.v;
    }
    return true;
}

// The image-plane coordinates as records of two doubles, for the progress
// window's picture of the image.
void post_image_coordinates()
{
    const detector_values_type& det = detector_values();
    std::vector<los_display_record> records(static_cast<std::size_t>(det.num_los));
    for (std::int32_t i = 1; i <= det.num_los; ++i) {
        const double uv[2] = {det.rimage(1, i), det.rimage(2, i)};
        // The two doubles are copied byte for byte into the record's words, with no conversion of
        // their values.
        std::memcpy(records[static_cast<std::size_t>(i - 1)].words.data(), uv, sizeof uv);
    }
    PostInfoRecords(info_kind_los_records, det.num_los, records.data());
}

bool index_in(std::int32_t index, std::int32_t count)
{
    // Both ends are included. A count of 0 rejects every index, so an empty array is never read.
    return index >= 1 && index <= count;
}

}  // namespace

// The order matters: the backlighter point and the crystal vectors come first, since both placing
// functions aim at them, then the plane grids, then the points in space, and last the reflection
// points. An error or an abort request returns early and can leave the position arrays partly
// filled, so callers have to look at the engine state before using them.
void set_los_grid_positions()
{
    detector_values_type& det = detector_values();
    if (!arrays_fit_counts()) return;
    const std::int32_t projection = det.image_projection_type;
    if (projection == crystal_projection) {
        setup_sph_crystal_vectors();
        if (engine_error_state.error_flag) return;
    } else {
        det.backlighter_point = det.center_of_projection;
    }
    // Only these two projections spread the source over several points; the others leave `spot`
    // empty and skip its placing.
    const bool spot_projection = projection == 2 || projection == crystal_projection;
    std::vector<image_point> spot;
    if (spot_projection && !setup_backlight_grid(spot)) return;
    std::vector<image_point> pixels;
    double rotation = 0.0;
    if (!setup_det_image_plane(pixels, rotation)) return;
    // place_detector_pixels reads one pixel for each line of sight, so a shorter list would be
    // read past its end. The comparison is made in 64 bits to avoid narrowing the size.
    if (static_cast<std::int64_t>(pixels.size()) != det.num_los) {
        raise_thrown(engine_error_code_exception, "set_los_grid_positions", "Bad value for <num_los>");
        return;
    }
    det.image_rotation_angle = rotation;
    // Column 1 is the centre of the source: the only source point of a point projection and the
    // first one of a spot. For parallel rays the pixel loop fills column 1 along with the others.
    if (projection != parallel_rays) set_column(det.pos_blt_grid, 1, det.backlighter_point);
    // The spot is placed first, and an abort there skips the pixels too.
    if ((spot_projection && !place_backlighter_spot(spot, rotation)) || !place_detector_pixels(pixels, rotation))
        return;
    if (projection == crystal_projection) {
        set_sph_xtal_reflection_pts();
        // A stopped step must not post its picture.
        if (step_stopped()) return;
    }
    if (aplication_name == setup_application) post_image_coordinates();
}

// Both indices count from 1 and are only read, though they are passed by reference. A bad index
// raises an engine error and leaves start and end as they were.
void get_los_end_points(std::int32_t& i, std::int32_t& j, los_point& start, los_point& end)
{
    const detector_values_type& det = detector_values();
    constexpr std::string_view routine = "get_los_end_points";
    const std::int32_t projection = det.image_projection_type;
    const bool crystal = projection == crystal_projection;
    // Each projection reads different arrays by i, so the extra limits apply only where that array
    // is used: the reflection points for a crystal, the source points for parallel rays.
    if (!index_in(i, det.num_los) || !index_in(i, det.pos_det_grid.extent(2)) ||
        (crystal && !index_in(i, det.pos_refl_sph_xtal.extent(2))) ||
        (projection == parallel_rays && !index_in(i, det.pos_blt_grid.extent(2)))) {
        raise_thrown(engine_error_code_exception, routine, "Bad value for <i_los>");
        return;
    }
    // The ray index is held to the source grid in every projection, including the two that do not
    // use j afterwards.
    if (!index_in(j, det.num_rays_per_los) || !index_in(j, det.pos_blt_grid.extent(2)) ||
        (crystal && !index_in(j, det.pos_refl_sph_xtal.extent(3)))) {
        raise_thrown(engine_error_code_exception, routine, "Bad value for <i_ray>");
        return;
    }
    switch (projection) {
    case parallel_rays:
        start = column(det.pos_det_grid, i);
        end = column(det.pos_blt_grid, i);
        return;
    case point_projection:
        start = column(det.pos_det_grid, i);
        end = column(det.pos_blt_grid, 1);
        return;
    case 2:
        start = column(det.pos_det_grid, i);
        end = column(det.pos_blt_grid, j);
        return;
    case crystal_projection:
        // The reflection point depends on the pixel and on the source point, hence the two
        // indices; the other projections start at the pixel whatever the ray.
        start = {det.pos_refl_sph_xtal(1, i, j), det.pos_refl_sph_xtal(2, i, j), det.pos_refl_sph_xtal(3, i, j)};
        end = column(det.pos_blt_grid, j);
        return;
    default:
        return;
    }
}

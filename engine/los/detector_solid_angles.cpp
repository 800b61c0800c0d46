/*
 * Works out the areas and the scale factor from which the solid angles of the rays are later
 * formed. The results live in one shared object, detector_pixel_areas(), which the detection code
 * reads, so the detector settings and num_los must be final before these routines run. The
 * rectangle routine fills one area array in line-of-sight order. The disk routine first sets ring
 * indices and areas, then, if wanted, the strip shares, which depend on those indices. An error or
 * an abort request ends a routine early, with later pixels not computed.
 */
#include "engine/los/detector_solid_angles.h"

#include "engine/los/detector_values.h"
#include "engine/los/geometry_constants.h"
#include "engine/los/los_messages.h"
#include "engine/runtime/step_checks.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {


void raise_inconsistent_count(std::string_view routine)
{
    raise_engine_error(engine_error_code_exception,
                       "FATAL ERROR:  Inconsistent LOS grid count. " + store_exception_tag(routine));
}

// Code 0 halves neither axis, 4 and 8 leave the horizontal one whole, 2 and 6 the vertical one,
// and the other codes halve both. rectangle_weights relies on the same grouping.
bool halves_horizontally(std::int32_t portion)
{
    return portion != 0 && portion != 4 && portion != 8;
}

bool halves_vertically(std::int32_t portion)
{
    return portion != 0 && portion != 2 && portion != 6;
}

// Weight of pixel k of n along an axis of the given spacing: half the
// spacing on the edges; the whole spacing for a lone pixel of an axis
// that is not halved.
double edge_weight(std::int32_t k, std::int32_t n, double spacing, bool halved)
{
    // The weights of n > 1 pixels add up to (n - 1) spacings, the length between the outer points:
    // five pixels of spacing 1 give 0.5 + 1 + 1 + 1 + 0.5 = 4. A lone pixel on a halved axis takes
    // half here and regains it through the factor 2 of the caller.
    if (n == 1 && !halved) return spacing;
    return k == 1 || k == n ? spacing / 2 : spacing;
}

double distance(const los_point& a, const los_point& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Geometry of a disk detector: rings of spacing dr out to the radius.
struct disk_layout {
    std::int32_t rings = 0;
    std::int32_t angles = 0;
    double dr = 0.0;
    double radius = 0.0;

    double ring_radius(std::int32_t ring) const { return (ring - 1) * dr; }
    // Rings meet halfway between their radii, so they neither overlap nor leave gaps. With dr = 1,
    // 3 rings and radius 2, they cover 0 to 0.5, 0.5 to 1.5 and 1.5 to 2. A single ring covers the
    // whole disk.
    double outer_radius(std::int32_t ring) const { return ring == rings ? radius : ring_radius(ring) + dr / 2; }
    double inner_radius(std::int32_t ring) const { return ring == 1 ? 0.0 : ring_radius(ring) - dr / 2; }
};

disk_layout current_disk()
{
    const detector_settings_type& d = detector_settings();
    // Portion code 1 puts one pixel on each ring, which then stands for the full circle.
    return {d.num_image_x_pts, d.image_portion_code == 1 ? 1 : d.num_image_y_pts, d.image_dx, d.image_length_x};
}

bool strips_wanted()
{
    // spectral_image_counts tests the same condition. The two must stay alike, because
    // add_disk_strips runs over the strip count found there and reads the shares allocated here.
    const detector_settings_type& d = detector_settings();
    return d.write_spectrum_each_los == 1 || d.spect_1d_resolve_mode >= 1;
}

void set_strip_areas(const disk_layout& disk)
{
    detector_pixel_areas_type& areas = detector_pixel_areas();
    const std::int32_t num_los = detector_values().num_los;
    abort_poll poll;
    for (std::int32_t s = 1; s <= 2 * disk.rings - 1; ++s) {
        // Strip centres run from -radius to +radius in steps of dr: 3 rings with dr = 1 and radius
        // 2 give -2, -1, 0, 1 and 2.
        const double centre = (s - 1) * disk.dr - disk.radius;
        const double lo = centre - disk.dr / 2;
        const double hi = centre + disk.dr / 2;
        // The strip over the centre line is taken as twice its half from 0 to dr / 2, since
        // disk_segment_area measures from one side of the centre. Other strips lie on one side,
        // and their edges serve as distances.
        const bool holds_centre_line = lo * hi < 0.0;
        const double a = holds_centre_line ? 0.0 : std::fabs(lo);
        const double b = std::fabs(hi);
        const double weight = holds_centre_line ? 2.0 : 1.0;
        double running = 0.0;
        for (std::int32_t p = 1; p <= num_los; ++p, poll.done(1)) {
            if (poll.requested())
                return;
            // inside is the strip's area within the outer radius of this pixel's ring, and running
            // is what earlier pixels have received. The first pixel of a ring thus takes the
            // ring's whole increment, and later ones on the same ring get zero up to rounding.
            // This needs the pixels in order of growing ring.
            const double r_out = disk.outer_radius(areas.disk_det_rad_index(p));
            const double inside =
                (disk_segment_area(std::min(a, b), r_out) - disk_segment_area(std::max(a, b), r_out)) * weight;
            const double share = inside - running;
            running += share;
            // A disk cut along either axis gives equal strips, so one share serves both
            // directions.
            areas.disk_det_pixel_area_vert(s, p) = static_cast<float>(share);
            areas.disk_det_pixel_area_horiz(s, p) = static_cast<float>(share);
        }
    }
}

}  // namespace

detector_pixel_areas_type& detector_pixel_areas()
{
    static detector_pixel_areas_type areas;
    return areas;
}

double disk_segment_area(double x, double r)
{
    // The test also keeps asin and the root within their domain and avoids dividing by r = 0. x
    // must not be negative. For x = 0 and r = 2 the result is 4 * pi / 2 = 6.28, half the disk.
    if (!(r > x)) return 0.0;
    const double q = x / r;
    return r * r * (geometry_half_pi - std::asin(q) - q * std::sqrt(1 - q * q));
}

void set_nonortho_los_scale_factor()
{
    const detector_values_type& det = detector_values();
    double& factor = detector_pixel_areas().los_scale_factor;
    const std::int32_t projection = det.image_projection_type;
    if (projection == 0) {
        factor = 1.0;
        return;
    }
    if (projection == 3) {
        factor = 0.0;
        return;
    }
    // Any other projection type leaves the factor at its previous value.
    if (projection != 1 && projection != 2) return;
    const los_point& dc = det.detector_position;
    const los_point& v = det.center_of_projection;
    const los_point a{v[0] - dc[0], v[1] - dc[1], v[2] - dc[2]};
    const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    if (aa == 0.0) {
        raise_thrown(engine_error_code_exception, "set_nonortho_los_scale_factor", "Bad value for <denom>");
        return;
    }
    // t marks the point of the line through D and V that lies closest to the origin. With D = (0,
    // 0, 10) and V = (0, 0, -2), t = 120 / 144, the point is the origin, and the factor is 2 / 12
    // = 1/6.
    const double t = -(a[0] * dc[0] + a[1] * dc[1] + a[2] * dc[2]) / aa;
    const los_point nearest{dc[0] + t * a[0], dc[1] + t * a[1], dc[2] + t * a[2]};
    factor = std::clamp(distance(nearest, v) / distance(dc, v), 0.0, 1.0);
}

void set_solid_angles_rect_det()
{
    constexpr std::string_view routine = "set_solid_angles_rect_det";
    const detector_settings_type& d = detector_settings();
    const std::int32_t num_los = detector_values().num_los;
    auto& areas = detector_pixel_areas().rect_det_pixel_area;
    allocate_r4_1d(areas, "rect_det_pixel_area", routine, num_los, 0.0);
    if (engine_error_state.error_flag) return;
    const bool halved_h = halves_horizontally(d.image_portion_code);
    const bool halved_v = halves_vertically(d.image_portion_code);
    const double factor = (halved_h ? 2.0 : 1.0) * (halved_v ? 2.0 : 1.0);
    // The product is formed in 64 bits so that large counts cannot overflow before the comparison.
    // A match also guarantees that p stays within the array.
    const std::int64_t count = static_cast<std::int64_t>(d.num_image_x_pts) * d.num_image_y_pts;
    if (count != num_los) {
        raise_inconsistent_count(routine);
        return;
    }
    std::int32_t p = 0;
    abort_poll poll;
    for (std::int32_t i = 1; i <= d.num_image_x_pts; ++i, poll.done(d.num_image_y_pts)) {
        if (poll.requested())
            return;
        const double w_h = edge_weight(i, d.num_image_x_pts, d.image_dx, halved_h);
        // The vertical index runs fastest, as rectangle_weights assumes. With 3 by 3 points of
        // spacing 1 and code 1, a corner weighs 0.5 * 0.5 * 4 = 1, the middle 4, and the sum 16 is
        // the full 4 by 4 detector.
        for (std::int32_t j = 1; j <= d.num_image_y_pts; ++j)
            areas(++p) = static_cast<float>(w_h * edge_weight(j, d.num_image_y_pts, d.image_dy, halved_v) * factor);
    }
}

void set_solid_angles_disk_det()
{
    constexpr std::string_view routine = "set_solid_angles_disk_det";
    const std::int32_t num_los = detector_values().num_los;
    const disk_layout disk = current_disk();
    detector_pixel_areas_type& areas = detector_pixel_areas();
    allocate_r4_1d(areas.disk_det_pixel_area, "disk_det_pixel_area", routine, num_los, 0.0);
    allocate_i4_1d(areas.disk_det_rad_index, "disk_det_rad_index", routine, num_los, 0);
    allocate_i4_1d(areas.disk_det_theta_index, "disk_det_theta_index", routine, num_los, 0);
    const std::int32_t strips = strips_wanted() ? 2 * disk.rings - 1 : 0;
    const std::int32_t strip_los = strips > 0 ? num_los : 0;
    allocate_r4_2d(areas.disk_det_pixel_area_vert, "disk_det_pixel_area_vert", routine, strips, strip_los, 0.0);
    allocate_r4_2d(areas.disk_det_pixel_area_horiz, "disk_det_pixel_area_horiz", routine, strips, strip_los, 0.0);
    if (engine_error_state.error_flag) return;
    // The centre counts once and each further ring once per angle: 3 rings of 8 angles need 2 * 8
    // + 1 = 17 lines of sight. Passing this test also ensures that element 1 exists.
    if (disk.rings < 1 || disk.angles < 1 ||
        static_cast<std::int64_t>(disk.rings - 1) * disk.angles + 1 != num_los) {
        raise_inconsistent_count(routine);
        return;
    }
    areas.disk_det_rad_index(1) = 1;
    areas.disk_det_theta_index(1) = 1;
    const double r_centre = disk.outer_radius(1);
    areas.disk_det_pixel_area(1) = static_cast<float>(geometry_pi * r_centre * r_centre);
    const double angle_step = geometry_two_pi / disk.angles;
    std::int32_t p = 1;
    abort_poll poll;
    for (std::int32_t ring = 2; ring <= disk.rings; ++ring, poll.done(disk.angles)) {
        if (poll.requested())
            return;
        const double r_in = disk.inner_radius(ring);
        const double r_out = disk.outer_radius(ring);
        for (std::int32_t m = 1; m <= disk.angles; ++m) {
            ++p;
            areas.disk_det_rad_index(p) = ring;
            areas.disk_det_theta_index(p) = m;
            // Each pixel is a ring sector. With dr = 1 and 8 angles, ring 2 gives pi / 8 * (2.25 -
            // 0.25) = 0.785 per pixel.
            areas.disk_det_pixel_area(p) = static_cast<float>(angle_step * 0.5 * (r_out * r_out - r_in * r_in));
        }
    }
    // Has to come last, because the strip shares look up each pixel's ring in disk_det_rad_index.
    if (strips > 0) set_strip_areas(disk);
}

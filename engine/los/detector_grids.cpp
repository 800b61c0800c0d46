/*
 * Lays out the detector's image points, as a pixel rectangle or as rings on a disk, with the angle
 * that turns the image upright, and separately the rings of the backlighter spot. For the spot, a
 * point's place in the list is also its index in the profile and area arrays, so the order of
 * filling matters. Both set-ups empty the caller's list first, and a false return can leave it
 * partly filled.
 */
#include "engine/los/detector_grids.h"

#include "engine/los/geometry_constants.h"
#include "engine/los/los_messages.h"
#include "engine/runtime/step_checks.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cmath>

namespace {

// ln(100/3): the spot's outermost ring lies where exp(-(r/R)^d) is 0.03.
constexpr double outer_ring_log_depth = 3.506557897319982;

// These codes start u half the pixel width from the centre; the others start at the centre line.
// Codes 4 to 6 are offset in v as well.
bool starts_at_left_edge(std::int32_t portion)
{
    return portion == 0 || (portion >= 4 && portion <= 8);
}

bool starts_at_bottom_edge(std::int32_t portion)
{
    return portion == 0 || (portion >= 2 && portion <= 6);
}

// The pixels of a rectangle; false when an abort request ended the set-up.
bool rectangle_points(std::vector<image_point>& points)
{
    const detector_settings_type& d = detector_settings();
    // Five pixels of 0.2 give a start of -0.4. The sign is turned when points are stored, so u
    // then runs from 0.4 down to -0.4 while v runs upwards.
    const double u_start =
        starts_at_left_edge(d.image_portion_code) ? -(d.num_pixels_x - 1) * 0.5 * d.image_dx : 0.0;
    const double v_start =
        starts_at_bottom_edge(d.image_portion_code) ? -(d.num_pixels_y - 1) * 0.5 * d.image_dy : 0.0;
    abort_poll poll;
    for (std::int32_t i = 1; i <= d.num_image_x_pts; ++i, poll.done(d.num_image_y_pts)) {
        if (poll.requested())
            return false;
        // The v index varies fastest: point (i, j) is entry (i - 1) * num_image_y_pts + j - 1.
        for (std::int32_t j = 1; j <= d.num_image_y_pts; ++j)
            points.push_back({-u_start - (i - 1) * d.image_dx, v_start + (j - 1) * d.image_dy});
    }
    return true;
}

bool disk_points(std::vector<image_point>& points)
{
    const detector_settings_type& d = detector_settings();
    // This portion needs no rings, only the points from the centre up the v axis.
    if (d.image_portion_code == 1) {
        for (std::int32_t k = 1; k <= d.num_image_x_pts; ++k) points.push_back({0.0, (k - 1) * d.image_dx});
        return true;
    }
    if (d.num_image_y_pts < 1) {
        raise_fatal_bad_value("<num_image_y_pts>", "setup_det_image_plane");
        return false;
    }
    const double step = geometry_two_pi / d.num_image_y_pts;
    // The centre is stored once, not once per angle, so 3 radii and 8 angles make 17 points.
    points.push_back({0.0, 0.0});
    abort_poll poll;
    for (std::int32_t ring = 2; ring <= d.num_image_x_pts; ++ring, poll.done(d.num_image_y_pts)) {
        if (poll.requested())
            return false;
        const double radius = (ring - 1) * d.image_dx;
        for (std::int32_t m = 0; m < d.num_image_y_pts; ++m) {
            // The quarter turn puts the first point of each ring on the positive v axis, the line
            // that portion 1 uses alone.
            const double angle = step * m + geometry_half_pi;
            points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
    }
    return true;
}

// The angle that turns the image's vertical onto the chosen axis as the
// detector sees it; false (error raised) for a bad axis.
bool image_rotation(double& angle)
{
    const std::int32_t axis = detector_settings().vertical_of_image_aligns_with;
    if (axis < 0) {
        angle = geometry_half_pi;
        return true;
    }
    if (axis > 2) {
        raise_fatal_bad_value("<vertical_of_image_aligns_with>", "setup_det_image_plane");
        return false;
    }
    const detector_values_type& det = detector_values();
    los_point unit{};
    unit[static_cast<std::size_t>(axis)] = 1.0;
    double u0 = 0.0, v0 = 0.0, w0 = 0.0, u1 = 0.0, v1 = 0.0, w1 = 0.0;
    // Projecting both the origin and the unit point and subtracting leaves the axis's direction in
    // the image, free of any offset of the image's own origin.
    global_to_image_coords(los_point{}, det.detector_position, det.center_of_projection, u0, v0, w0);
    global_to_image_coords(unit, det.detector_position, det.center_of_projection, u1, v1, w1);
    const double du = u1 - u0;
    const double dv = v1 - v0;
    const double length = std::sqrt(du * du + dv * dv);
    // An axis along the viewing direction projects onto a single point and has no angle; dividing
    // by its length would give NaN.
    if (length == 0.0) {
        raise_fatal_bad_value("<vertical_of_image_aligns_with> projection angle", "setup_det_image_plane");
        return false;
    }
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. As acos
    // covers only 0 to pi, a negative dv is mirrored: straight down gives 3 pi / 2, not pi / 2.
    double psi = std::acos(std::clamp(du / length, -1.0, 1.0));
    if (dv / length < 0.0) psi = geometry_two_pi - psi;
    // An axis seen along positive v has psi = pi / 2 and gives -pi.
    angle = -geometry_half_pi - psi;
    return true;
}

}  // namespace

bool setup_det_image_plane(std::vector<image_point>& points, double& angle)
{
    points.clear();
    // Any shape other than 0 is laid out as a disk. The angle is left untouched when placing the
    // points fails.
    const bool placed = detector_values().detector_shape == 0 ? rectangle_points(points) : disk_points(points);
    return placed && image_rotation(angle);
}

bool setup_backlight_grid(std::vector<image_point>& points)
{
    const backlighter_settings_type& bl = backlighter_settings();
    detector_values_type& det = detector_values();
    points.clear();
    const std::int32_t radial = bl.num_radial_points;
    const std::int32_t azimuthal = bl.num_azimuthal_points;
    const double spot_radius = bl.backlighter_radius;
    const double exponent = bl.backlighter_radius_d_param;
    // Without a usable spot the list stays empty and the call still succeeds. The negated tests
    // also catch NaN.
    if (azimuthal < 2 || radial < 2 || !(spot_radius > 0.0) || !(exponent > 0.0)) return true;
    const std::int64_t count = static_cast<std::int64_t>(radial - 1) * azimuthal + 1;
    // The profile and area arrays are filled here but not sized here, so they must already hold
    // one entry per point: 5 radii and 8 angles need 4 * 8 + 1 = 33.
    if (count != det.num_bl_source_pts || det.bl_spatial_profile.extent(1) != count ||
        det.bl_source_grid_area.extent(1) != count) {
        raise_fatal_bad_value("<num_bl_source_pts>", "setup_backlight_grid");
        return false;
    }
    // Ring k (1 = the centre) lies at radius ring(k).
    const double outer = spot_radius * std::pow(outer_ring_log_depth, 1.0 / exponent);
    const auto ring = [&](std::int32_t k) { return (k - 1) * outer / (radial - 1); };
    // The sine shortens the spot's second coordinate: 90 degrees keeps the circle, 30 degrees
    // halves its height. The areas remain those of the untilted circle.
    const double tilt = std::sin(bl.foil_tilt_angle * radians_per_degree);

    points.push_back({0.0, 0.0});
    det.bl_spatial_profile(1) = 1.0;
    det.bl_source_grid_area(1) = geometry_pi * (ring(2) / 2) * (ring(2) / 2);
    for (std::int32_t k = 2; k <= radial; ++k) {
        const double rk = ring(k);
        const double r_in = (ring(k - 1) + rk) / 2;
        // Ring edges lie midway between neighbours, and the last ring reaches half a spacing
        // beyond its radius. With radii 0, 1 and 2 the edges are 0.5, 1.5 and 2.5, so the areas
        // add up to the full disk of radius 2.5.
        const double r_out = k < radial ? (rk + ring(k + 1)) / 2 : rk + (rk - ring(k - 1)) / 2;
        const double profile = std::exp(-std::pow(rk / spot_radius, exponent));
        const double area = geometry_pi * (r_out * r_out - r_in * r_in) / azimuthal;
        for (std::int32_t m = 1; m <= azimuthal; ++m) {
            const double phi = (m - 1) * geometry_two_pi / azimuthal;
            points.push_back({rk * std::cos(phi), rk * std::sin(phi) * tilt});
            // Taken after the push, the list's size is the new point's index counted from 1, as
            // the arrays expect.
            const auto p = static_cast<std::int32_t>(points.size());
            det.bl_spatial_profile(p) = profile;
            det.bl_source_grid_area(p) = area;
        }
    }
    if (static_cast<std::int64_t>(points.size()) != count) {
        raise_fatal_bad_value("<i_bl>", "setup_backlight_grid");
        return false;
    }
    return true;
}

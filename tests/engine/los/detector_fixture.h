#pragma once
// A detector stored as a run stores it: the backlighter spot's settings,
// then store_detector_params with a detector record. Lengths in cm, angles
// in degrees.

#include "engine/los/detector_values.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace didevod::test {

struct detector_case {
    int projection = 0;
    int shape = 0;  // 0 rectangle, 1 disk
    int portion = 0;
    int pixels_1 = 3;  // rectangle: horizontal; disk: radial
    int pixels_2 = 3;  // rectangle: vertical; disk: angular
    double extent_1 = 2.0;  // rectangle: width; disk: radius
    double extent_2 = 2.0;
    los_point detector{10.0, 0.0, 0.0};
    los_point viewing{0.0, 0.0, 0.0};
    int vertical = -1;  // axis the image's vertical follows; < 0: fixed
    int radial_points = 1;
    int azimuthal_points = 1;
    double spot_radius = 0.0;  // cm
    double exponent = 0.0;
    double tilt = 90.0;
    double bragg_angle = 45.0;
    double crystal_radius = 20.0;
    int orientation = 0;
    int per_pixel_spectra = 0;
    int resolve_mode = 0;
};

inline void store_detector(const detector_case& c)
{
    engine_error_state = engine_error_record{};
    backlighter_settings_type& bl = backlighter_settings();
    bl.num_radial_points = c.radial_points;
    bl.num_azimuthal_points = c.azimuthal_points;
    bl.backlighter_radius = c.spot_radius;
    bl.backlighter_radius_d_param = c.exponent;
    bl.foil_tilt_angle = c.tilt;
    bl.crystal_orientation = c.orientation;

    DetectorInput detector;
    detector.detector_shape = c.shape;
    detector.projection_geometry = c.projection;
    detector.portion_code = c.portion;
    detector.pixel_count_1 = c.pixels_1;
    detector.pixel_count_2 = c.pixels_2;
    detector.detector_extent_1 = c.extent_1;
    detector.detector_extent_2 = c.extent_2;
    detector.image_plane_alignment = c.vertical;
    detector.spectrum_per_pixel = c.per_pixel_spectra;
    detector.spatially_resolved_spectra = c.resolve_mode;
    for (int k = 0; k < 3; ++k) {
        detector.detector_position[k] = c.detector[static_cast<std::size_t>(k)];
        detector.center_of_projection[k] = c.viewing[static_cast<std::size_t>(k)];
    }
    const auto response = std::make_unique<DetectorResponseInput>();
    response->bragg_angle_deg = c.bragg_angle;
    response->crystal_radius_cm = c.crystal_radius;
    response->crystal_orientation = c.orientation;
    const std::int32_t exodus_input = 0;
    store_detector_params(exodus_input, detector, *response);
}

// A point's three components each within `tolerance` of the expected ones.
inline void expect_point(const los_point& actual, const los_point& expected, double tolerance)
{
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << "component " << k;
}

}  // namespace didevod::test

#pragma once
// The detector and its lines of sight: the values that the store of the run
// input and the line-of-sight set-up write, and the filter-response arrays.
//
// allocate_los_param_arrays(): counts the image-plane lines of sight into
//   detector_values().num_los by the detector's rule (rectangular detector
//   num_image_x_pts x num_image_y_pts; circular detector num_image_x_pts
//   for image portion 1, else (num_image_x_pts - 1) num_image_y_pts + 1);
//   a count beyond the 32-bit range raises error 9999.
// allocate_detector_param_arrays(): the filter-response arrays of the
//   num_xrd_filter_files and num_framing_camera_filter_files filters,
//   zero-filled (names blank); failures are engine error 9000.

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>

using los_point = std::array<double, 3>;

inline constexpr int filter_file_name_length = 320;

struct detector_values_type {
    std::int32_t image_projection_type = 0;  // 0..2 planar views, 3 spherical crystal
    std::int32_t detector_shape = 0;         // 0 rectangular, 1 circular
    los_point detector_position{};
    los_point center_of_projection{};
    // Spherical-crystal geometry: crystal point C, reference points P1, P3.
    los_point crystal_point{};
    los_point reference_point_1{};
    los_point reference_point_3{};
    std::int32_t los_trace_switch = 0;
    // The four vectors of the spherical-crystal set-up as the display
    // windows read them: a first point of the set-up, the crystal point C,
    // a further point of the set-up and the reference point P3.
    std::array<los_point, 4> crystal_geometry_vectors{};

    std::int32_t num_los = 0;  // image-plane lines of sight (pixels)
    std::int32_t num_detector_grid_points = 0;
    std::int32_t num_backlighter_grid_points = 0;
    engine_array<double, 2> pos_det_grid{"pos_det_grid"};  // (3, num_los) detector-grid positions

    std::int32_t num_xrd_filter_files = 0;
    std::int32_t num_framing_camera_filter_files = 0;
    engine_text_array xrd_frf_filename{"xrd_frf_filename"};
    engine_array<double, 1> tf_xrd{"tf_xrd"};
    engine_array<double, 1> tf_ffc{"tf_ffc"};
    double total_detector_flux = 0.0;

    // The space-integrated spectrum on photen.
    engine_array<double, 1> sintgf{"sintgf"};
};
detector_values_type& detector_values();

// Filter-response arrays beside those of detector_values().
struct detector_filter_arrays_type {
    engine_array<double, 1> flxxrd{"flxxrd"};
    engine_array<double, 1> intensity_xrd{"intensity_xrd"};
    engine_array<double, 1> flxffc{"flxffc"};
    engine_array<double, 1> intensity_ffc{"intensity_ffc"};
    engine_text_array ffc_frf_filename{"ffc_frf_filename"};
};
detector_filter_arrays_type& detector_filter_arrays();

void allocate_los_param_arrays();
void allocate_detector_param_arrays();

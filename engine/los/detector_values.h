#pragma once
// The detector and its lines of sight: the values that the store of the run
// input and the line-of-sight set-up write, and the filter-response arrays.
//
// allocate_los_param_arrays(): counts the lines of sight, the backlighter
//   source points and the rays per line of sight, then (re)allocates the
//   line-of-sight arrays zero-filled:
//     num_los            rectangle num_image_x_pts x num_image_y_pts; disk
//                        num_image_x_pts for image portion 1, else
//                        (num_image_x_pts - 1) num_image_y_pts + 1;
//     num_bl_source_pts  projection 0: num_los; 1: 1; 2 and 3: (radial
//                        points - 1) x azimuthal points + 1, the stored
//                        radial count first raised to at least 1;
//     num_rays_per_los   1 for projections 0 and 1, num_bl_source_pts
//                        for 2 and 3.
//   Counts below 1 (lines of sight, computed pixels, the azimuthal points
//   of a spot of several rings) or beyond the 32-bit range raise 9999
//   "FATAL ERROR:  Bad value for <name>:  " + value (I8) + "   [Exception
//   thrown in -allocate_los_param_arrays-]" before anything is allocated;
//   failed allocations are engine error 9000.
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
    // The source-side centre: the viewing point for projections 0 to 2,
    // the backlighter point B of the crystal geometry for projection 3.
    los_point backlighter_point{};
    // Spherical crystal (projection 3), in the plane z = C.z: the crystal
    // point C, the centre O of its Rowland circle, its centre of curvature
    // K, and the image source point on the ray from C toward B at
    // image_source_distance from C (kept from step to step).
    los_point crystal_point{};
    los_point rowland_centre{};
    los_point curvature_centre{};
    los_point image_source_point{};
    double image_source_distance = 0.0;
    std::int32_t los_trace_switch = 0;
    // The four points of the spherical-crystal set-up as the display
    // windows read them: the Rowland centre O, the crystal point C, the
    // centre of curvature K and the backlighter point B (all zero until a
    // set-up succeeds).
    std::array<los_point, 4> crystal_geometry_vectors{};

    std::int32_t num_los = 0;  // image-plane lines of sight (pixels)
    std::int32_t num_bl_source_pts = 0;
    std::int32_t num_rays_per_los = 0;
    double image_rotation_angle = 0.0;  // radians, turns (U, V) onto the detector
    engine_array<double, 2> rimage{"rimage"};              // (2, num_los) image-plane (U, V)
    engine_array<double, 2> pos_det_grid{"pos_det_grid"};  // (3, num_los) detector-grid positions
    engine_array<double, 2> pos_blt_grid{"pos_blt_grid"};  // (3, num_bl_source_pts) source-side points
    engine_array<double, 1> bl_spatial_profile{"bl_spatial_profile"};    // relative spot intensity
    engine_array<double, 1> bl_source_grid_area{"bl_source_grid_area"};  // spot area of each point
    // (3, num_los, num_rays_per_los): reflection points, projection 3 only.
    engine_array<double, 3> pos_refl_sph_xtal{"pos_refl_sph_xtal"};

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

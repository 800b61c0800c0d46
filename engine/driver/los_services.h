#pragma once
// Lines of sight, detectors, spectra and images as the phases of a step use
// them: the detector values that the store of the run input and the
// line-of-sight code set, and the services the phases call. Defined in
// standins_los.cpp until the line-of-sight code is built.

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>

using los_point = std::array<double, 3>;

inline constexpr std::int32_t max_crossings_per_los = 100000;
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

    // Spectral grid (eV) and the space-integrated spectrum on photen.
    double min_photon_energy = 0.0;
    double max_photon_energy = 0.0;
    engine_array<double, 1> sintgf{"sintgf"};
};
detector_values_type& detector_values();

void set_los_grid_positions();
void set_nonortho_los_scale_factor();
void set_solid_angles_rect_det();
void set_solid_angles_disk_det();
void get_los_end_points(std::int32_t& detector_point, std::int32_t& backlighter_point, los_point& start,
                        los_point& end);
// Crossings of the segment start-end with the mesh, in order along it;
// failures of the ray geometry come back in engine_message_buffer.
void GetIntersectionOfLineWithGrid(std::int32_t& los, std::int32_t& max_crossings, std::int32_t& input_data_type,
                                   std::int32_t& num_repeating_sectors, los_point& start, los_point& end,
                                   std::int32_t& option, std::int32_t& num_crossings, std::int32_t* zones,
                                   std::int32_t* second_indices, double* points);
void write_image_grid_header();
void write_level_and_trans_tables(std::int32_t unit);
void set_detector_response_fns();
void allocate_photon_energy_arrays();
void interp_resp_fns_to_hv_grid();
void set_back_boundary_intensities(double& time);
void find_extra_photon_energy_indices();
void calc_los_props(std::int32_t los, std::int32_t& unused_count, double& unused_value);
void write_space_resolved_spectra();

#pragma once
// Engine values that the store of the run input writes and that no module
// of another subsystem holds. Values that have a home elsewhere are written
// there: the counts of the module arrays (module_*), the simulation-file
// description and grid settings (hydro_input_settings), the hot-electron
// switch (module_hydro_zone), the population switches (run_switches) and
// the detector values of the lines of sight (detector_values).

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <string>

struct run_control_values_type {
    std::int32_t num_backlighter_model_times = 0;
    std::int32_t num_angles_rr1 = 0;  // angle counts of the radiation-rate rays
    std::int32_t num_angles_rr2 = 0;
    std::int32_t first_time_index = 0;  // first selected data set (steady state)
    // Sector count: 1 for the geometries without repeated sectors.
    std::int32_t num_sym_plasma_comps = 1;
    std::int32_t scrt_2dpi_num_pieslices = 0;
    std::int32_t num_tdep_sim_times = 0;
};
run_control_values_type& run_control_values();

struct kinetics_settings_type {
    // Short-characteristics transfer by geometry, each with its cell count.
    bool use_scrt_2drz = false;
    bool use_scrt_2dxy = false;
    bool use_scrt_2dpi = false;
    std::int32_t scrt_2drz_num_adjacent_rt_cells = 3;
    std::int32_t scrt_2dxy_num_adjacent_rt_cells = 3;
    std::int32_t scrt_2dpi_num_adjacent_rt_cells = 3;

    std::int32_t dca_population_model = 0;  // 0 LTE
    bool lte_populations = true;

    // Per material and element (element, material): atomic number and
    // isotope index as the materials give them.
    engine_array<double, 2> atomic_number_in_matr{"atomic_number_in_matr"};
    engine_array<std::int32_t, 2> isotope_index_in_matr{"isotope_index_in_matr"};
    std::int32_t max_levels_in_an_ion_stage = 0;

    double coll_exc_multiplier = 1.0;
    double coll_iz_multiplier = 1.0;
    double photo_exc_multiplier = 1.0;
    double photo_iz_multiplier = 1.0;
    double spont_emis_multiplier = 1.0;
    double rad_rec_multiplier = 1.0;
    double autoiz_diel_rec_multiplier = 1.0;
    std::int32_t rad_trans_2d_angle_model = 0;
    bool accel_convergence = false;
    std::int32_t cont_lowering_model = 0;  // -1 off, 0 on
    std::int32_t kin_num_pts_continuum = 0;
    std::int32_t kin_num_pts_bound_free = 2;
    // Sizes of the line grid xfreq_rr of the radiation rates: all points,
    // and the points of its uniform part.
    std::int32_t kin_num_pts_per_line = 0;
    std::int32_t kin_num_pts_line_core = 0;
    double mesh_min_osc_str = 0.0;  // lines of the rate grid lie above it
    double min_osc_strength_lines = 0.0;
    std::int32_t lw_mod_constant_units = 0;
};
kinetics_settings_type& kinetics_settings();

struct spectral_settings_type {
    // Range of the spectral grid, eV.
    double min_photon_energy = 0.0;
    double max_photon_energy = 0.0;
    std::int32_t num_pts_continuum = 0;
    std::int32_t num_pts_bound_free = 2;
    std::int32_t num_extra_photon_energies = 0;
    std::array<double, 16> extra_photon_energy{};
    std::int32_t num_iso_surfaces = 0;
    std::array<double, 16> iso_surface_optical_depth{};
    double min_line_strength = 0.0;
    // Sizes of the line grid xfreq of the spectra: all points, and the
    // points of its uniform part.
    std::int32_t num_pts_per_line = 0;
    std::int32_t num_pts_line_core = 0;
};
spectral_settings_type& spectral_settings();

struct backlighter_settings_type {
    std::int32_t backlighter_spectral_type = 0;
    // Units of the backlighter's spectrum files, 16 and 32 bytes as handed
    // over.
    std::string file_photon_energy_units = "eV";
    std::string file_intensity_units = "erg/cm^2/s/ster/eV";
    std::int32_t include_file_energies = 0;
    std::int32_t rad_source_boundary = 0;
    double backlighter_radius_d_param = 0.0;
    std::int32_t num_azimuthal_points = 0;
    std::int32_t num_radial_points = 0;
    double foil_tilt_angle = 0.0;
    std::int32_t crystal_orientation = 0;
    double backlighter_radius = 0.0;          // cm
    double uniform_spot_radius = 0.0;  // cm

    // One entry per backlighter time step.
    engine_array<double, 1> backlighter_model_time{"backlighter_model_time"};
    engine_array<double, 1> line_bl_min_phot_energy{"line_bl_min_phot_energy"};
    engine_array<double, 1> line_bl_max_phot_energy{"line_bl_max_phot_energy"};
    engine_array<double, 1> line_bl_brightness_temp{"line_bl_brightness_temp"};
    engine_array<double, 1> cont_bl_brightness_temp{"cont_bl_brightness_temp"};
    engine_array<double, 1> file_bl_intens_multiplier{"file_bl_intens_multiplier"};
    engine_text_array file_bl_filepath{"file_bl_filepath"};
};
backlighter_settings_type& backlighter_settings();

struct detector_settings_type {
    std::int32_t vertical_of_image_aligns_with = 0;
    std::int32_t image_portion_code = 0;
    double bragg_angle_deg = 0.0;
    double crystal_radius_cm = 0.0;
    std::int32_t spect_1d_resolve_mode = 0;
    std::int32_t write_spectrum_each_los = 0;
    double image_length_x = 0.0;
    double image_length_y = 0.0;
    std::int32_t num_pixels_x = 0;
    std::int32_t num_pixels_y = 0;
    double image_dx = 0.0;
    double image_dy = 0.0;
    std::int32_t num_image_x_pts = 0;
    std::int32_t num_image_y_pts = 0;
    bool schlieren_on = false;
    bool shadowgraphy_on = false;
    std::int32_t schlieren_direction = 0;
    double probe_laser_wavelength = 0.0;
};
detector_settings_type& detector_settings();

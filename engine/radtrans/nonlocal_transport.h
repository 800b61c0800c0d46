#pragma once
// The services of the non-local radiation transport that the kinetics and
// the photon-energy mesh call. Declared here once; their bodies come with
// the non-local transport. (The population stores and their allocators are
// in population_stores.h; the release of the short-characteristics work
// arrays is declared with the driver's services.)
//
// Set-up, in this order, each reporting failures through the engine error
// state:
//   set_num_rad_trans_zones(n)       the number of radiation-transfer zones
//   count_nonlocal_rr_zones(n)       the number of photo transitions
//   allocate_nonlocal_rad_rate_arrs  the photo-rate arrays
//   setup_rr_dca_zone_mapping,
//   init_rr_dca_zone_maps            dca_zone_index, hydro_zone_from_dca,
//                                    rr_dca_zone_index, trans_index_for_photo_trans
//   setup_rad_rate_rt_angles         the angle grids (may change the working
//                                    angle counts)
// calc_rad_rates_nonlocal(): photo-excitation, stimulated and photo-
//   ionisation rates of every DCA zone on the photo-rate grid.
// setup_radbc_intensities(t): incident intensities of every boundary record
//   for simulation time t on the current photon grid.
// calc_zone_dtau_and_sfun(k, opacity, emissivity, scattering, dtau, sfun):
//   optical depth and source function of zone k at the rt_num_photen
//   photon energies.
// ang_averaged_1d_planar / _sph_cyl(dtau, sfun, incident2, incident1, mean,
//   second, boundary): mean intensities of a one-dimensional mesh at one
//   photon energy (boundary has one entry more than the zones).
// scrt_2drz_ang_averaged / scrt_2dxy_ang_averaged / shortc_ang_averaged_2d
//   (sfun, opacity, scattering, mean): the same for two-dimensional meshes.
// get_file_backlighter_hv(t, count, energies): photon energies of the
//   data-file backlighter at simulation time t.
// interpolator_1D(x, y, n, value, method, out_of_range, result): linear
//   interpolation in an ascending or descending table; outside it mode 0
//   gives the nearest end, mode 1 gives 0.

#include <cstdint>

void set_num_rad_trans_zones(std::int32_t& num_rad_trans_zones);
void count_nonlocal_rr_zones(std::int32_t& num_photo_trans);
void allocate_nonlocal_rad_rate_arrs();
void setup_rr_dca_zone_mapping();
void init_rr_dca_zone_maps();
void setup_rad_rate_rt_angles();

void calc_rad_rates_nonlocal();
void setup_radbc_intensities(const double& time);

void calc_zone_dtau_and_sfun(const std::int32_t& zone, const double* opacity, const double* emissivity,
                             const double* scattering, double* dtau, double* sfun);
void ang_averaged_1d_planar(const double* dtau, const double* sfun, const double& incident_edge2,
                            const double& incident_edge1, double* mean_intensity, double* second, double* boundary);
void ang_averaged_1d_sph_cyl(const double* dtau, const double* sfun, const double& incident_edge2,
                             const double& incident_edge1, double* mean_intensity, double* second, double* boundary);
void scrt_2drz_ang_averaged(const double* sfun, const float* opacity, const float* scattering, double* mean_intensity);
void scrt_2dxy_ang_averaged(const double* sfun, const float* opacity, const float* scattering, double* mean_intensity);
void shortc_ang_averaged_2d(const double* sfun, const float* opacity, const float* scattering, double* mean_intensity);

void get_file_backlighter_hv(const double& time, std::int32_t& count, double* energies);
void interpolator_1D(const double* x, const double* y, const std::int32_t& n, const double& value,
                     const std::int32_t& method, const std::int32_t& out_of_range, double& result);

// Settings and state of the transfer.
struct radiation_transfer_settings_type {
    std::int32_t rt_num_photen = 0;  // photon energies of the grid the transfer works on
    bool rz_short_char_on = false;
    bool xy_short_char_on = false;
    std::int32_t rz_short_char_max_cells = 0;
    std::int32_t xy_short_char_max_cells = 0;
    // Working angle counts of the photo-rate rays. The angle-grid set-up may
    // change them (a curved grid counts directions, not polar angles), so
    // every non-local set-up first restores them from the run's requests.
    std::int32_t num_angles_rr_grid = 0;  // from "Num. angles rr1"
    std::int32_t num_impact_params = 0;   // from "Num. angles rr2"
};
radiation_transfer_settings_type& radiation_transfer_settings();

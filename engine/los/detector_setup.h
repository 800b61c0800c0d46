#pragma once
// The set-up of the detector and its lines of sight for a step.
//
//   set_los_grid_positions, set_nonortho_los_scale_factor   the grid points
//       of the detector and the backlighter, and the scale of a view that
//       is not orthogonal to the mesh;
//   set_solid_angles_rect_det, set_solid_angles_disk_det    the solid angles
//       of the detector's pixels;
//   set_detector_response_fns, interp_resp_fns_to_hv_grid   the filter
//       responses, read and then put on the photon-energy grid;
//   set_back_boundary_intensities(t)   the backlighter's intensities on the
//       photon-energy grid at simulation time t;
//   find_extra_photon_energy_indices   the grid points of the extra photon
//       energies of the spectral input.
// Failures are engine errors.

void set_los_grid_positions();
void set_nonortho_los_scale_factor();
void set_solid_angles_rect_det();
void set_solid_angles_disk_det();
void set_detector_response_fns();
void interp_resp_fns_to_hv_grid();
void set_back_boundary_intensities(double& time);
void find_extra_photon_energy_indices();

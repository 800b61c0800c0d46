#pragma once
// The electron-density diagnostics of a segment in a dense zone: a probe
// laser's schlieren and shadowgraphy integrands, from the refractive index
// of the zone and of the zones attached to it (RZ meshes, geometry 221).
//
// get_ln_refr_index(ne): ln sqrt(1 - ne / n_c), n_c = 1.11e21 / lambda^2
//   (lambda = probe_laser_wavelength in micrometres, the constant in single
//   precision); -1e10 when ne >= n_c (opaque to the probe). A wavelength
//   <= 0 raises engine error 1 "Exception reported in -get_ln_refr_index-:
//   Laser wavelength for electron density diagnostic <= zero." (and a
//   critical density <= 0 "...   Critical electron density <= zero.").
// transform_to_image_frame(point): (u, v, w) of the point in the frame that
//   looks from the detector centre to the viewing point, (u, v) turned by
//   the image rotation angle: image-plane x and y and the depth.
//
// calc_e_dens_diag_integrands(zone, segment, ne, positions, integrands):
//   nothing when neither diagnostic is on. Else, for segment `segment` of
//   a ray whose points (x, y, z each) are `positions`:
//   - geometry other than 221: writes "Exception reported in
//     -calc_e_dens_diag_integrands-:   Schlieren/shadowgraphy imaging not
//     supported for this geometry" to the main output, integrands stay 0;
//   - the zone (ln index eta0 from ne) or a neighbour (from its LTE electron
//     density) at or above the critical density: both integrands
//     1.0000000200408773e20 (1e20 in single precision);
//   - otherwise each neighbour k at centroid distance d_k > 0 gives the
//     gradient g_k = (eta_k - eta0) / d_k along (dr, dz) / d_k, turned to
//     the segment midpoint's azimuth and projected on the image plane as
//     g'_k; g = the mean of the g'_k; schlieren = g_x (schlieren_direction
//     0) or g_y; shadowgraphy = D / n sum_k ((g'_k,x - g_x) + (g'_k,y -
//     g_y)) / d_k with D = distance_to_detector. Neighbours whose centroid
//     coincides with the zone's are left out; no usable neighbour gives 0.
//   The neighbours' refractive indices and gradients depend only on the
//   zone: they are computed once per zone and image phase (the per-segment
//   work is the projection). Errors: those of get_ln_refr_index, of the
//   neighbour query, the centroids and the LTE solution; 9999 "Exception
//   thrown in -calc_e_dens_diag_integrands-:  Bad value for <neighbour
//   index>" for a neighbour count outside 0..6 or a neighbour outside
//   1..num_zones; 9999 "... Bad value for <i_seg>" for a segment the ray or
//   the integrand arrays do not have; 9000 when `popul` cannot be
//   allocated.
// forget_e_dens_zones(): drops what was computed per zone (the image phase
//   of a step starts with it).
//
// The neighbours' electron densities come from the installed source:
// lte_neighbour_density, calc_lte_pops_n_elec_dens with popul (num_levels
// doubles, owner "calc_e_dens_diag_integrands"), unless a test installs
// another (nullptr restores it).

#include <cstdint>
#include <vector>

#include "engine/los/detector_values.h"

struct ray_diagnostic_integrands {
    std::vector<double> schlieren;     // per segment
    std::vector<double> shadowgraphy;  // per segment
};

double get_ln_refr_index(double ne);
los_point transform_to_image_frame(const los_point& point);
void calc_e_dens_diag_integrands(std::int32_t zone, std::int32_t segment, double ne,
                                 const std::vector<double>& positions, ray_diagnostic_integrands& integrands);
void forget_e_dens_zones();

void lte_neighbour_density(std::int32_t zone, double& ne);
using neighbour_density_source = void (*)(std::int32_t zone, double& ne);
void set_neighbour_density_source(neighbour_density_source source);

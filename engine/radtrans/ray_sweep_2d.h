#pragma once
// Mean intensities of the RZ zones at one photon energy by long
// characteristics along the ray table (ray_table_2d.h): the formal solution
// is integrated both ways along every ray, with a source function linear in
// optical depth between the start and the middle of each kept segment, and
// each zone takes the midpoint intensities of its own rays, weighted by the
// angle weights (a zone crossed n times by its own ray takes each crossing
// with 1/n of the weight). Segments outside all cells (index <= 0) neither
// attenuate nor emit.
//
// When some angles never reach a zone (count 0), the zone's sum is divided
// by the weight of the angles that do, so that a uniform medium still gives
// J = S.
//
// prepare_2d_ray_sweep(): builds from the table and the angle set what does
//   not depend on photon energy: the kept segments of every ray (cell,
//   length), the positions of each zone's crossings on its own rays and the
//   weight of the angles that reach each zone. The table set-up calls it; a
//   table filled by other means needs it before the first sweep.
//   Allocation failures raise 9000.
// release_2d_ray_sweep(): releases those lists.
//
// The kernels read the table and the lists only and write only their
// outputs and the caller's scratch, so any number of them may run at once
// (one scratch each). Arrays are indexed by zone from element 0 (zone 1)
// and hold at least as many zones as the table. They return false when an
// optical depth is not finite (a NaN or infinite opacity); their outputs
// are then incomplete.
// sweep_2d_zone(zone, S, kappa, sigma, J, scratch): the mean intensity of
//   one zone, from its own rays in angle order; zones are independent.
// sweep_2d_rays(S, kappa, sigma, J, scratch): every zone.
// shortc_ang_averaged_2d(S, kappa, sigma, J): sweep_2d_rays with its own
//   scratch, timed under timer 45; a depth that is not finite raises 9999
//   "Exception thrown in -shortc_ang_averaged_2d-: optical depth not
//   finite".

#include <cstdint>
#include <vector>

struct ray_sweep_scratch {
    std::vector<double> attenuation, upstream_weight, downstream_weight, source;
    std::vector<double> forward_at_middle, backward_at_middle;
};

void prepare_2d_ray_sweep();
void release_2d_ray_sweep();

[[nodiscard]] bool sweep_2d_zone(std::int32_t zone, const double* source, const float* kappa, const float* sigma,
                                 double& mean_intensity, ray_sweep_scratch& scratch);
[[nodiscard]] bool sweep_2d_rays(const double* source, const float* kappa, const float* sigma,
                                 double* mean_intensity, ray_sweep_scratch& scratch);
void shortc_ang_averaged_2d(const double* source, const float* kappa, const float* sigma, double* mean_intensity);

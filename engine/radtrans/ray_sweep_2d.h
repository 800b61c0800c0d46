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
// sweep_2d_rays(S, kappa, sigma, J, scratch): re-entrant kernel; reads the
//   table, writes only J and the caller's scratch. Arrays are indexed by
//   zone from element 0 (zone 1) and hold at least as many zones as the
//   table.
// shortc_ang_averaged_2d(S, kappa, sigma, J): the same with its own scratch,
//   timed under timer 45.

#include <cstdint>
#include <vector>

struct ray_sweep_scratch {
    std::vector<double> dtau;
    std::vector<double> source;
    std::vector<std::int32_t> own_zone;
    std::vector<std::int32_t> own_segment;
    std::vector<double> half_e, half_wu, half_wd;
    std::vector<double> point_source, forward, backward;
};

void sweep_2d_rays(const double* source, const float* kappa, const float* sigma, double* mean_intensity,
                   ray_sweep_scratch& scratch);
void shortc_ang_averaged_2d(const double* source, const float* kappa, const float* sigma, double* mean_intensity);

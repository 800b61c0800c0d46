#pragma once
// The transfer of radiation at one photon energy through a one-dimensional
// plasma along the rays of angle_grid_1d.h: the mean intensity J and the
// approximate-operator diagonal Lambda of every zone and the flux H at
// every zone boundary.
//
// ang_averaged_1d_planar(dtau, S, I_max, I_min, J, Lambda, H): a slab (111)
//   or the uniform cell. Each zone is cut in halves of constant source; the
//   formal solution runs along every direction both ways; J of a zone is
//   the zone average from the transfer equation, or its centre value when
//   the zone is thin (dtau <= 0.01 in single precision). I_max and I_min
//   fall on the maximum- and minimum-coordinate faces.
// ang_averaged_1d_sph_cyl(dtau, S, I_out, unused, J, Lambda, H): a sphere
//   (131) or cylinder (121), the source linear in optical depth between the
//   points of each ray (zone boundaries and mid-points); I_out falls on the
//   outer surface. H is positive outwards; for a cylinder it is not
//   computed and stays 0.
//
// dtau and S hold the N zones in zone order; J and Lambda (N values) and H
// (N + 1 nodes, node 1 the minimum face or inner radius) come back in
// transfer order (veds_index_for_rt_zone). No failure of their own.
//
// The solvers are pure functions of their arguments and the set-up's
// read-only grid: work arrays come from the caller (transfer_1d_scratch)
// or, for the plain entries, from per-thread scratch, so any number of
// threads may call them at once.

#include <cstdint>
#include <vector>

struct transfer_1d_scratch {
    std::vector<double> dtau, source;                   // transfer order
    std::vector<double> slant, attenuation, term_a, term_b;  // per zone of a direction
    std::vector<double> point_source, inward, outward;       // per point of a direction
};

void ang_averaged_1d_planar(const double* dtau, const double* source, const double& i_max, const double& i_min,
                            double* mean_intensity, double* lambda_diag, double* flux);
void ang_averaged_1d_sph_cyl(const double* dtau, const double* source, const double& i_out, const double& unused,
                             double* mean_intensity, double* lambda_diag, double* flux);

void solve_planar_1d(const double* dtau, const double* source, double i_max, double i_min, double* mean_intensity,
                     double* lambda_diag, double* flux, transfer_1d_scratch& scratch);
void solve_sph_cyl_1d(const double* dtau, const double* source, double i_out, double* mean_intensity,
                      double* lambda_diag, double* flux, transfer_1d_scratch& scratch);

// Zone-energies of transfer (about 0.1 ms) that outweigh waking a thread:
// a pass gives each of its threads at least this much.
inline constexpr std::int64_t least_transfer_work_per_thread = 2048;

// J of one energy (I_out in i_max for a curved mesh), by the planar solver
// (a slab or the uniform cell) or the curved one; Lambda and H, which no
// pass over many energies reads, stay in per-thread work arrays.
void solve_1d_mean_intensity(bool planar, const double* dtau, const double* source, double i_max, double i_min,
                             double* mean_intensity);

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
//
// The block entries solve B photon energies in one call, in parallel on
// up to engine_thread_count() threads, each given at least
// least_transfer_work_per_thread zone-energies (fewer stay on the calling
// thread); each energy's results are bit-identical to those of a plain call.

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

// B photon energies: column f (0-based) of dtau and source starts at
// f * zone_stride; i_max, i_min (I_out for curved meshes in i_max) hold one
// value per energy or are null for none; J and Lambda columns start at
// f * N, H columns at f * (N + 1).
struct transfer_1d_block {
    std::int32_t num_energies = 0;
    std::int64_t zone_stride = 0;
    const double* dtau = nullptr;
    const double* source = nullptr;
    const double* i_max = nullptr;
    const double* i_min = nullptr;
    double* mean_intensity = nullptr;
    double* lambda_diag = nullptr;
    double* flux = nullptr;
};
// Zone-energies of transfer (about 0.1 ms) that outweigh waking a thread.
inline constexpr std::int64_t least_transfer_work_per_thread = 2048;

void ang_averaged_1d_planar_block(const transfer_1d_block& block);
void ang_averaged_1d_sph_cyl_block(const transfer_1d_block& block);

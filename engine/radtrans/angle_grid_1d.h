#pragma once
// The rays of the one-dimensional transfer, built once per non-local set-up
// and read-only afterwards (the solvers of transfer_1d.h read them from any
// number of threads).
//
// Planar grid (slab 111 and the uniform cell): n = num_angles_rr_grid
// directions (1..5) of cosine ray_1d_cos_angle[j - 1] and weight
// ray_1d_angle_wt(j, i), the same in every zone; ray_1d_flux_wt(j, i) = w_j
// mu_j in columns 1..N (column N + 1 stays 0); 2N sub-intervals a direction.
//
// Curved grid (cylinder 121, sphere 131): n_p impact-parameter rays, each at
// the centre of a zone, the first at zone 1's and the last at zone N's; each
// ray carries n_z polar directions (1 for a sphere), direction (j - 1) n_z +
// k; num_angles_rr_grid becomes n_z n_p and num_impact_params n_p. A ray of
// closest approach in zone i has 4(N - i) + 2 sub-intervals. Weights of a
// zone sum to 1 for a sphere and to the polar weights' sum for a cylinder;
// flux weights exist for spheres only (a cylinder's flux is not computed).
// ray_1d_path_factor(i, a) is the ray's path in zone i on one side of its
// closest approach over the zone's radial thickness (over sin of the polar
// angle for a cylinder).
//
// Zones are in transfer order (rad_trans_index) throughout.
//
// setup_rad_rate_rt_angles(): the method of the geometry: uniform cell or
//   111 planar, 121 and 131 curved; 221 the RZ short characteristics when
//   chosen, else the two-dimensional ray table; 211 and 212 their short
//   characteristics, else 9999 "Exception thrown in -setup_rad_rate_rt_
//   angles-: long characteristics not yet implemented for 2DXY (2DPI)
//   geometry"; another code: code 1 " Bad value for <geometry_type>:  " +
//   code (I8) + "   [Exception thrown in -setup_rad_rate_rt_angles-]".
// set_rt_angle_grid_1D_planar(N): code 1 "FATAL ERROR:  Bad value for
//   <geometry_type>:  " (another geometry) or "... <num_angles_rr_grid>:  "
//   (a count outside 1..5) + value (I8) + "   [Exception thrown in
//   -set_rt_angle_grid_1D_planar-]"; a refused count leaves the arrays
//   allocated and without weights.
// set_rt_angle_grid_1D_sph_cyl(): code 1 with the geometry message of the
//   planar grid for another geometry or a zone of no radial thickness;
//   9999 "STOPPED in -set_rt_angle_grid_1D_sph_cyl-: Bad value for
//   <num_angles_cyl_z_dir>." for a polar count outside 2..6 (the arrays
//   left as they were); 9999 for a node index outside the mesh; 9000 when
//   the arrays cannot be allocated.
// find_zone_of_radius(x, r_in, n): the first i in 1..n-1 with x <=
//   r_in(i + 1) (r_in[i - 1] here), else n: a radius beyond the inner radius
//   of the outermost zone lies in it.

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <vector>

// What the curved solver needs of the rays beyond the module arrays, built
// with them: per ray its first zone and the zone of each sub-interval and
// point, per direction the (zone, weight) and (node, flux weight) pairs of
// positive weight with the ray point each reads.
struct curved_ray_layout {
    struct weighted_point {
        std::int32_t index;  // zone or node
        std::int32_t point;  // point of the ray, 1-based
        double weight;
    };
    std::vector<std::int32_t> closest_zone;       // (rays)
    std::vector<std::size_t> first_sub_interval;  // (rays + 1) into sub_interval_zone
    std::vector<std::int32_t> sub_interval_zone;  // m(k), k = 1..K of each ray in turn
    std::vector<std::size_t> first_point;         // (rays + 1) into point_zone
    std::vector<std::int32_t> point_zone;         // zone whose source point k carries
    std::vector<std::size_t> first_zone_weight;   // (directions + 1)
    std::vector<weighted_point> zone_weights;
    std::vector<std::size_t> first_node_weight;   // (directions + 1)
    std::vector<weighted_point> node_weights;
};

struct ray_grid_1d_state {
    std::array<double, 5> ray_1d_cos_angle{};                             // planar
    engine_array<std::int32_t, 1> ray_1d_num_pts{"ray_1d_num_pts"};      // (rays)
    engine_array<std::int32_t, 1> ray_1d_ray_index{"ray_1d_ray_index"};  // (directions), curved
    engine_array<double, 2> ray_1d_angle_wt{"ray_1d_angle_wt"};          // (directions, N)
    engine_array<double, 2> ray_1d_flux_wt{"ray_1d_flux_wt"};            // (directions, N + 1)
    engine_array<double, 2> ray_1d_path_factor{"ray_1d_path_factor"};    // (N, directions)
    std::int32_t rt_work_zone_len = 0;
    std::int32_t rt_work_pt_len = 0;
    curved_ray_layout curved;
};

ray_grid_1d_state& ray_grid_1d();

void setup_rad_rate_rt_angles();
void set_rt_angle_grid_1D_planar(const std::int32_t& num_zones);
void set_rt_angle_grid_1D_sph_cyl();
double find_zone_of_radius(const double& x, const double* r_in, const std::int32_t& n);

// The polar directions of a cylinder for n_z = 2..6 (empty for another
// count): cosines and weights.
struct polar_direction {
    double cosine, weight;
};
std::vector<polar_direction> cylinder_polar_set(std::int32_t n_z);

// The module instance of the one-dimensional rays and the planar grid: the
// directions of a slab or the uniform cell.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"

#include <span>

namespace {

// Owns the shared ray state and fills it for a planar mesh. The set-up takes the direction count
// from the photon grid module, sizes the arrays, looks the directions up in a fixed table and
// copies cosines and weights to every zone. Sizing comes before the count is checked, so the table
// lookup decides whether weights follow.
constexpr char owner[] = "set_rt_angle_grid_1D_planar";

struct planar_direction {
    float cosine, weight;
};

// The 1-, 2- and 5-direction sets are the Gauss-Legendre rules on (0, 1);
// cosines and weights are kept in single precision.
constexpr planar_direction set1[] = {{0.5F, 1.0F}};
constexpr planar_direction set2[] = {{0.21132487F, 0.5F}, {0.78867513F, 0.5F}};
// The cosines are the levels of order6 in angle_set_2d.cpp, and a weight is the sum of its level's
// octant weights over pi / 2: (0.16095 + 0.36265 + 0.16095) / 1.5708 = 0.43580. set4 relates to
// order8 in the same way.
constexpr planar_direction set3[] = {
    {0.18386699F, 0.43579825F}, {0.69505137F, 0.46173638F}, {0.96560133F, 0.10246504F}};
constexpr planar_direction set4[] = {{0.14225550F, 0.34436584F},
                                     {0.57735032F, 0.42028028F},
                                     {0.80400872F, 0.12634152F},
                                     {0.97955430F, 0.10901216F}};
constexpr planar_direction set5[] = {{0.046910077F, 0.11846344F},
                                     {0.23076534F, 0.23931433F},
                                     {0.5F, 0.28444445F},
                                     {0.76923466F, 0.23931433F},
                                     {0.95308995F, 0.11846344F}};

std::span<const planar_direction> planar_set(std::int32_t n)
{
    switch (n) {
    case 1: return set1;
    case 2: return set2;
    case 3: return set3;
    case 4: return set4;
    case 5: return set5;
    default: return {};
    }
}

}  // namespace

ray_grid_1d_state& ray_grid_1d()
{
    static ray_grid_1d_state state;
    return state;
}

void set_rt_angle_grid_1D_planar(const std::int32_t& num_zones)
{
    const spatial_grid_settings& grid = hydro_input_settings().grid;
    // Input type 3 passes whatever the geometry code is.
    if (grid.input_data_type != 3 && grid.geometry_type != 111) {
        raise_numbered_error("FATAL ERROR:  Bad value for <geometry_type>:  ", grid.geometry_type, __func__);
        return;
    }
    ray_grid_1d_state& g = ray_grid_1d();
    const std::int32_t n = photon_grid_module().num_angles_rr_grid;
    g.rt_work_zone_len = 2 * num_zones;
    g.rt_work_pt_len = 2 * num_zones + 1;
    // Clears what an earlier curved set-up left; planar directions use neither member.
    g.ray_1d_ray_index.release();
    g.curved = curved_ray_layout{};
    allocate_i4_1d(g.ray_1d_num_pts, "ray_1d_num_pts", owner, n, 2 * num_zones);
    allocate_r8_2d(g.ray_1d_path_factor, "ray_1d_path_factor", owner, num_zones, n, 0.0);
    allocate_r8_2d(g.ray_1d_angle_wt, "ray_1d_angle_wt", owner, n, num_zones, 0.0);
    allocate_r8_2d(g.ray_1d_flux_wt, "ray_1d_flux_wt", owner, n, num_zones + 1, 0.0);
    if (engine_error_state.error_flag) return;
    const std::span<const planar_direction> directions = planar_set(n);
    if (directions.empty()) {
        raise_numbered_error("FATAL ERROR:  Bad value for <num_angles_rr_grid>:  ", n, __func__);
        return;
    }
    // planar_set accepts only 1 to 5, which keeps j inside the five slots of ray_1d_cos_angle.
    // Slots above n keep their earlier values.
    for (std::int32_t j = 1; j <= n; ++j) {
        const planar_direction& d = directions[static_cast<std::size_t>(j - 1)];
        g.ray_1d_cos_angle[static_cast<std::size_t>(j - 1)] = d.cosine;
        for (std::int32_t i = 1; i <= num_zones; ++i) {
            g.ray_1d_angle_wt(j, i) = d.weight;
            // Two directions give 0.5 * 0.21132 + 0.5 * 0.78868 = 0.5, the integral of mu over (0,
            // 1).
            g.ray_1d_flux_wt(j, i) = g.ray_1d_angle_wt(j, i) * static_cast<double>(d.cosine);
        }
    }
}

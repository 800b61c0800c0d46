#pragma once
// The XY (211) and pie-slice (212) short characteristics set up on a test
// mesh (mesh_2d_fixture.h) with num_zones = num_rad_trans_zones, the S_N
// order given and K adjacent cells; the zone fields of one photon energy go
// straight to the sweep. The meshes are those the transfer tests share, in
// cm, with the third coordinate between -1000 and 1000.

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_sweep.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "tests/engine/radtrans/energy_block.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace scrt_planar {

inline mesh_2d::mesh_spec xy_mesh(std::vector<double> x, std::vector<double> y)
{
    mesh_2d::mesh_spec spec;
    spec.first = std::move(x);
    spec.second = std::move(y);
    spec.geometry = 211;
    spec.third_lo = -1000.0;
    spec.third_hi = 1000.0;
    return spec;
}

// Ten zones of 0.125 cm in one row 100 cm tall (exact in single precision).
inline mesh_2d::mesh_spec slab()
{
    std::vector<double> x;
    for (std::int32_t k = 0; k <= 10; ++k) x.push_back(0.125 * k);
    return xy_mesh(x, {0, 100});
}

inline mesh_2d::mesh_spec rect()
{
    return xy_mesh({0, 1}, {0, 0.8});
}

// Mirror-symmetric in x; no square cells, so no line runs through a corner.
inline mesh_2d::mesh_spec sym()
{
    return xy_mesh({-1, -0.45, 0, 0.45, 1}, {0, 0.6, 1.1, 1.5});
}

// Three by three with the middle zone left out (eight zones).
inline mesh_2d::mesh_spec hole()
{
    mesh_2d::mesh_spec spec = xy_mesh({0, 0.9, 2.1, 3}, {0, 1.1, 1.9, 3});
    spec.omitted = {5};
    return spec;
}

inline mesh_2d::mesh_spec pie(mesh_2d::mesh_spec spec, std::int32_t slices)
{
    spec.geometry = 212;
    spec.sector_copies = slices;
    return spec;
}

// Slice 1 of four tiling [-1, 1]^2.
inline mesh_2d::mesh_spec square()
{
    return pie(xy_mesh({0, 0.45, 1}, {0, 0.6, 1}), 4);
}

// Two quads of slice 1 that are not centrally symmetric.
inline mesh_2d::mesh_spec wedge()
{
    mesh_2d::mesh_spec spec = pie(xy_mesh({}, {}), 4);
    spec.quads = {{{{0, 0}, {1, 0}, {1, 0.2}, {0, 0.8}}}, {{{0, 0.8}, {1, 0.2}, {1, 1}, {0, 1}}}};
    return spec;
}

// One cell off the axis; its four copies surround an empty middle.
inline mesh_2d::mesh_spec ring()
{
    return pie(xy_mesh({1, 2}, {-0.4, 0.4}), 4);
}

// False (with the engine error left set) when the mesh or the set-up
// fails. The number of copies goes where the store of the run input puts
// it: num_sym_plasma_comps, and the slice count in pie slices.
inline bool set_up(const mesh_2d::mesh_spec& spec, std::int32_t order, std::int32_t adjacent = 3)
{
    if (!mesh_2d::load_mesh(spec)) return false;
    const bool pie_slices = spec.geometry == 212;
    kinetics_settings().rad_trans_2d_angle_model = order;
    kinetics_settings().scrt_2dxy_num_adjacent_rt_cells = adjacent;
    kinetics_settings().scrt_2dpi_num_adjacent_rt_cells = adjacent;
    kinetics_settings().use_scrt_2dxy = !pie_slices;
    kinetics_settings().use_scrt_2dpi = pie_slices;
    run_control_values().num_sym_plasma_comps = spec.sector_copies;
    run_control_values().scrt_2dpi_num_pieslices = pie_slices ? spec.sector_copies : 0;
    photon_grid_module().num_rad_trans_zones = plasma_module().num_zones;
    engine_error_state = engine_error_record{};
    if (pie_slices) scrt_2dpi_set_rt_angle_grid();
    else scrt_2dxy_set_rt_angle_grid();
    return !engine_error_state.error_flag;
}

inline void tear_down()
{
    dealloc_scrt_2dxy();
    dealloc_scrt_2dpi();
    release_2d_radtrans_angles();
    kinetics_settings().use_scrt_2dxy = false;
    kinetics_settings().use_scrt_2dpi = false;
    run_control_values().num_sym_plasma_comps = 1;
    run_control_values().scrt_2dpi_num_pieslices = 0;
    photon_grid_module().num_rad_trans_zones = 0;
    engine_error_state = engine_error_record{};
}

struct centre {
    double x, y;
};

// The node average of each zone of the mesh.
inline std::vector<centre> zone_centres(const mesh_2d::mesh_spec& spec)
{
    const grid_test::GridMesh mesh = mesh_2d::ray_geometry_mesh(spec);
    std::vector<centre> centres;
    for (const std::vector<int>& element : mesh.elements) {
        centre c{0.0, 0.0};
        for (const int node : element) {
            c.x += mesh.nodes[static_cast<std::size_t>(node - 1)][0] / 4.0;
            c.y += mesh.nodes[static_cast<std::size_t>(node - 1)][1] / 4.0;
        }
        centres.push_back(c);
    }
    return centres;
}

// The fields of one photon energy: S from the zone's number and centre,
// uniform kappa and sigma.
struct fields {
    std::vector<double> source;
    std::vector<float> kappa, sigma;
    std::vector<double> mean;

    fields(const mesh_2d::mesh_spec& spec, float k, float s,
           const std::function<double(std::int32_t zone, centre)>& source_at)
    {
        const std::vector<centre> centres = zone_centres(spec);
        for (std::size_t z = 0; z < centres.size(); ++z) {
            source.push_back(source_at(static_cast<std::int32_t>(z) + 1, centres[z]));
            kappa.push_back(k);
            sigma.push_back(s);
        }
        mean.assign(source.size(), -7.0);
    }
    // False with the engine error set when the sweep refuses.
    bool sweep()
    {
        engine_error_state = engine_error_record{};
        if (hydro_input_settings().grid.geometry_type == 212)
            scrt_2dpi_ang_averaged(source.data(), kappa.data(), sigma.data(), mean.data());
        else
            scrt_2dxy_ang_averaged(source.data(), kappa.data(), sigma.data(), mean.data());
        return !engine_error_state.error_flag;
    }
};

// Sixteen photon energies of the set-up mesh swept one by one through the
// member's entry point, then on four threads through the kernel on `plan`,
// each thread with its own scratch: the number of energies that failed or
// whose J differ in any bit.
inline std::size_t energies_differing_in_parallel(const mesh_2d::mesh_spec& mesh, const scrt_sweep_plan& plan)
{
    constexpr std::size_t energies = 16;
    std::vector<fields> serial, parallel;
    for (std::size_t g = 0; g < energies; ++g) {
        const auto kappa = static_cast<float>(0.3 * static_cast<double>(g + 1));
        auto source = [g](std::int32_t, centre c) { return 1.0 + c.x * c.x + static_cast<double>(g) * c.y; };
        serial.emplace_back(mesh, kappa, 0.5F, source);
        parallel.emplace_back(mesh, kappa, 0.5F, source);
    }
    std::size_t differing = 0;
    for (fields& e : serial) differing += e.sweep() ? 0 : 1;
    differing += solve_energy_block<scrt_sweep_scratch>(energies, 4, [&](std::size_t g, scrt_sweep_scratch& own) {
        fields& e = parallel[g];
        return static_cast<bool>(
            scrt_sweep_energy(plan, e.source.data(), e.kappa.data(), e.sigma.data(), e.mean.data(), own.views(plan)));
    });
    for (std::size_t g = 0; g < energies; ++g) differing += parallel[g].mean == serial[g].mean ? 0 : 1;
    return differing;
}

inline double one(std::int32_t, centre)
{
    return 1.0;
}

inline double zone_number(std::int32_t zone, centre)
{
    return zone;
}

}  // namespace scrt_planar

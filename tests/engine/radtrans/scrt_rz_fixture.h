#pragma once
// The RZ short characteristics set up on a test mesh (mesh_2d_fixture.h):
// geometry 221, num_zones = num_rad_trans_zones, three adjacent cells and
// the S_N order given; the zone fields of one photon energy go straight to
// the sweep.

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_sweep.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace scrt_rz {

// False (with the engine error left set) when the mesh or the set-up fails.
inline bool set_up(const mesh_2d::mesh_spec& spec, std::int32_t order)
{
    if (!mesh_2d::load_mesh(spec)) return false;
    kinetics_settings().rad_trans_2d_angle_model = order;
    kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 3;
    kinetics_settings().use_scrt_2drz = true;
    photon_grid_module().num_rad_trans_zones = plasma_module().num_zones;
    engine_error_state = engine_error_record{};
    scrt_2drz_set_rt_angle_grid();
    return !engine_error_state.error_flag;
}

inline void tear_down()
{
    dealloc_scrt_2drz();
    release_2d_radtrans_angles();
    kinetics_settings().use_scrt_2drz = false;
    photon_grid_module().num_rad_trans_zones = 0;
    engine_error_state = engine_error_record{};
}

// Zone centre of an RZ quad mesh: the mean of its node columns and rows.
struct centre {
    double r, z;
};

inline centre zone_centre(const mesh_2d::mesh_spec& spec, std::int32_t zone)
{
    const auto columns = static_cast<std::int32_t>(spec.first.size()) - 1;
    const auto i = static_cast<std::size_t>((zone - 1) % columns);
    const auto j = static_cast<std::size_t>((zone - 1) / columns);
    return {0.5 * (spec.first[i] + spec.first[i + 1]), 0.5 * (spec.second[j] + spec.second[j + 1])};
}

// The fields of one photon energy: S from the zone centre, uniform kappa
// and sigma.
struct fields {
    std::vector<double> source;
    std::vector<float> kappa, sigma;
    std::vector<double> mean;

    fields(const mesh_2d::mesh_spec& spec, float k, float s, const std::function<double(centre)>& source_at)
    {
        const std::int32_t zones = plasma_module().num_zones;
        for (std::int32_t z = 1; z <= zones; ++z) {
            source.push_back(source_at(zone_centre(spec, z)));
            kappa.push_back(k);
            sigma.push_back(s);
        }
        mean.assign(source.size(), -7.0);
    }
    // False with the engine error set when the sweep refuses.
    bool sweep()
    {
        engine_error_state = engine_error_record{};
        scrt_2drz_ang_averaged(source.data(), kappa.data(), sigma.data(), mean.data());
        return !engine_error_state.error_flag;
    }
};

}  // namespace scrt_rz

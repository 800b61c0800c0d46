#pragma once
// module_meshhv_lm: the working storage of one build of the photon-energy
// mesh: the parameters of the grid being built, the three views of its
// target arrays, the per-transition and per-species data, the per-point
// placement lists and the run-wide counters. Counts and arrays are
// declared once, in module_meshhv_lm_arrays.def; the photon-energy mesh
// allocates them (engine/photon_mesh/mesh_storage.h).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_meshhv_lm {
    // Parameters of the grid being built (set by meshhv_lm).
    bool spectral = true;
    double mesh_hvmin = 0.0;  // eV
    double mesh_hvmax = 0.0;  // eV
    std::int32_t mesh_nfrqff = 0;
    std::int32_t mesh_nfline = 0;
    std::int32_t mesh_nfcore = 0;
    std::int32_t mesh_max_num_phot = 0;
    double mesh_min_line_str = 0.0;
    double mesh_min_osc_str = 0.0;
    double mesh_min_iz_frac = 0.0;

    engine_array_view<double, 1> mesh_photen{"mesh_photen"};
    engine_array_view<double, 1> mesh_intgr_wt{"mesh_intgr_wt"};
    engine_array_view<double, 1> mesh_xfreq{"mesh_xfreq"};

    // Points outside the mergers.
    std::int32_t num_mesh_backlighter_photen = 0;
    std::int32_t num_mesh_response_fn_photen = 0;
    std::int32_t mesh_pretrans_num_phot = 0;

    // Placed points and the counters of the build.
    std::int32_t total_lm_grid_points = 0;
    std::int32_t total_em_grid_points = 0;
    std::int32_t total_merger_grid_points = 0;
    std::int32_t total_peg_points_deleted = 0;
    std::int32_t total_peg_points_after = 0;
    std::int32_t iteration_count = 0;
    bool mesh_grid_too_large = false;

#include "engine/state/module_members_begin.h"
#include "engine/state/module_meshhv_lm_arrays.def"
#include "engine/state/module_table_end.h"
};

module_meshhv_lm& meshhv_lm_module();

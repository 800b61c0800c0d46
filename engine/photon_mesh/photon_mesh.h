#pragma once
// The photon-energy mesh: results and the tables it reads that no engine
// module holds yet.
//
// meshhv_lm(time) builds the spectral grid (mesh_for_spectrum true: photen,
// photen_intgr_wt, num_photon_energies) or the photo-rate grid (false:
// rad_rate_phot_energy, rad_rate_phot_en_wt, num_rr_phot_energies) and the
// range of multigroup opacity groups that the grid touches. Failures are engine errors (9999
// unless stated); the results then keep their previous values.

#include "engine/state/engine_array.h"

#include <cstdint>

// Photon-energy limits of the photo-rate grid (eV): 0.1 in single precision
// and 1e6. Lines strictly inside them are photo-transitions.
inline constexpr double rate_grid_hvmin = 0.10000000149011612;
inline constexpr double rate_grid_hvmax = 1.0e6;

extern bool mesh_for_spectrum;             // the next mesh is the spectrum's
extern std::int32_t num_photon_energies;  // points of photen in use

// Builds the photon-energy grid of the step for the simulation time.
void meshhv_lm(double& time);

struct photon_mesh_results_type {
    std::int32_t spec_grid_min_mgo_group = 0;
    std::int32_t spec_grid_max_mgo_group = 0;
    std::int32_t rate_grid_min_mgo_group = 0;
    std::int32_t rate_grid_max_mgo_group = 0;
};
photon_mesh_results_type& photon_mesh_results();

// Detector response functions (function, point; at most 10000 points each),
// filled by the detector set-up. The multigroup opacity groups are those
// of opacity_tables_module(): num_hnu_table_groups groups with boundaries
// hnu_table_grid.
inline constexpr std::int32_t max_resp_fn_points = 10000;
struct mesh_response_tables_type {
    std::int32_t num_xrd_resp_fns = 0;
    std::int32_t num_ffc_resp_fns = 0;
    engine_array<std::int32_t, 1> num_xrd_resp_fn_hv_pts{"num_xrd_resp_fn_hv_pts"};
    engine_array<std::int32_t, 1> num_ffc_resp_fn_hv_pts{"num_ffc_resp_fn_hv_pts"};
    engine_array<float, 2> xrd_resp_fn_hv_grid{"xrd_resp_fn_hv_grid"};
    engine_array<float, 2> xrd_resp_fn_value{"xrd_resp_fn_value"};
    engine_array<float, 2> ffc_resp_fn_hv_grid{"ffc_resp_fn_hv_grid"};
    engine_array<float, 2> ffc_resp_fn_value{"ffc_resp_fn_value"};
};
mesh_response_tables_type& mesh_response_tables();

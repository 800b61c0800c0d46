#pragma once
// Working storage of one build of the photon-energy mesh: the parameters of
// the grid being built, the three views of its target arrays, the
// per-transition and per-species data, the per-point placement lists and the
// run-wide counters. alloc_meshhv_lm (re)allocates the fixed arrays at the
// start of every build, zero-filled, and reports a failure as engine error
// 9000 naming "alloc_meshhv_lm"; dealloc_meshhv_lm releases every array and
// detaches the views, leaving the target grid alone.

#include "engine/state/engine_array.h"

#include <cstdint>

// Point tags, by kind of point; tag / 16 + 1 is the deletion priority.
namespace mesh_tag {
inline constexpr std::int32_t continuum = 1;
inline constexpr std::int32_t backlighter = 2;
inline constexpr std::int32_t extra_energy = 3;
inline constexpr std::int32_t response_fn = 6;
}  // namespace mesh_tag

// Line merger types and edge merger types.
namespace merger_type {
inline constexpr std::int32_t isolated_line = 1;
inline constexpr std::int32_t merged_line = 2;
inline constexpr std::int32_t line_sequence = 3;
inline constexpr std::int32_t uta = 4;
inline constexpr std::int32_t isolated_edge = 1;
inline constexpr std::int32_t merged_edge = 2;
}  // namespace merger_type

inline constexpr std::int32_t max_uta_free_lines = 200;   // more lines in a merger make a UTA
inline constexpr std::int32_t max_mesh_attempts = 50;
inline constexpr std::int32_t max_backlighter_mesh_points = 80000;

struct meshhv_lm_storage {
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

    // Per species and per transition.
    std::int32_t natoms = 1;
    std::int32_t ntrans = 1;
    engine_array<double, 1> mesh_maxval_max_lstr_abs_atom{"mesh_maxval_max_lstr_abs_atom"};
    engine_array<double, 1> mesh_maxval_max_lstr_emis_atom{"mesh_maxval_max_lstr_emis_atom"};
    engine_array<double, 1> mesh_hwhm{"mesh_hwhm"};      // eV
    engine_array<double, 1> mesh_etrans{"mesh_etrans"};  // eV
    // Transitions bucketed by species, in index order: those of species
    // iatom are species_trans(species_trans_first(iatom) .. first(iatom+1)-1).
    engine_array<std::int32_t, 1> species_trans{"species_trans"};
    engine_array<std::int32_t, 1> species_trans_first{"species_trans_first"};

    engine_array<std::int32_t, 1> num_lines_atom{"num_lines_atom"};
    engine_array<std::int32_t, 1> num_edges_atom{"num_edges_atom"};
    engine_array<std::int32_t, 1> num_lmergers_atom{"num_lmergers_atom"};
    engine_array<std::int32_t, 1> num_emergers_atom{"num_emergers_atom"};
    std::int32_t max_lines_atom = 0;
    std::int32_t max_edges_atom = 0;
    std::int32_t max_lmergers_atom = 0;
    std::int32_t max_emergers_atom = 0;
    engine_array<std::int32_t, 2> itrans_line_list_atom{"itrans_line_list_atom"};  // (species, position)
    engine_array<std::int32_t, 2> itrans_edge_list_atom{"itrans_edge_list_atom"};
    engine_array<std::int32_t, 2> iline_merger_first{"iline_merger_first"};
    engine_array<std::int32_t, 2> iline_merger_last{"iline_merger_last"};
    engine_array<std::int32_t, 2> iedge_merger_first{"iedge_merger_first"};
    engine_array<std::int32_t, 2> iedge_merger_last{"iedge_merger_last"};
    engine_array<double, 2> hwhm_lmerger_min{"hwhm_lmerger_min"};
    engine_array<std::int32_t, 2> line_merger_type{"line_merger_type"};
    engine_array<std::int32_t, 2> edge_merger_type{"edge_merger_type"};

    // Points outside the mergers.
    engine_array<double, 1> mesh_backlighter_photen{"mesh_backlighter_photen"};
    engine_array<double, 1> mesh_response_fn_photen{"mesh_response_fn_photen"};
    std::int32_t num_mesh_backlighter_photen = 0;
    std::int32_t num_mesh_response_fn_photen = 0;
    std::int32_t mesh_pretrans_num_phot = 0;

    // Placed points, in placement order.
    engine_array<std::int32_t, 1> itag_points{"itag_points"};
    engine_array<double, 1> dhv_needed{"dhv_needed"};  // eV, 0: always kept
    std::int32_t total_lm_grid_points = 0;
    std::int32_t total_em_grid_points = 0;
    std::int32_t total_merger_grid_points = 0;
    std::int32_t total_peg_grid_points = 0;
    std::int32_t total_peg_points_deleted = 0;
    std::int32_t total_peg_points_after = 0;
    std::int32_t iteration_count = 0;
    bool mesh_grid_too_large = false;

    // Sorting and deletion.
    engine_array<std::int32_t, 1> iphot_ihv_list{"iphot_ihv_list"};
    engine_array<double, 1> photen_aux{"photen_aux"};
    engine_array<std::int32_t, 1> ipriority{"ipriority"};
    engine_array<std::int32_t, 1> peg_delete{"peg_delete"};  // 0 kept, 1 candidate, 2 deleted
    engine_array<std::int32_t, 1> ihv_idel_list{"ihv_idel_list"};  // candidates by priority, ascending
    engine_array<std::int32_t, 1> idel_first{"idel_first"};        // start of each priority's run
    std::int32_t max_ipriority = 0;
};
meshhv_lm_storage& mesh_storage();

void alloc_meshhv_lm();
void dealloc_meshhv_lm();

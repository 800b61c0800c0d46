#pragma once
// The phases of one build of the photon-energy mesh, in calling order.
// Each works on meshhv_lm_module() and reports failure through the engine
// error state, which the caller tests after every call.
//
// Lines, edges and mergers (run once per build, then at every attempt):
//   meshhv_lm_init_trans      per-transition energy and mesh width, the
//                             strongest line of each species, transitions
//                             bucketed by species.
//   meshhv_lm_init_line_edge  the lines and edges that the grid resolves.
//   meshhv_lm_sort_line_edge  each species' lists in ascending energy.
//   meshhv_lm_init_mergers    neighbouring lines (edges) grouped.
//   meshhv_lm_type_mergers    Isolated / Merged Line, Line Sequence, UTA;
//                             Isolated / Merged Edge.
// Points:
//   meshhv_lm_init_peg        points around every merger; sets
//                             mesh_grid_too_large instead of overflowing.
//   meshhv_lm_add_pretrans    continuum, backlighter, response-function
//                             and extra photon energies.
//   meshhv_lm_sort_peg        points in ascending energy.
//   meshhv_lm_init_delete     drops points closer than they need to be.
//   meshhv_lm_final_peg       kept points, ascending, into mesh_photen.

#include <cstdint>

void meshhv_lm_init_trans();
void meshhv_lm_init_line_edge();
void meshhv_lm_sort_line_edge();
void meshhv_lm_init_mergers();
void meshhv_lm_type_mergers();
bool meshhv_lm_line_selected(std::int32_t itrans);
bool meshhv_lm_edge_selected(std::int32_t itrans);

void meshhv_lm_init_peg();
void meshhv_lm_add_pretrans();

void meshhv_lm_sort_peg();
void meshhv_lm_init_delete();
void meshhv_lm_final_peg();

// The threshold of the grid being built: line strength (spectral grid) or
// oscillator strength (rate grid), x10 up to 1e-6, x2 beyond.
void meshhv_lm_raise_min_str();

// Response-function photon energies: every X-ray diode function, then every
// framing-camera function. add_resp_fn_hv_pts appends those of one
// function (n points hv(1..n), responses r(1..n), pointers to element 1):
// hv(1) x 0.9999, hv(n) x 1.0001 and both ends of every interval where the
// response changes by more than a factor 1.5 or starts from zero, each when
// inside [mesh_hvmin, mesh_hvmax]. Error 1 when n exceeds 10000 or the
// energies would exceed 80000 entries.
void get_resp_fn_hv_mesh_pts(std::int32_t& count, double* energies);
void add_resp_fn_hv_pts(std::int32_t n, const double* hv, const double* response, std::int32_t& count,
                        double* energies);

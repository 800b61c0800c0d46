#pragma once
// The work arrays of the two-dimensional short characteristics, one family
// per geometry: RZ (scrt_2drz_work(), 221), XY (scrt_2dxy_work(), 211) and
// pie slices (scrt_2dpi_work(), 212). The families share one layout; each
// allocates only its own arrays, named with its prefix ("scrt_2drz_tau").
//
// Shapes use Z = num_zones, A = num_angles_rr_2d_grid, the family's
// num_rays (R), num_points (P) and, in RZ, num_angles_interpol (I, fixed
// at 1). P is the run's adjacent-cell count in RZ and XY (kinetics_settings,
// copied when the family is allocated) and the most intersection points of
// a side, set by the set-up, in pie slices. Every extent is at least 1
// (P - 1 included).
// Integer arrays are filled with 0, real arrays with 0.0.
//
// alloc_scrt_2drz(), alloc_scrt_2dxy(), alloc_scrt_2dpi(): allocate the
//   family's 32, 28 or 34 arrays in their fixed order under the routine's
//   own name as owner; an allocation failure (9000) ends the routine, the
//   arrays before it staying allocated. A second call refills the family.
// dealloc_scrt_2drz(), dealloc_scrt_2dxy(), dealloc_scrt_2dpi()
//   (short_characteristics.h): release the family's allocated arrays in the
//   same order; nothing to release is no error.

#include "engine/state/engine_array.h"

#include <cstdint>
#include <string_view>

struct scrt_work_arrays {
    explicit scrt_work_arrays(std::string_view family_prefix) : prefix(family_prefix) {}

    std::string_view prefix;
    std::int32_t num_rays = 0;
    std::int32_t num_points = 0;
    std::int32_t num_angles_interpol = 1;

    // Both sides of a chord: points, cells and path lengths recorded.
    engine_array<std::int32_t, 2> num_start_int_pt, num_end_int_pt;                // (Z, A)
    engine_array<double, 4> r_start_int_pt, r_end_int_pt;                          // (3, P, Z, A)
    engine_array<std::int32_t, 3> indices_start_int_cell, indices_end_int_cell;    // (P, Z, A)
    engine_array<double, 3> dl_start_int_cell, dl_end_int_cell;                    // (P - 1, Z, A)
    engine_array<double, 2> dl_beyond_start_int_cells, dl_beyond_end_int_cells;    // (Z, A)
    engine_array<double, 2> intsected_cell_dl;                                     // (Z, A)
    // The incoming values at the chord ends: per interpolated direction in
    // RZ, one ratio per chord end elsewhere.
    engine_array<std::int32_t, 3> iangle_before, iangle_after;                     // (I, Z, A)
    engine_array<double, 3> wt_iangle_before, wt_iangle_after;                     // (I, Z, A)
    engine_array<double, 3> dl_ratio_before_by_direction, dl_ratio_after_by_direction;  // (I, Z, A)
    engine_array<double, 2> dl_ratio_before, dl_ratio_after;                       // (Z, A)
    // The two sweep orders.
    engine_array<std::int32_t, 1> mzon_minus_index, iangle_minus_index;            // (R)
    engine_array<std::int32_t, 2> ray_index_minus;                                 // (Z, A)
    engine_array<std::int32_t, 1> mzon_plus_index, iangle_plus_index;              // (R)
    engine_array<std::int32_t, 2> ray_index_plus;                                  // (Z, A)
    // Chord optics and intensities at the current photon energy.
    engine_array<double, 2> exm_half_tau, e0, tau;                                 // (Z, A)
    engine_array<double, 2> ximinus_after, ximinus, ximinus_before;                // (Z, A)
    engine_array<double, 2> xiplus_before, xiplus, xiplus_after;                   // (Z, A)
    // Pie slices: the cells of each side by slice.
    engine_array<std::int32_t, 2> num_start_short_rt_cells, num_end_short_rt_cells;        // (Z, A)
    engine_array<std::int32_t, 2> num_start_int_pt_slice_1, num_end_int_pt_slice_1;        // (Z, A)
    engine_array<std::int32_t, 2> num_start_int_pt_slice_n, num_end_int_pt_slice_n;        // (Z, A)
    engine_array<std::int32_t, 3> indices_start_int_pieslice, indices_end_int_pieslice;    // (P, Z, A)
};

scrt_work_arrays& scrt_2drz_work();
scrt_work_arrays& scrt_2dxy_work();
scrt_work_arrays& scrt_2dpi_work();

void alloc_scrt_2drz();
void alloc_scrt_2dxy();
void alloc_scrt_2dpi();

#pragma once
// What the opacity code reads of the atomic set-up, kept here until the
// opacity subsystem exists.
//
// voigt_split_switch: 1 makes the Voigt profile come in two parts whose
//   sum is the value; the line-width set-up sets it.
// allocate_transition_arrays(): the opacity code's per-transition work
//   arrays, reallocated at every step for the active model: conabs,
//   conems, dnilte (real*8) and compute_bb_opac, compute_bf_opac (logical)
//   for num_trans transitions; conabs_impl, conems_impl (real*8) and
//   compute_bb_opac_impl (logical) for num_trans_impl implicit ones. Zero-
//   filled; a failure is engine error 9000 naming the array.

#include "engine/state/engine_array.h"

#include <cstdint>

extern std::int32_t voigt_split_switch;

struct opacity_transition_arrays {
    engine_array<double, 1> conabs{"conabs"};
    engine_array<double, 1> conems{"conems"};
    engine_array<double, 1> dnilte{"dnilte"};
    engine_array<engine_logical, 1> compute_bb_opac{"compute_bb_opac"};
    engine_array<engine_logical, 1> compute_bf_opac{"compute_bf_opac"};
    engine_array<double, 1> conabs_impl{"conabs_impl"};
    engine_array<double, 1> conems_impl{"conems_impl"};
    engine_array<engine_logical, 1> compute_bb_opac_impl{"compute_bb_opac_impl"};
};

opacity_transition_arrays& opacity_transitions();

void allocate_transition_arrays();

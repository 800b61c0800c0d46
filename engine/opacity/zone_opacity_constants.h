#pragma once
// The photon-energy independent part of a zone's atomic-model opacity.
//
// sfcons(T, N, ne, P, f): for the active atomic model at electron
//   temperature T (eV), ion density N of the atomic-model matter and
//   electron density ne (cm^-3), with P the level populations (element 1
//   first, fractions of the element's atoms) and f the element fractions
//   (element 1 first):
//   - the free-free constants of free_free_constants(): Z2 = sum f P
//     (stage - 1)^2, Gaunt factor g_ff = 1 + 0.44 exp(-(log10(Z2 13.605804
//     / T) + 0.25)^2 / 4) (1 for Z2 <= 0.1), conabs_ff = 1e-16 2.4e-21 Z2 N
//     ne g_ff / sqrt(T) and conems_ff the same with 2.4e-21 times the Planck
//     constant 2/(hc)^2;
//   - per bound-free transition (types 6..10) conabs, and for types 6 and
//     7 with an upper population above 1.00001e-99 the free-bound conems
//     and dnilte (the Saha factor 1.66e-22 ne / T^1.5); the edges evaluated
//     (compute_bf_opac, trans_indx_bf_use) are those with an edge, a cross
//     section and a populated lower or upper level (> 1e-6);
//   - per explicit line and implicit line conabs and conems (divided by
//     the Planck shape at the line energy when use_planck_line_source is
//     set, so that the kernels' Planck shape at E gives the Planck source
//     function), with the window [E/w, E w] in which the kernels evaluate
//     it: w 30, 2 or 1.1 by oscillator strength for an explicit line, 1.2 or
//     1.1 around the shifted centre for an implicit one;
//   - the lines strong enough to be evaluated (set_compute_bb_flag).
//   The list counts go to opacity_sum_zone_state().
//
// Failures: a group size num_same_l_u_impl of 0 (or more than 10,000,000
// groups) is engine error 1 "infinit loop in implicit transitions"; an
// implicit group that runs past num_trans_impl or whose reference entry lies
// outside it, and a level, gas or mapped level outside its array, are
// 9999 "Exception thrown in -sfcons-:  Bad value for <name>". Nothing after
// the failing pass is computed.

#include <cstdint>

// The free-free constants of the last zone the calling thread set up.
struct free_free_zone_constants {
    double gaunt_ff = 1.0;
    double conabs_ff = 0.0;  // cm^-1 eV^3
    double conems_ff = 0.0;  // eV cm^-3 s^-1 Hz^-1 sr^-1
};
free_free_zone_constants& free_free_constants();

void sfcons(const double& te, const double& n, const double& ne, const double* populations,
            const double* fractions);

#pragma once
// The rate-equation matrix of one gas of one zone over the zone's level
// window, and the window itself.
//
// req_coef: entry (i, j), i != j, is the rate per particle from level j
//   into level i times the occupation probability of i; the diagonal is
//   minus the total rate out of i (each term weighted by its destination's
//   occupation probability), so every column of the n x n block sums to 0.
//   Column n+1 is the right-hand side (0). Local numbering: level
//   lminzn(g) + i - 1 is row i. The storage is sized for the largest gas of
//   the model ((max nlevlk + 1)^2 doubles), kept between zones and reused;
//   every build zeroes the rows and columns it uses. Each thread has its
//   own storage and window pairs, so the workers of a parallel zone loop
//   build their matrices side by side; allocation and release act on the
//   calling thread's.
//
// allocate_rate_eqn_arrays()  sizes the storage, zeroed when its size
//                    changes and otherwise kept as it is;
//                    failure: engine error 9000 through report_alloc_error.
// release_rate_eqn_arrays()   frees it and forgets the window pairs.
// set_zone_level_ranges(k)    lminzn, lmaxzn, nlevzn of every gas: all
//                    levels in a time-dependent run, otherwise the ion
//                    stages whose ionisation energy lies between 0.1 Te
//                    and 30 Te, at least two stages, and the ground of the
//                    first dropped upper stage.
// set_rate_eqn_matrix_coefs(k, g, P, ne, Te, N, f, S, lte_flag)  builds the
//                    matrix of gas g from ne and the rate arrays; lte_flag
//                    is always false. A transition index outside
//                    0..num_trans is engine error 9999. The transitions of
//                    a window are looked up in the index table once per
//                    gas and window shape, and again only after the index
//                    table or the active model changed.
// calc_coupling_parameter(k, ne, gamma)  (Zn - ne/n)^2 (n/7.993e19)^(1/3)/Te.

#include "engine/state/engine_array.h"
#include "engine/state/one_based.h"

#include <cstdint>

void allocate_rate_eqn_arrays();
void release_rate_eqn_arrays();
// The matrix as a 1-based column-major table, and its leading dimension.
one_based_table<double> req_coef();
std::int32_t req_coef_rows();
// Bytes held by the matrix storage.
std::size_t req_coef_bytes();

void set_zone_level_ranges(const std::int32_t& zone);
void set_rate_eqn_matrix_coefs(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                               const double& ne, const double& te, const double& n_ions, const double* fractions,
                               const engine_array<double, 2>& ion_stage_populs, std::int32_t& lte_flag);
void calc_coupling_parameter(const std::int32_t& zone, const double& ne, double& gamma);

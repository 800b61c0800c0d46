#pragma once
// Ng's extrapolation of a converging sequence of population iterates.
//
// ng_accel_populs(M, n, history, P): history holds n vectors of G groups
// for the last four iterates, single precision, column-major (vector,
// group, iterate), iterate 1 the newest. With order M = 2 the two
// coefficients minimise the squared residual of the extrapolated
// differences, summed over all n vectors together (so every vector shares
// them); P (n by G, column-major) receives
//   (1 - a1 - a2) X1 + a1 X2 + a2 X3, floored at 1e-99.
// A singular normal matrix, or any other order, returns the newest iterate
// (as stored). The history is not changed, nothing is renormalised.

#include <cstdint>

void ng_accel_populs(const std::int32_t& order, const std::int32_t& vectors, const std::int32_t& groups,
                     const float* history, double* populations);

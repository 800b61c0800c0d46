#pragma once
// Settings of the atomic model that the store of the run input sets before
// the atomic-model files are read.
//
//   nonlocal_calc_flag  1 when the populations include photo-rates from the
//                       non-local radiation field (format-0 model files are
//                       then refused)
//   pop_model_kind      population-model setting of the kinetics input; 0
//                       makes the population groups a copy of the spectral
//                       groups
//   use_rad_trans_only  true exactly when pop_model_kind is 0: the
//                       collisional rate tables are not allocated

#include <cstdint>

extern std::int32_t nonlocal_calc_flag;
extern std::int32_t pop_model_kind;
extern bool use_rad_trans_only;

#pragma once
// Continuum lowering of one zone: occupation probabilities of every level
// and the lowering of every ionisation limit.
//
// cont_lowering(k, Te, Ti, n_dca, n_all, f, ne_other): from the zone's LTE
//   state without lowering, sets `ocprob` (each in [1e-20, 1]), `declow`
//   (Stewart-Pyatt, only while continuum lowering is on), their copies
//   `ocprob_tot`(., k) and `declow_tot`(., k) (allocated here when missing or
//   not sized G by num_zones), `gl_over_gu` and `hv_edge_w_cont_low`. Ti is
//   not used. Fails when the reference LTE solve fails (its error stays set;
//   a log line names the zone), when the per-zone copies cannot be allocated
//   (9000) or on a level with a bad outermost shell (9999).
// occ_prob_model_B(n_dca, f, S): occupation probabilities from the charged
//   perturbers (ions and electrons) and from the finite size of the atoms,
//   with S the ion-stage fractions of sum_ion_stage_populs.
// ioniz_pot_lowering_model_B(n_i, ne, Te): `declow` of the levels above the
//   lowest stage of every gas: min(charge * Cl, ionisation energy), never
//   negative.
// allocate_lowering_zone_copies(): ocprob_tot and declow_tot sized G by
//   num_zones (allocated when missing or sized otherwise; false after the
//   9000 error); cont_lowering calls it, and a loop that lowers zones in
//   parallel calls it first.
// get_lowered_edge_energy(i, k), get_photo_trans_pop_ratio(i, k): the edge
//   energy after lowering and the weight ratio gl*wl/(gu*wu) of transition i,
//   for the state last computed (k = 0) or for zone k.

#include "engine/state/engine_array.h"

#include <cstdint>

void cont_lowering(const std::int32_t& zone, const double& te, const double& ti, const double& n_dca,
                   const double& n_all, const double* fractions, const double& ne_other);
bool allocate_lowering_zone_copies();
void occ_prob_model_B(const double& n_dca, const double* fractions, const engine_array<double, 2>& ion_stage_populs);
void ioniz_pot_lowering_model_B(const double& n_i, const double& ne, const double& te);
float get_lowered_edge_energy(const std::int32_t& transition, const std::int32_t& zone);
double get_photo_trans_pop_ratio(const std::int32_t& transition, const std::int32_t& zone);

// The Stewart-Pyatt quantities of a plasma of n_i ions and ne electrons per
// cm^3 at Te (eV): ion-sphere radius a and Debye length (cm), their ratio x
// limited to 0..100, and the lowering per unit charge Cl (eV).
struct stewart_pyatt_values {
    double ion_sphere_radius = 0.0;
    double debye_length = 0.0;
    double x = 0.0;
    double lowering_per_charge = 0.0;
};
stewart_pyatt_values stewart_pyatt(double n_i, double ne, double te);

#pragma once
// The level populations and electron density of one zone, by the method of
// the run: from the non-local iteration's store, from the local store of
// the step, or computed (continuum lowering, then LTE, steady-state or
// time-dependent collisional-radiative populations).
//
// calc_pops_n_elec_dens(k, ne, P): P[l-1] for every group l of the active
//   model (fractions of their own gas; all 0 in a zone without modelled
//   material), ne the free electrons of all materials; writes
//   elec_density(k) on success. Errors (engine error state, message ending
//   "[Exception thrown in -calc_pops_n_elec_dens-]"):
//     9999 tables in use without frequency groups; zone outside 1..num_zones;
//          zone missing from the store in use;
//     1    bad temperature in a zone with material; bad popul_soln_method;
//          no population time intervals in a time-dependent run;
//   and those of the table lookup, the lowering, ltepop and the solvers.
// calc_lte_pops_n_elec_dens(k, ne, P): LTE with continuum lowering whatever
//   the run's method; writes no module array and no store.
// get_populations_local(k, t0, t1, Te, Ti, n_dca, n_all, f, ne_other, P0, P,
//   ne): continuum lowering for zone k, then the populations by method.
// initialize_populations(k, Te, n_dca, f, ne_other, P0): ltepop with the
//   lowering state left by the last cont_lowering call.
// allocate_popul_storage_arrays(): the DCA-zone store in non-local runs,
//   the local store when the run keeps local populations.
// add_zone_population_scratch(copies): names the module arrays that
//   calc_pops_n_elec_dens writes for its zone (level windows, continuum
//   lowering, hot-electron speeds, line-centre values, escape factors and
//   rate coefficients), for the loops that compute zones on several threads;
//   arrays set once a step are only read, and elec_density and the
//   per-zone lowering copies are written at the zone's own entries.
// zone_populations_are_quick(): true when calc_pops_n_elec_dens solves no
//   rate equations for the step's zones: it copies them from a store or
//   computes LTE populations, a few microseconds a zone.
// ready_zone_workers(): puts in place what zones computed on several threads
//   share: the per-zone lowering copies, which a zone's lowering would
//   otherwise size for itself, and BLAS, whose loading changes the
//   environment. False, with nothing written or raised, when they cannot be
//   had: the zones are then computed one at a time, which reports the
//   failure where it belongs.

#include <cstdint>

class worker_array_copies;

void calc_pops_n_elec_dens(const std::int32_t& zone, double& ne, double* populations);
void calc_lte_pops_n_elec_dens(const std::int32_t& zone, double& ne, double* populations);
void get_populations_local(const std::int32_t& zone, const double& t0, const double& t1, const double& te,
                           const double& ti, const double& n_dca, const double& n_all, const double* fractions,
                           const double& ne_other, const double* initial, double* populations, double& ne);
void initialize_populations(const std::int32_t& zone, const double& te, const double& n_dca, const double* fractions,
                            const double& ne_other, double* initial);
void allocate_popul_storage_arrays();
void add_zone_population_scratch(worker_array_copies& copies);
bool zone_populations_are_quick();
bool ready_zone_workers();

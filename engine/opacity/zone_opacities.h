#pragma once
// The opacity, emissivity and electron scattering of one zone over a
// photon-energy grid: the one entry point of the radiative properties for
// the lines of sight, the heating and cooling rates and the non-local
// photo-rates.
//
// calc_zone_opacities(zone, n, E, P, g1, g2, opacity, emissivity,
//   scattering, opacity_c, emissivity_c, scattering_c): for the n photon
//   energies E (eV; n < 0 counts as 0) of zone (1..num_zones), with P the
//   zone's level populations of the active atomic model:
//   - the atomic-model matter (when its ion density is positive): line
//     shapes, the LTE check that sets use_planck_line_source (true when no
//     excited level is more than 1e6 above its Boltzmann ratio; a zone
//     without atomic-model matter keeps the previous value, which nothing
//     reads then), escape factors, sfcons, then opacs at every energy:
//     computed over the whole grid at once (opacs_over_grid, the cross
//     sections from the grid's photoiz_xsec_grid table), or energy by
//     energy when there are opacity components;
//   - each material of positive density in index order: an opaque emitter
//     replaces the sums so far by opacity 1e30 and its tabulated emission;
//     a tabular material adds kappa and kappa S (lookup_opacities for
//     groups g1..g2 once, opacmg per energy).
//   Each stored value is at least 1e-99 (NaN stores 1e-99). The
//   per-component arrays have num_opac_comps columns (0 in every run).
//   A zone's result depends on that zone alone, never on the zone computed
//   before it. Several threads may compute zones at once when each works in
//   a worker slot with copies of the arrays add_zone_opacity_scratch names:
//   the other state a zone leaves behind is the calling thread's own.
//
// add_zone_opacity_scratch(copies): names the module arrays that
//   calc_zone_opacities writes (line-centre values, line windows and lists,
//   the per-transition constants and flags, the escape factors).
//
// Failures (the outputs keep the zeros stored first; the timer is left
// running): tabular tables in use without groups, 9999 "FATAL ERROR:
// Number of frequency groups is < 1. ..." (tested first); a zone outside
// the mesh, 9999 "FATAL ERROR:  Zone index is out of range:  mzon = " +
// I9; a table index outside 0..the tables or an emitter table outside the
// emitters, 9999 "... Bad value for <...>"; a failing table lookup or
// opacmg leaves its error and writes "Exception reported in
// -calc_zone_opacities-:  imat =" + I5 to the main output. Errors of the
// atomic kernels stay set for the caller.

#include <cstdint>

class worker_array_copies;

// Zone-energies of opacity (about 2 ms with a small atomic model) that
// outweigh waking a thread: a loop over zones gives each of its threads at
// least this many. A worker's first zones after it slept take several times
// their own time (a zone of 547 energies, 0.3 ms in a loop of thousands,
// took 2.7 to 5 ms as one of five zones on five threads), so a loop of a
// few zones runs faster on the calling thread alone.
inline constexpr std::int64_t least_opacity_work_per_thread = 4096;

// The values of the zone the calling thread processed last, as the kernels
// see them.
struct zone_opacity_scalars {
    double te = 0.0;                // eV
    double ti = 0.0;                // eV
    double ne = 0.0;                // cm^-3
    double atomic_ion_density = 0.0;  // cm^-3, atomic-model materials
    double total_ion_density = 0.0;   // cm^-3, all materials
    double lte_departure = 0.0;       // largest overpopulation ratio
};
const zone_opacity_scalars& current_zone_opacity_scalars();

void add_zone_opacity_scratch(worker_array_copies& copies);

void calc_zone_opacities(const std::int32_t& zone, const std::int32_t& n, const double* energies,
                         const double* populations, const std::int32_t& first_group, const std::int32_t& last_group,
                         double* opacity, double* emissivity, double* scattering, double* opacity_c,
                         double* emissivity_c, double* scattering_c);

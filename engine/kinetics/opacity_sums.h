#pragma once
// Bound-free and bound-bound contributions to the opacity of one zone at
// one photon energy E, in total and per opacity component.
//
// opacs_bf(first, E, P, Te, abs, em, abs_c, em_c): over the listed
//   bound-free transitions at or above their lowered edge, with x = E -
//   etrans (+ the lowering of the next stage's ground when lowering is on)
//   >= 0: types up to 7 absorb sigma conabs (n_l - dnilte e^(-x/Te)) and
//   emit conems E^3 sigma e^(-x/Te); types above 7 absorb sigma conabs n_l
//   and emit abs x B (x rcc_effDR outside the LTE model), B the Planck
//   intensity 2E^3/(hc)^2 q/(1-q), q = e^(-E/Te). A negative absorption
//   counts as 0, its emission is kept. A component of type 2 takes the
//   emission of a transition into its own upper stage, else the absorption.
// opacs_bb, opacs_bb_impl(first, E, P, zone, Te, Ti, ne, per_gas, abs, em,
//   sc, abs_c, em_c, sc_c): over the listed lines whose window holds E
//   (bounds excluded), the profile values of the line with the emission
//   factor P(E) = E^3/(e^x - 1) (x = E/Te, Wien form from 20 Te, 0 beyond
//   x = 100 or below 1e-20) when the zone's Planck form is on, else 1.
// Every routine clears its outputs first; none raises an engine error.
// Per-component arrays have num_opac_comps entries (component k at k-1).
//
// The same sums at every energy of a zone's grid at once, for a zone
// without opacity components: output k is what the routine above gives at
// E_k, bit for bit, while what does not depend on E is taken once per zone
// and each routine's timer runs once.
// opacs_bf_over_grid(g, rows, P, abs, em): entry t - 1 of rows holds the
//   cross sections of transition t at the grid's energies, or nullptr (as
//   does a transition beyond the rows) to ask photoiz_xsec at each.
// opacs_bb_over_grid, opacs_bb_impl_over_grid(g, abs, em, sc): the line
//   emission factors of g made by line_emission_factors.

#include <cstdint>
#include <span>
#include <vector>

// What the opacity set-up of a zone leaves for the sums besides the
// module arrays: the lengths of the transition lists, the zone's Planck
// switch and the type and upper ion stage of every component; each thread
// that computes zones has its own.
struct opacity_sum_zone {
    std::int32_t num_trans_bf_use = 0;
    std::int32_t num_trans_bb_use = 0;
    std::int32_t num_trans_impl_use = 0;
    bool use_planck_line_source = false;
    std::vector<std::int32_t> opac_comp_type;
    std::vector<std::int32_t> opac_comp_ionstage_upper;
};
opacity_sum_zone& opacity_sum_zone_state();

// The services of the opacity code that the sums call: the photoionisation
// cross section of a transition at E, and the line profile values
// (absorption, emission, scattering) of a line: calc_photoiz_xsec and
// calc_line_profile_values of the opacity code, which connect_opacities
// installs. Unconnected, they raise 9999 "... not connected" naming the
// routine. The Doppler coefficient, extra width and phi0 are
// single-precision values passed widened.
struct opacity_sum_services {
    double (*photoiz_xsec)(const double& energy, const std::int32_t& transition);
    void (*line_profile_values)(const double& energy, const double& line_energy, const double& emission_factor,
                                const double& te, const double& sqrt_ti, const double& avoigt,
                                const double& doppler_coefficient, const double& extra_width, const double& phi0,
                                const double& absorption_factor, const double& emission_factor_line,
                                double& absorption, double& emission, double& scattering);
};
opacity_sum_services& opacity_sum_service_calls();

// Planck intensity at E (eV) for Te, eV cm^-2 s^-1 Hz^-1 sr^-1.
double planck_intensity_ev(double energy, double te);

void opacs_bf(const double& first, const double& energy, const double* populations, const double& te, double& abs,
              double& em, double* abs_c, double* em_c);
void opacs_bb(const double& first, const double& energy, const double* populations, const std::int32_t& zone,
              const double& te, const double& ti, const double& ne, const double* per_gas, double& abs, double& em,
              double& sc, double* abs_c, double* em_c, double* sc_c);
void opacs_bb_impl(const double& first, const double& energy, const double* populations, const std::int32_t& zone,
                   const double& te, const double& ti, const double& ne, const double* per_gas, double& abs,
                   double& em, double& sc, double* abs_c, double* em_c, double* sc_c);

// A zone's photon-energy grid and temperatures, for the sums over a grid.
struct zone_grid {
    std::int32_t n = 0;
    const double* energies = nullptr;  // eV
    double te = 0.0;                   // eV
    double ti = 0.0;                   // eV
    std::vector<double> line_emission_factors;  // P(E_k) of the lines
};
void line_emission_factors(zone_grid& g);

void opacs_bf_over_grid(const zone_grid& g, std::span<const double* const> xsec_rows, const double* populations,
                        double* abs, double* em);
void opacs_bb_over_grid(const zone_grid& g, double* abs, double* em, double* sc);
void opacs_bb_impl_over_grid(const zone_grid& g, double* abs, double* em, double* sc);

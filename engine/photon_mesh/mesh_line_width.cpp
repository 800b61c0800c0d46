// The width at which the mesh resolves a line: its narrowest form in the
// step, at the lowest temperatures and electron density of its gas.

#include "engine/kinetics/gas_minimum_conditions.h"
#include "engine/kinetics/line_widths.h"
#include "engine/photon_mesh/mesh_point_sources.h"

namespace {
constexpr double sqrt_ln2 = 0.8325549960136414;  // single-precision constant widened
constexpr double four_pi = 12.5663706144;         // as the width coefficients use it
}  // namespace

void get_mesh_line_hwhm(const std::int32_t& igas, const std::int32_t& itrans, double& hwhm)
{
    const gas_minimum_conditions_type& g = gas_minimum_conditions();
    double doppler = 0.0;
    double lorentz = 0.0;
    calc_trans_line_widths(itrans, g.min_T_elec(igas), g.min_T_ion(igas), g.min_dens_elec(igas), doppler, lorentz);
    hwhm = doppler * sqrt_ln2 / four_pi + lorentz / four_pi;
}

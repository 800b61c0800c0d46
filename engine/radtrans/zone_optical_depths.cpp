/*
 * Turns one zone's opacities and emissivity into optical depths and source functions. The zone
 * width is found first, from the uniform cell, the end nodes or the volume element, and then
 * applied at each photon energy. A width that cannot be found raises an engine error and ends the
 * call before any output is written.
 */
#include "engine/radtrans/zone_optical_depths.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/opacity/volume_element_dimensions.h"
#include "engine/opacity/zone_source_function.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/radtrans/zone_nodes_1d.h"
#include "engine/state/engine_error.h"

#include <cmath>

namespace {

constexpr char routine[] = "calc_zone_dtau_and_sfun";

bool zone_width(std::int32_t zone, double& width)
{
    const spatial_grid_settings& grid = hydro_input_settings().grid;
    if (grid.input_data_type == 3) {
        width = uniform_cell().areal_density / uniform_cell().mass_density;
        // Zero width is accepted; a zero mass density gives infinity or NaN and is refused.
        if (std::isfinite(width) && width >= 0.0) return true;
        raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Bad value for uniform cell thickness.   "
                                                    "[Exception thrown in -calc_zone_dtau_and_sfun-]");
        return false;
    }
    switch (grid.geometry_type) {
    case 111:
    case 121:
    case 131: {
        float x_a = 0.0F;
        float x_b = 0.0F;
        if (!zone_bounds_1d(routine, zone, x_a, x_b)) return false;
        // The absolute value makes the node order irrelevant: ends at 3 and 1 give 2.
        width = std::abs(static_cast<double>(x_b) - static_cast<double>(x_a));
        return true;
    }
    case 211:
    case 212:
    case 221:
        get_volume_element_dimensions(zone, width);
        // Success is read from the shared error flag, so an error still pending from before also
        // counts as failure.
        return !engine_error_state.error_flag;
    default:
        raise_numbered_error("FATAL ERROR:  Bad value for <geometry_type>:  ", grid.geometry_type, routine);
        return false;
    }
}

}  // namespace

void calc_zone_dtau_and_sfun(const std::int32_t& zone, const std::int32_t& num_energies, const double* kappa,
                             const double* eta, const double* sigma, double* dtau, double* source)
{
    double width = 0.0;
    if (!zone_width(zone, width)) return;
    for (std::int32_t f = 0; f < num_energies; ++f) {
        // With kappa 2, sigma 1 and width 0.5, dtau is 1.5.
        dtau[f] = (kappa[f] + sigma[f]) * width;
        calc_zone_source_fn(eta[f], kappa[f], sigma[f], width, source[f]);
    }
}

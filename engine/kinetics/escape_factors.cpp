/*
 * Fills the escape corrections of the transitions through two replaceable routines, one for edges
 * and one for lines. With mode true the edge corrections go to rcc_effDR; with mode false edges
 * and lines share rcc_diag, each if its photo model is on. A gas's entries are cleared before the
 * routines run, so a routine that writes nothing leaves zeros.
 */
#include "engine/kinetics/escape_factors.h"

#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"

#include <algorithm>

namespace {

void clear_gas_entries(std::int32_t gas, engine_array<double, 1>& out)
{
    const module_atrans& t = atrans_module();
    for (std::int32_t it = t.mintrn(gas); it <= t.maxtrn(gas); ++it) out(it) = 0.0;
}

void unconnected_edges(const std::int32_t&, const std::int32_t&, const double*, const double&, const double&,
                       const bool& mode, engine_array<double, 1>&)
{
    // With mode true it returns silently, and the entries just cleared stay 0.
    if (!mode) raise_not_connected("calc_bf_escape_factors");
}

void unconnected_lines(const std::int32_t&, const std::int32_t&, const double*, const double&, const double&,
                       const double&, engine_array<double, 1>&)
{
    raise_not_connected("calc_bb_escape_factors");
}

}  // namespace

escape_factor_services default_escape_factor_services() { return {&unconnected_edges, &unconnected_lines}; }

escape_factor_services& escape_factor_service_calls()
{
    // Created on first use and returned by reference, so that other code can replace the entries.
    static escape_factor_services services = default_escape_factor_services();
    return services;
}

void calc_escape_factors_for_gas(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                                 const double& te, const double& ti, const double& ne, const bool& mode)
{
    module_rate_coefs& r = rate_coefs_module();
    if (mode) {
        clear_gas_entries(gas, r.rcc_effDR);
        escape_factor_service_calls().bound_free(zone, gas, populations, te, ne, mode, r.rcc_effDR);
        return;
    }
    clear_gas_entries(gas, r.rcc_diag);
    if (run_switches().photoionization_model != 0) {
        escape_factor_service_calls().bound_free(zone, gas, populations, te, ne, mode, r.rcc_diag);
        // An error in the edges leaves the lines uncomputed.
        if (engine_error_state.error_flag) return;
    }
    if (run_switches().photoexcitation_model != 0)
        escape_factor_service_calls().bound_bound(zone, gas, populations, te, ti, ne, r.rcc_diag);
}

void calc_escape_factors(const std::int32_t& zone, const double* populations, const double& te, const double& ti,
                         const double& ne)
{
    const std::int32_t gases = atomic_module().num_atomic_species;
    for (std::int32_t g = 1; g <= gases; ++g) {
        calc_escape_factors_for_gas(zone, g, populations, te, ti, ne, true);
        if (engine_error_state.error_flag) return;
    }
    module_rate_coefs& r = rate_coefs_module();
    const std::int32_t transitions = active_num_trans();
    double largest = 0.0;
    // Needs the values of all gases, so it follows the loop above. Entries of 0.2, 0.7 and 0 all
    // become 0.7; starting from 0 keeps the result from being negative.
    for (std::int32_t it = 1; it <= transitions; ++it) largest = std::max(largest, r.rcc_effDR(it));
    for (std::int32_t it = 1; it <= transitions; ++it) r.rcc_effDR(it) = largest;
}

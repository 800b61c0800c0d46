/*
 * Connects the zone-level time advance to the routines that build rates. advance_zone_populations
 * receives a zone_rate_builders object and works through its three services. prepare_zone has to
 * come before build_gas_matrix, as it allocates the arrays and keeps the ion temperature. Each gas
 * matrix is handed on by address, so release_zone must wait until the last integration that reads
 * it.
 */
#include "engine/kinetics/tdep_rate_eqns.h"

#include "engine/kinetics/escape_factors.h"
#include "engine/kinetics/rate_coefficients.h"
#include "engine/kinetics/rate_matrix.h"
#include "engine/kinetics/tdep_rate_system.h"
#include "engine/kinetics/tdep_zone_interval.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_rate_coefs.h"

namespace {

constexpr std::int32_t photoexcitation_by_escape_factors = 1;

// The zone's rate builders: level windows, escape factors, rate
// coefficients and the rate-equation matrix of each gas.
class zone_rate_builders final : public tdep_rate_services {
public:
    void prepare_zone(std::int32_t zone, const double* y, double te, double ti, double n_dca, double ne) override {
        // Kept because build_gas_matrix needs the ion temperature for the escape factors but does
        // not get it as an argument.
        ti_ = ti;
        allocate_rate_eqn_arrays();
        // Each stage builds on the one before, so a failure ends the chain and leaves the error
        // for the caller to find.
        if (last_call_failed()) return;
        set_zone_level_ranges(zone);
        if (last_call_failed()) return;
        calc_escape_factors(zone, y, te, ti, ne);
        if (last_call_failed()) return;
        set_rate_coefs(zone, te, n_dca);
    }

    void build_gas_matrix(std::int32_t zone, std::int32_t gas, const double* y, double ne, double te, double n_dca,
                          const double* fractions) override {
        // For this model the gas's escape factors are computed again from the y passed here,
        // before the matrix that follows is built.
        if (rate_coefs_module().photoexcitation_model_for_gas(gas) == photoexcitation_by_escape_factors) {
            const bool line_and_edge_corrections = false;
            calc_escape_factors_for_gas(zone, gas, y, te, ti_, ne, line_and_edge_corrections);
            if (last_call_failed()) return;
        }
        std::int32_t lte_flag = 0;
        set_rate_eqn_matrix_coefs(zone, gas, y, ne, te, n_dca, fractions, unused_ion_stage_sums_, lte_flag);
        if (last_call_failed()) return;
        // Passes an address, not a copy: rebuilding or releasing req_coef changes what the
        // integrators see. It comes last so that a failed build does not redirect the rate system.
        set_tdep_rate_matrix(&req_coef()(1, 1), req_coef_rows());
    }

    void release_zone() override { release_rate_eqn_arrays(); }

private:
    double ti_ = 0.0;
    // The matrix builder accepts the ion-stage sums without using them.
    engine_array<double, 2> unused_ion_stage_sums_{"ion_stage_populs"};
};

}  // namespace

void solve_tdep_rate_eqns(const std::int32_t& zone, const double& t0, const double& t1, const double& te,
                          const double& ti, const double& n_dca, const double* fractions, const double& ne_other,
                          const double* y_t0, double* y_t1, double& ne) {
    // The builder lives for one call, so its stored temperature is not shared between zones.
    zone_rate_builders rates;
    advance_zone_populations(rates, zone, t0, t1, te, ti, n_dca, fractions, ne_other, y_t0, y_t1, ne);
}

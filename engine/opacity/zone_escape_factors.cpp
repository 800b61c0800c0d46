/*
 * Turns level populations and the zone's size into an optical depth per edge or line of one gas,
 * and that depth into a trapping fraction stored by transition index. Both passes validate the
 * gas's transition range, obtain density and path length from zone_path_of, and then loop over the
 * range. The line pass also refreshes the line shapes first, because the depth and the trapping
 * fraction read them. Failures travel through the engine error state and early returns; values
 * stored before a bad level is met remain in out.
 */
#include "engine/opacity/zone_escape_factors.h"

#include "engine/kinetics/zone_composition.h"
#include "engine/opacity/escape_integrals.h"
#include "engine/opacity/line_profiles.h"
#include "engine/opacity/volume_element_dimensions.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr double saha_constant = static_cast<double>(1.66e-22F);    // cm^3 eV^1.5
constexpr double line_absorption = static_cast<double>(0.0265F);   // pi e^2 / (m c), cm^2 s^-1
// At or below these depths the trapping fraction is set to 0 without evaluating the escape
// integral.
constexpr double thinnest_trapping_edge = 0.1;
constexpr double thinnest_trapping_line = 0.001;
constexpr std::int32_t first_bound_free_type = 6;
constexpr std::int32_t last_bound_free_type = 9;
constexpr std::int32_t last_bound_bound_type = 5;

// Returning false lets a check raise the error and fail in a single return statement.
bool bad_value(std::string_view routine, std::string_view name)
{
    raise_bad_value(routine, name);
    return false;
}

bool is_level(std::int32_t level) { return level >= 1 && level <= active_num_levels(); }

// The gas's transition range lies inside the model and inside out.
bool gas_range_is_valid(std::string_view routine, std::int32_t gas, const engine_array<double, 1>& out)
{
    if (gas < 1 || gas > atomic_module().num_atomic_species) return bad_value(routine, "gas");
    const module_atrans& t = atrans_module();
    const std::int32_t first = t.mintrn(gas);
    const std::int32_t last = t.maxtrn(gas);
    // An empty range counts as valid: the loops of both passes then run zero times and out is left
    // alone.
    if (last < first) return true;
    // The range is compared with out's upper bound as well as the model's, since out is indexed
    // directly by transition number.
    if (first < 1 || last > active_num_trans() || last > out.upper_bound(1)) return bad_value(routine, "mintrn");
    return true;
}

// What both passes need of the zone: the gas's number density and the
// depth across the zone. False after a failure.
struct zone_path {
    double gas_density = 0.0;  // cm^-3
    double length = 0.0;       // cm
};

// Requires a gas already checked by gas_range_is_valid, because gas - 1 indexes the density list
// unchecked. The length keeps its default 0 on a mesh whose dimension count yields no size, which
// makes every depth 0.
bool zone_path_of(std::int32_t zone, std::int32_t gas, zone_path& path)
{
    get_volume_element_dimensions(zone, path.length);
    if (engine_error_state.error_flag) return false;
    const std::size_t gases = static_cast<std::size_t>(atomic_module().num_atomic_species);
    std::vector<double> densities(gases), fractions(gases);
    double n_dca = 0.0, n_all = 0.0;
    // The call fills the densities of all gases at once, so the lists need one element per
    // species; only this gas's density is kept.
    calc_zone_element_num_dens(zone, densities.data(), fractions.data(), n_dca, n_all);
    path.gas_density = densities[static_cast<std::size_t>(gas - 1)];
    return !engine_error_state.error_flag;
}

bool is_edge(std::int32_t j)
{
    const module_atrans& t = atrans_module();
    return t.etrans(j) > 0.0 && t.ittype(j) >= first_bound_free_type && t.ittype(j) <= last_bound_free_type;
}

// The upper level u is the ground level of the next ion.
bool ends_in_next_ion(std::int32_t j)
{
    // u >= 2 guards the read of level u - 1. Example: ion stages 1, 1, 1, 2 for levels 1 to 4
    // accept only u = 4, so the test relies on levels being numbered in order of ion stage.
    const module_atomic& a = atomic_module();
    const std::int32_t u = atrans_module().lupper(j);
    return u >= 2 && a.ionstg(u) > a.ionstg(u - 1);
}

// Populations are fractions of the gas, so both terms are densities in cm^-3. Example: N = 1e20,
// n_lower = 0.5, L = 0.1 cm and a cross section of 1e-18 cm^2 give tau = 5 without the stimulated
// part. At ne = 1e21 and Te = 100 that part is 1.66e-4 N n_upper gl_over_gu.
double edge_depth(std::int32_t j, const double* populations, double te, double ne, const zone_path& path)
{
    const module_atrans& t = atrans_module();
    const double n_lower = populations[t.llower(j) - 1];
    const double n_upper = populations[t.lupper(j) - 1];
    const double stimulated = ne * saha_constant * path.gas_density * n_upper * t.gl_over_gu(j) / std::pow(te, 1.5);
    const double tau = (path.gas_density * n_lower - stimulated) * path.length *
                       static_cast<double>(photoiz_xsec_module().pixs0(j));
    return tau < 0.0 ? 0.0 : tau;
}

}  // namespace

void calc_bf_escape_factors(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                            const double& te, const double& ne, const bool&, engine_array<double, 1>& out)
{
    constexpr std::string_view routine = "calc_bf_escape_factors";
    if (!gas_range_is_valid(routine, gas, out)) return;
    zone_path path;
    if (!zone_path_of(zone, gas, path)) return;
    const module_atrans& t = atrans_module();
    for (std::int32_t j = t.mintrn(gas); j <= t.maxtrn(gas); ++j) {
        // Skipping comes before the level check, so a transition of another kind cannot fail the
        // pass through its level indices.
        if (!is_edge(j)) continue;
        if (!is_level(t.lupper(j)) || !is_level(t.llower(j))) {
            bad_value(routine, "level");
            return;
        }
        // Edges that end in an excited level of the next ion keep the value out already had.
        if (!ends_in_next_ion(j)) continue;
        const double tau = edge_depth(j, populations, te, ne, path);
        if (tau <= thinnest_trapping_edge) {
            out(j) = 0.0;
            continue;
        }
        bf_escape_params params{};
        calc_bf_escape_params(t.etrans(j) / te, params);
        out(j) = bf_trapping_fraction(&bf_escape_integral, params, tau);
    }
}

// Neither j nor its levels are checked here; the caller must have done so. Example: populations
// 0.6 and 0.2 with gl_over_gu = 0.5 leave a net 0.5, and with f = 0.5, N = 1e20, proflc = 1e-14
// and L = 0.1 tau is 662.5.
void calc_line_center_tau(const std::int32_t& j, const double* populations, const double& gas_density,
                          const double& length, double& tau)
{
    const module_atrans& t = atrans_module();
    const double net_lower = populations[t.llower(j) - 1] - populations[t.lupper(j) - 1] * t.gl_over_gu(j);
    tau = t.oscstr(j) * line_absorption * gas_density * static_cast<double>(t.proflc(j)) * net_lower * length;
    // The negated test turns an inverted population, which gives a negative depth, and a NaN alike
    // into 0.
    if (!(tau > 0.0)) tau = 0.0;
}

void calc_bb_escape_factors(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                            const double& te, const double& ti, const double& ne, engine_array<double, 1>& out)
{
    constexpr std::string_view routine = "calc_bb_escape_factors";
    if (!gas_range_is_valid(routine, gas, out)) return;
    zone_path path;
    if (!zone_path_of(zone, gas, path)) return;
    // Must precede the loop: it takes this zone's temperatures and electron density, whereas
    // proflc and avoigt are shared arrays that may still describe another zone.
    calc_avoigt_phinu0(te, ti, ne);
    const module_atrans& t = atrans_module();
    for (std::int32_t j = t.mintrn(gas); j <= t.maxtrn(gas); ++j) {
        if (!(t.oscstr(j) > 0.0) || t.ittype(j) < 1 || t.ittype(j) > last_bound_bound_type) continue;
        if (!is_level(t.lupper(j)) || !is_level(t.llower(j))) {
            bad_value(routine, "level");
            return;
        }
        double tau = 0.0;
        calc_line_center_tau(j, populations, path.gas_density, path.length, tau);
        out(j) = tau > thinnest_trapping_line ? bb_trapping_fraction(&bb_escape_integral, t.avoigt(j), tau) : 0.0;
    }
}

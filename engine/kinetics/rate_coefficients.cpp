/*
 * Computes the rate coefficients of a zone's transitions and leaves them in the shared
 * rate-coefficient module. set_rate_coefs() first locates the temperature and ion density on each
 * gas's grids, then sends each transition by type to the bound-bound or bound-free routines. These
 * read a downward coefficient from the tables and derive the upward one from it by detailed
 * balance, so the downward value has to be stored first. Autoionisation works the other way,
 * deriving electron capture from the autoionisation rate.
 */
#include "engine/kinetics/rate_coefficients.h"

#include "engine/kinetics/hot_electron_rates.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t timer_slot_set_rate_coefs = 26;
constexpr double smallest_weight_ratio = static_cast<double>(1.0e-10F);
// Keeps a clamped position just below the last point, so that the point after it still exists:
// with 10 points the largest position is 9.9999, giving points 9 and 10.
constexpr double grid_end_margin = static_cast<double>(1.0e-4F);
// Caps the continuum-lowering boost at e^100, about 2.7e43, so that the factor itself stays finite
// at low temperature.
constexpr double largest_lowering_exponent = 100.0;

// Where one gas sits on its own table grids; the density part keeps its defaults for a gas with a
// single density point.
struct gas_grid_positions {
    grid_position temperature;
    grid_position density;
};

bool in_temperature_grid(std::int32_t gas, double te)
{
    const module_atdata& d = atdata_module();
    return te >= d.temin(gas) && te <= d.temax(gas);
}

// The weight wt belongs to point it1 and the rest to it2. The tables hold logarithms, so callers
// take the exponential of the result.
template <class Table>
double interpolated(const Table& table, std::int32_t it, double wt, std::int32_t it1,
                    std::int32_t it2)
{
    return wt * table(it1, it) + (1.0 - wt) * table(it2, it);
}

bool lowering_on() { return kinetics_settings().cont_lowering_model >= 0; }

// Here ratio is the upper weight over the lower. With ratio 3, an energy of 10 and a temperature
// of 5, collup is 3 e^-2, or about 0.41 times colldn. A transition energy of zero or less gives no
// upward rate.
void bound_bound_rates(std::int32_t zone, std::int32_t it, std::int32_t gas, double te, double ratio,
                       const grid_position& t)
{
    module_rate_coefs& r = rate_coefs_module();
    const double de = atrans_module().etrans(it);
    r.colldn(it) = coll_deexc_rate_coef(gas, it, te, t.weight, t.first, t.second);
    r.collup(it) = de > 0.0 ? ratio * r.colldn(it) * guarded_exp(-de / te) : 0.0;
    if (r.hot_elec_model != 0) {
        double up = 0.0, down = 0.0;
        coll_exc_rate_coef_nonmax(zone, it, 1.0 / ratio, up, down);
        r.collup_he(it) = up;
        r.colldn_he(it) = down;
    }
}

// colldn holds three-body recombination, and collup is its Saha inverse. Lowering multiplies
// collup by e^(declow/te), which amounts to reducing the threshold from de to de - declow until
// the cap is reached.
void collisional_ionisation(std::int32_t it, std::int32_t upper, double te, double ratio, double de,
                            const grid_position& t, std::int32_t gas)
{
    module_rate_coefs& r = rate_coefs_module();
    r.colldn(it) = coll_recomb_rate_coef(gas, it, te, t.weight, t.first, t.second);
    if (de > 0.0) {
        r.collup(it) = ratio * r.colldn(it) * std::pow(te, 1.5) * guarded_exp(-de / te) / saha_constant;
        if (lowering_on() && r.collup(it) > 0.0)
            r.collup(it) *= std::exp(std::min(atomic_module().declow(upper) / te, largest_lowering_exponent));
    } else {
        r.collup(it) = 0.0;
    }
}

void hot_electron_ionisation(std::int32_t zone, std::int32_t it, std::int32_t upper, double ratio)
{
    module_rate_coefs& r = rate_coefs_module();
    double up = 0.0, down = 0.0, teff = 0.0;
    coll_ioniz_rate_coef_nonmax(zone, it, 1.0 / ratio, up, down, teff);
    r.collup_he(it) = up;
    r.colldn_he(it) = down;
    // Uses the effective temperature returned with the hot-electron rates, not the zone's te; the
    // test on teff also keeps the division away from zero.
    if (lowering_on() && r.collup_he(it) > 0.0 && teff > 0.0)
        r.collup_he(it) *= std::exp(std::min(atomic_module().declow(upper) / teff, largest_lowering_exponent));
}

// Applies only when the transition energy is negative; otherwise both rates are cleared so no
// values from an earlier zone remain. Capture is the Saha inverse of autoionisation, and lowering
// scales it by e^(-declow/te), the opposite sign to collisional ionisation.
void autoionisation(std::int32_t it, std::int32_t upper, double te, double ratio, double de)
{
    module_rate_coefs& r = rate_coefs_module();
    if (de < 0.0) {
        r.autoiz(it) = kinetics_settings().autoiz_diel_rec_multiplier * atdata_module().autiza(it);
        r.elcapt(it) = r.autoiz(it) / ratio * saha_constant * guarded_exp(de / te) / std::pow(te, 1.5);
        if (lowering_on() && r.elcapt(it) > 0.0) r.elcapt(it) *= std::exp(-atomic_module().declow(upper) / te);
    } else {
        r.autoiz(it) = 0.0;
        r.elcapt(it) = 0.0;
    }
}

// Dielectronic recombination needs a recombining ion of at least three
// electrons; such an ion's explicit autoionisation from a level with a
// closed K shell is carried by the dielectronic tables instead.
void dielectronic_recombination(std::int32_t it, std::int32_t upper, std::int32_t lower, std::int32_t gas, double te,
                                const gas_grid_positions& p)
{
    module_rate_coefs& r = rate_coefs_module();
    module_atomic& a = atomic_module();
    // Cleared before the stage test, so that the early return leaves zero and not an old value.
    r.dielrc(it) = 0.0;
    if (a.ionstg(upper) >= a.izgas(gas) - 1) return;
    // rcc_effDR is the fraction taken out of the table value: 0.25 leaves 75 percent of it.
    r.dielrc(it) = diel_recomb_rate_coef(gas, it, te, p.temperature.weight, p.temperature.first,
                                         p.temperature.second, p.density.weight, p.density.first, p.density.second) *
                   (1.0 - r.rcc_effDR(it));
    if (std::string_view(a.config(lower)).substr(0, 5) == "1s(2)") {
        r.autoiz(it) = 0.0;
        r.elcapt(it) = 0.0;
    }
}

void bound_free_rates(std::int32_t zone, std::int32_t it, std::int32_t gas, double te, double ratio,
                      const gas_grid_positions& p)
{
    module_atrans& t = atrans_module();
    const std::int32_t upper = t.lupper(it), lower = t.llower(it);
    const double de = t.etrans(it);
    const grid_position& tp = p.temperature;
    collisional_ionisation(it, upper, te, ratio, de, tp, gas);
    rate_coefs_module().radrec(it) = rad_recomb_rate_coef(gas, it, te, tp.weight, tp.first, tp.second);
    if (rate_coefs_module().hot_elec_model != 0) hot_electron_ionisation(zone, it, upper, ratio);
    // Has to run before dielectronic_recombination(), which may zero the autoiz and elcapt written
    // here; in the other order the channel would be counted twice.
    autoionisation(it, upper, te, ratio, de);
    dielectronic_recombination(it, upper, lower, gas, te, p);
}

// Positions depend on the gas and not on the transition, so they are found once per call. Gas g,
// counted from 1, is stored at g - 1.
std::vector<gas_grid_positions> locate_every_gas(double te, double n_ions)
{
    const module_atdata& d = atdata_module();
    const std::int32_t gases = atomic_module().num_atomic_species;
    std::vector<gas_grid_positions> out(static_cast<std::size_t>(std::max(gases, 0)));
    for (std::int32_t g = 1; g <= gases; ++g) {
        gas_grid_positions& p = out[static_cast<std::size_t>(g - 1)];
        p.temperature = locate_on_log_grid(te, d.temin(g), d.dlogte(g), d.ndatte(g));
        // The density is divided by the grid minimum beforehand, so the grid starts at 1.0. The
        // floor of 1.0e-100 keeps the logarithm finite at zero density, which then lands on the
        // first point.
        if (d.ndatde(g) > 1)
            p.density = locate_on_log_grid(std::max(n_ions / d.demin(g), 1.0e-100), 1.0, d.dlogde(g), d.ndatde(g));
    }
    return out;
}

}  // namespace

// Needs a positive value and grid_min and at least two points, or the clamp bounds would cross.
// For value 10, minimum 1 and step 0.4, x is 1 / 0.4 + 1 = 3.5, so the points are 3 and 4 with
// weight 0.5 each.
grid_position locate_on_log_grid(double value, double grid_min, double log_step, std::int32_t points)
{
    double x = std::log10(value / grid_min) / log_step + 1.0;
    x = std::clamp(x, 1.0, static_cast<double>(points) - grid_end_margin);
    grid_position p;
    p.first = static_cast<std::int32_t>(x);
    p.second = p.first + 1;
    p.weight = 1.0 - (x - p.first);
    return p;
}

void set_rate_coefs(const std::int32_t& zone, const double& te, const double& n_ions)
{
    assert(std::isfinite(te) && te > 0.0);
    start_stop_timer(timer_slot_set_rate_coefs, 0);
    const std::vector<gas_grid_positions> positions = locate_every_gas(te, n_ions);
    module_atrans& t = atrans_module();
    module_atomic& a = atomic_module();
    const std::int32_t transitions = active_num_trans();
    for (std::int32_t it = 1; it <= transitions; ++it) {
        const std::int32_t type = t.ittype(it);
        if (type >= 10) continue;
        const std::int32_t upper = t.lupper(it), lower = t.llower(it);
        const double ratio = a.statwt(upper) / a.statwt(lower);
        // Written as a negated test so that a NaN ratio is skipped as well; the routines below
        // divide by this ratio.
        if (!(ratio > smallest_weight_ratio)) continue;
        const std::int32_t gas = a.kgas(upper);
        const gas_grid_positions& p = positions[static_cast<std::size_t>(gas - 1)];
        // A type below 1 matches neither branch and keeps its stored values, as the skipped
        // transitions do.
        if (type >= 1 && type <= 5) bound_bound_rates(zone, it, gas, te, ratio, p.temperature);
        else if (type >= 6) bound_free_rates(zone, it, gas, te, ratio, p);
    }
    start_stop_timer(timer_slot_set_rate_coefs, 1);
}

// Outside the grid the nearest end point is scaled by the square root of edge over te: at four
// times temax the value is half the edge value. The weight and points are used only inside the
// grid.
double coll_deexc_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                            std::int32_t it2)
{
    const module_atdata& d = atdata_module();
    const double multiplier = kinetics_settings().coll_exc_multiplier;
    if (in_temperature_grid(gas, te)) return guarded_exp(interpolated(d.cldexa, it, wt, it1, it2)) * multiplier;
    if (te > d.temax(gas))
        return guarded_exp(d.cldexa(d.ndatte(gas), it)) * std::sqrt(d.temax(gas) / te) * multiplier;
    return guarded_exp(d.cldexa(1, it)) * std::sqrt(d.temin(gas) / te) * multiplier;
}

namespace {

// Temperature dependence of three-body recombination outside the grid,
// relative to the edge temperature te_edge.
double three_body_extrapolation(double te_edge, double te, double de)
{
    // For a small de the threshold form tends to this square, since 1 - e^-x is close to x; taking
    // it directly avoids 0/0 at de = 0 and also covers negative energies. At twice the edge
    // temperature it gives 0.25.
    if (de * 100.0 < te_edge) return (te_edge / te) * (te_edge / te);
    return (te_edge / te) * (1.0 - std::exp(-de / te)) / (1.0 - std::exp(-de / te_edge));
}

}  // namespace

double coll_recomb_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                             std::int32_t it2)
{
    const module_atdata& d = atdata_module();
    const double multiplier = kinetics_settings().coll_iz_multiplier;
    const double de = atrans_module().etrans(it);
    if (in_temperature_grid(gas, te)) return std::exp(interpolated(d.clreca, it, wt, it1, it2)) * multiplier;
    if (te > d.temax(gas))
        return guarded_exp(d.clreca(d.ndatte(gas), it)) * three_body_extrapolation(d.temax(gas), te, de) *
               multiplier;
    return guarded_exp(d.clreca(1, it)) * three_body_extrapolation(d.temin(gas), te, de) * multiplier;
}

// Outside the grid the coefficient follows the hydrogenic (Kramers) form
// alpha ~ T^-1/2 x e^x E1(x), x = dE/T, which falls with temperature.
double rad_recomb_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                            std::int32_t it2)
{
    const module_atdata& d = atdata_module();
    const double de = atrans_module().etrans(it);
    // Must precede the extrapolation, where x_exp_e1() would return 0 for both arguments and the
    // quotient would be undefined.
    if (de <= 0.0) return 0.0;
    const double multiplier = kinetics_settings().rad_rec_multiplier;
    if (in_temperature_grid(gas, te)) return guarded_exp(interpolated(d.rdreca, it, wt, it1, it2)) * multiplier;
    const bool above = te > d.temax(gas);
    const double te_edge = above ? d.temax(gas) : d.temin(gas);
    const double edge_value = guarded_exp(above ? d.rdreca(d.ndatte(gas), it) : d.rdreca(1, it));
    // Both quotients are 1 at te = te_edge, so this form starts from the table's own end value.
    return edge_value * std::sqrt(te_edge / te) * x_exp_e1(de / te) / x_exp_e1(de / te_edge) * multiplier;
}

double diel_recomb_rate_coef(std::int32_t gas, std::int32_t it, double te, double wt, std::int32_t it1,
                             std::int32_t it2, double wd, std::int32_t id1, std::int32_t id2)
{
    const module_atdata& d = atdata_module();
    const double multiplier = kinetics_settings().autoiz_diel_rec_multiplier;
    if (te < d.temin(gas)) return 0.0;
    if (te > d.temax(gas)) {
        const double de = std::abs(atrans_module().etrans(it));
        const double tmax = d.temax(gas);
        // Dividing by the exponential at tmax makes the factor 1 at the edge. At four times tmax
        // the power law alone contributes 1/8.
        return guarded_exp(d.dielra(d.ndatte(gas), 1, it)) * std::pow(tmax / te, 1.5) * std::exp(-de / te) /
               std::exp(-de / tmax) * multiplier;
    }
    double y = 0.0;
    if (d.ndatde(gas) > 1) {
        const auto& tab = d.dielra;
        // Interpolates the logarithms in temperature and density together; the four weights sum to
        // 1. With wt 0.5 and wd 0.25 they are 0.125, 0.375, 0.125 and 0.375.
        y = wt * (wd * tab(it1, id1, it) + (1.0 - wd) * tab(it1, id2, it)) +
            (1.0 - wt) * (wd * tab(it2, id1, it) + (1.0 - wd) * tab(it2, id2, it));
    } else {
        // A single density point leaves nothing to interpolate in density, so the density weights
        // and indices go unused.
        y = wt * d.dielra(it1, 1, it) + (1.0 - wt) * d.dielra(it2, 1, it);
    }
    return guarded_exp(y) * multiplier;
}

double expint_e1(double x)
{
    // This is the value at 1.0e-30, -0.57721566 + 69.07755, held for smaller arguments so the
    // logarithm never sees zero or a negative number.
    if (x <= 1.0e-30) return 68.50033713541016;
    if (x <= 1.0)
        return -0.57721566 - std::log(x) + x * (0.99999193 + x * (-0.24991055 + x * (0.05519968 +
                                                   x * (-0.00976004 + x * 0.00107857))));
    // The two functions call each other, this one only above 1 and x_exp_e1() only up to 1. Both
    // split points must stay equal, or the calls could recurse without end.
    return x_exp_e1(x) * std::exp(-x) / x;
}

// Below x = 1 from the series of E1; above it from the four-term rational
// approximation of x e^x E1(x) (absolute error below 5e-8).
double x_exp_e1(double x)
{
    if (x < static_cast<double>(1.0e-8F)) return 0.0;
    // The function tends to 1 as x grows and is already about 0.99 at x = 100.
    if (x > 100.0) return 1.0;
    if (x <= 1.0) return x * std::exp(x) * expint_e1(x);
    const double numerator = (((x + 8.5733287401) * x + 18.0590169730) * x + 8.6347608925) * x + 0.2677737343;
    const double denominator = (((x + 9.5733223454) * x + 25.6329561486) * x + 21.0996530827) * x + 3.9584969228;
    return numerator / denominator;
}

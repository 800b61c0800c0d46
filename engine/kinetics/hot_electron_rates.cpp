/*
 * Turns hot-electron densities held in energy bins into the upward and downward rates of one
 * transition. Each rate routine fills the bin-boundary speeds, multiplies them by cross sections
 * at the boundaries and weights each bin's mean by its density. The cross sections all derive from
 * coll_strength, which rebuilds the transition's energy grid on each call and interpolates the
 * tabulated strengths. Downward excitation reuses the upward cross section, while recombination is
 * scaled from the finished ionisation rate through an effective temperature.
 */
#include "engine/kinetics/hot_electron_rates.h"

#include "engine/atomic/collision_xsec_reader.h"
#include "engine/kinetics/rate_coefficients.h"
#include "engine/runtime/timers.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_hydro.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t timer_slot_ioniz_nonmax = 54;
constexpr std::int32_t timer_slot_exc_nonmax = 55;
constexpr std::int32_t timer_slot_coll_strength = 56;

constexpr double bohr_area_pi = 8.79735e-17;          // pi a0^2, cm^2
constexpr double rydberg_energy = 13.605804;          // eV
constexpr double electron_rest_energy = 511000.0;     // eV
constexpr double light_speed = 2.998e10;              // cm/s
constexpr double two_over_electron_mass = 3.517125411195925e15;  // cm^2 s^-2 eV^-1
constexpr double non_relativistic_limit = static_cast<double>(51.1F);  // eV
constexpr double whole_bin_threshold = static_cast<double>(0.1F);      // eV

// The collision grid of gas g scaled by the transition's threshold.
std::vector<double> collision_grid(std::int32_t gas, std::int32_t it)
{
    const module_atomic& a = atomic_module();
    const module_atdata& d = atdata_module();
    const std::int32_t points = a.num_points_for_col_xsec_grid(gas);
    const bool generated = a.relativistic_ele_format_id(gas) > 0;
    // With 10 points in a generated grid, 5 come from the table and points 6 to 10 each multiply
    // the one before by the same step.
    const std::int32_t stored = generated ? points / 2 : points;
    std::vector<double> grid(static_cast<std::size_t>(std::max(points, 0)));
    for (std::int32_t p = 1; p <= stored; ++p)
        grid[static_cast<std::size_t>(p - 1)] =
            collision_grids().col_xsec_normalized_grid(p, gas) * d.col_xsec_thresh(it);
    if (generated) {
        const double step = std::exp(d.col_xsec_log_step(it));
        for (std::int32_t p = stored + 1; p <= points; ++p)
            grid[static_cast<std::size_t>(p - 1)] = grid[static_cast<std::size_t>(p - 2)] * step;
    }
    return grid;
}

// Omega between (e1, v1) and (e2, v2) at e: log-log, or linear in ln E
// when either value is not positive.
double interpolate_strength(double e1, double v1, double e2, double v2, double e)
{
    // Position in ln E: e = 100 between 10 and 1000 gives 0.5, so values 4 and 16 yield 8, while 0
    // and 4 yield 2. It exceeds 1 when e lies beyond e2, which extrapolates.
    const double fraction = (std::log(e) - std::log(e1)) / (std::log(e2) - std::log(e1));
    if (v1 <= 0.0 || v2 <= 0.0) return v1 + (v2 - v1) * fraction;
    return guarded_exp(std::log(v1) + (std::log(v2) - std::log(v1)) * fraction);
}

std::int32_t threshold_bin(double de)
{
    const module_hydro_zone& h = hydro_zone_module();
    std::int32_t i = 0;
    locate_in_array(&h.energy_elec_bin_bd(1), h.num_energy_bins + 1, de, i);
    return std::max(i, 1);
}

// Stores the speeds in the shared zone module, where both sums read them; it must run before them
// whenever the boundaries may have changed.
void fill_boundary_speeds()
{
    module_hydro_zone& h = hydro_zone_module();
    for (std::int32_t p = 1; p <= h.num_energy_bins + 1; ++p) h.vel_elec_bin_bd(p) = electron_speed(h.energy_elec_bin_bd(p));
}

// Upward trapezoidal sum from the threshold dE (in bin i) over the bins.
template <class Xsec>
double upward_rate(std::int32_t zone, std::int32_t i, double de, Xsec sigma)
{
    const module_hydro_zone& h = hydro_zone_module();
    const std::int32_t n = h.num_energy_bins;
    const auto& e = h.energy_elec_bin_bd;
    std::vector<double> b(static_cast<std::size_t>(n + 2), 0.0);
    // A threshold below the bin's lower boundary (or a tiny one) takes the
    // whole bin.
    const bool split = de > whole_bin_threshold && de > e(i);
    b[static_cast<std::size_t>(i)] = split ? sigma(de) * electron_speed(de) : sigma(e(i)) * h.vel_elec_bin_bd(i);
    for (std::int32_t p = i + 1; p <= n + 1; ++p) b[static_cast<std::size_t>(p)] = sigma(e(p)) * h.vel_elec_bin_bd(p);
    // For a bin from 100 to 200 eV and a threshold of 150, half the bin's density counts, as if
    // spread evenly, and the mean runs over the values at 150 and 200.
    const double s = split ? (e(i + 1) - de) / (e(i + 1) - e(i)) : 1.0;
    double up = 0.5 * (b[static_cast<std::size_t>(i)] + b[static_cast<std::size_t>(i + 1)]) *
                h.hot_elec_density(i, zone) * s;
    for (std::int32_t p = i + 1; p <= n; ++p)
        up += 0.5 * (b[static_cast<std::size_t>(p)] + b[static_cast<std::size_t>(p + 1)]) * h.hot_elec_density(p, zone);
    return up;
}

double downward_rate(std::int32_t zone, std::int32_t it, double w)
{
    const module_hydro_zone& h = hydro_zone_module();
    const std::int32_t n = h.num_energy_bins;
    double down = 0.0;
    // De-excitation has no threshold, so the sum starts at bin 1; a boundary at energy 0 adds
    // nothing because the cross section returns 0 there.
    for (std::int32_t p = 1; p <= n; ++p) {
        const double b1 = coll_deexc_xsec(it, h.energy_elec_bin_bd(p), w) * h.vel_elec_bin_bd(p);
        const double b2 = coll_deexc_xsec(it, h.energy_elec_bin_bd(p + 1), w) * h.vel_elec_bin_bd(p + 1);
        down += 0.5 * (b1 + b2) * h.hot_elec_density(p, zone);
    }
    return down;
}

// True when the threshold lies at or above the last bin boundary: no hot
// electron can excite.
bool above_all_bins(double de)
{
    const module_hydro_zone& h = hydro_zone_module();
    return h.num_energy_bins < 1 || de >= h.energy_elec_bin_bd(h.num_energy_bins + 1);
}

}  // namespace

double electron_speed(double energy)
{
    // At 51.1 eV both branches give about 4.239e8 cm/s, so the change of formula makes no visible
    // jump.
    if (energy < non_relativistic_limit) return std::sqrt(two_over_electron_mass * energy);
    const double gamma = 1.0 + energy / electron_rest_energy;
    return light_speed * std::sqrt(1.0 - 1.0 / (gamma * gamma));
}

double coll_strength(std::int32_t gas, std::int32_t it, double energy)
{
    start_stop_timer(timer_slot_coll_strength, 0);
    const std::vector<double> grid = collision_grid(gas, it);
    const auto m = static_cast<std::int32_t>(grid.size());
    const auto& tab = atdata_module().col_xsec_tab_value;
    // Rejected energies fall through with 0 instead of returning early, so the two timer calls
    // stay paired.
    double omega = 0.0;
    if (m >= 2 && energy > grid.front()) {
        if (energy > grid.back()) {
            const double va = tab(m - 1, it), vb = tab(m, it);
            // Beyond the table a value of 0 would let the linear rule go negative: 2 then 0,
            // carried to fraction 2, gives -2.
            if (va > 0.0 && vb > 0.0) omega = interpolate_strength(grid[m - 2], va, grid[m - 1], vb, energy);
        } else {
            std::int32_t i = 0;
            locate_in_array(grid.data(), m, energy, i);
            omega = interpolate_strength(grid[i - 1], tab(i, it), grid[i], tab(i + 1, it), energy);
        }
    }
    start_stop_timer(timer_slot_coll_strength, 1);
    return omega;
}

double coll_exc_xsec(std::int32_t it, double energy)
{
    const std::int32_t lower = atrans_module().llower(it);
    const double gl = atomic_module().statwt(lower);
    if (gl <= 0.0 || atrans_module().etrans(it) <= 0.0 || atdata_module().col_xsec_thresh(it) <= 0.0) return 0.0;
    if (energy <= 0.0) return 0.0;
    // Omega = 1 and gl = 2 at one Rydberg give 8.79735e-17 / 2, about 4.4e-17 cm^2.
    return bohr_area_pi * coll_strength(atomic_module().kgas(lower), it, energy) / (gl * energy / rydberg_energy);
}

double coll_ioniz_xsec(std::int32_t it, double energy) { return coll_exc_xsec(it, energy); }

double coll_deexc_xsec(std::int32_t it, double energy, double weight_ratio)
{
    if (energy <= 0.0) return 0.0;
    const double de = atrans_module().etrans(it);
    // Detailed balance: an electron that leaves an excitation with energy E entered with E + dE,
    // so the excitation cross section is taken there. For E = dE = 10 eV and a ratio of 0.5, the
    // factors cancel to 1.
    return coll_exc_xsec(it, energy + de) * weight_ratio * (energy + de) / energy;
}

void coll_exc_rate_coef_nonmax(const std::int32_t& zone, const std::int32_t& it, const double& weight_ratio,
                               double& up, double& down)
{
    start_stop_timer(timer_slot_exc_nonmax, 0);
    const double de = atrans_module().etrans(it);
    up = 0.0;
    down = 0.0;
    if (hydro_zone_module().num_energy_bins >= 1) {
        fill_boundary_speeds();
        if (!above_all_bins(de))
            up = upward_rate(zone, threshold_bin(de), de, [it](double e) { return coll_exc_xsec(it, e); });
        // Computed even when dE is above all bins, since slow electrons can still de-excite.
        down = downward_rate(zone, it, weight_ratio);
    }
    start_stop_timer(timer_slot_exc_nonmax, 1);
}

void coll_ioniz_rate_coef_nonmax(const std::int32_t& zone, const std::int32_t& it, const double& weight_ratio,
                                 double& up, double& down, double& teff)
{
    start_stop_timer(timer_slot_ioniz_nonmax, 0);
    const double de = atrans_module().etrans(it);
    up = 0.0;
    down = 0.0;
    teff = 0.0;
    const module_hydro_zone& h = hydro_zone_module();
    if (de > 0.0 && !above_all_bins(de)) {
        fill_boundary_speeds();
        up = upward_rate(zone, threshold_bin(de), de, [it](double e) { return coll_ioniz_xsec(it, e); });
        double energy_sum = 0.0, density_sum = 0.0;
        for (std::int32_t p = 1; p <= h.num_energy_bins; ++p) {
            const double a = h.hot_elec_density(p, zone);
            energy_sum += 0.5 * (h.energy_elec_bin_bd(p) + h.energy_elec_bin_bd(p + 1)) * a;
            density_sum += a;
        }
        // One populated bin from 900 to 1100 eV has a mean of 1000 eV and so a teff of about 667
        // eV.
        teff = density_sum > 0.0 ? (2.0 / 3.0) * energy_sum / density_sum : 0.0;
        // The second test holds the exponent below 100; a lower teff leaves down at 0. The extra
        // density factor stands for the second electron that a three-body recombination takes.
        if (teff > 0.0 && 100.0 * teff > de)
            down = up * weight_ratio * saha_constant * guarded_exp(de / teff) / std::pow(teff, 1.5) * density_sum;
    }
    start_stop_timer(timer_slot_ioniz_nonmax, 1);
}

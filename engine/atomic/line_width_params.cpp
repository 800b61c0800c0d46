/*
 * Fills the width coefficients of the model's line transitions in steps that build on one another.
 * set_linewidth_params resets the arrays, sums a radiative decay rate per group into gamma_lev,
 * computes explicit and implicit line widths from it, and last applies the user's records. For an
 * explicit line, linwid returns the natural, Doppler, Stark and ion parts; calc_width_dp_params
 * then picks a density-dependent fit by the electron configuration and may zero the Stark and ion
 * parts. gamma_lev is shared at file scope and holds values just from its computation to the end
 * of set_linewidth_params.
 */
#include "engine/atomic/line_width_params.h"

#include "engine/atomic/transition_index.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t linwid_timer = 49;
constexpr std::int32_t linwid_impl_timer = 50;
constexpr double planck_ev_s = 4.136e-15;           // eV s: a rate in s^-1 times h is a width in eV
constexpr double decay_factor = 4.335e7;            // s^-1 eV^-2, radiative decay of a group
constexpr double doppler_factor = 5.80280771411968e-4;  // width per eV of line energy at 1 eV, A = 1
constexpr double angstrom_ev = 12398.0;             // wavelength (A) times photon energy (eV)
constexpr double two_pi = 6.2831853072;
constexpr double no_critical_density = 1.0e31;      // cm^-3: the density-dependent fit has no break
constexpr int max_shells = 20;
constexpr int max_stages = 103;

// Coefficients linear in the nuclear charge z: b = b0 + b1 z and c = c0 + c1 z. For fit_h3 at z =
// 13 this gives b = 0.7396 and c = 48.46.
struct fit_row {
    float b0, b1, c0, c1;
};
constexpr fit_row fit_h2{0.382511F, 0.0136492F, 5.12258F, -0.0553325F};
constexpr fit_row fit_h3{0.802218F, -0.00481616F, 105.722F, -4.40474F};
constexpr fit_row fit_h4{0.827447F, -0.00567525F, 257.345F, -11.8237F};
constexpr fit_row fit_h5{0.807062F, -0.000863878F, 568.347F, -25.5897F};
constexpr fit_row fit_h6{0.855164F, -0.00266993F, 1125.62F, -52.2824F};
constexpr fit_row fit_he2{0.131122F, 0.0064005F, -0.178937F, 0.031845F};
constexpr fit_row fit_he2_second{0.838774F, 8.39e-05F, 7.9125F, -0.370204F};
constexpr fit_row fit_he3{0.771952F, 0.00284295F, 127.725F, -5.51458F};
constexpr fit_row fit_he4{0.844176F, -0.0053459F, 322.045F, -15.2579F};
constexpr fit_row fit_he5{0.820676F, -0.00162553F, 730.354F, -34.8196F};
constexpr fit_row fit_he6{0.973113F, -0.00974461F, 1671.23F, -81.9228F};
// Indexed by shell number. Entries 0 and 1 are null, so users of the two tables must start at
// shell 2.
constexpr std::array<const fit_row*, 7> hydrogen_fits{nullptr, nullptr, &fit_h2, &fit_h3, &fit_h4, &fit_h5, &fit_h6};
constexpr std::array<const fit_row*, 7> helium_fits{nullptr, nullptr, &fit_he2, &fit_he3, &fit_he4, &fit_he5, &fit_he6};
// Multipliers of the fits of ions with 4 to 9 bound electrons.
constexpr std::array<double, 6> core_multiplier{3, 3, 3, 3, 4, 2};

// Indexed by group number from 1; slot 0 is unused.
std::vector<double> gamma_lev;  // radiative decay rate of each group (s^-1)

// A c of 0 means that no fit applies; calc_width_dp_params tests for it.
struct width_fit {
    double b = 0, c = 0, b2 = 0, c2 = 0, ne_crit = no_critical_density;
};

// A fit set replaces every earlier one; the two-term set carries its
// critical density.
width_fit fit_from(const fit_row& row, double z, double multiplier = 1.0)
{
    width_fit fit;
    fit.b = row.b0 + static_cast<double>(row.b1) * z;
    fit.c = (row.c0 + static_cast<double>(row.c1) * z) * multiplier;
    // The test compares addresses, not values, so the two-term set is recognised only when fit_he2
    // itself is passed, not a copy of it.
    if (&row != &fit_he2) return fit;
    fit.b2 = fit_he2_second.b0 + static_cast<double>(fit_he2_second.b1) * z;
    fit.c2 = (fit_he2_second.c0 + static_cast<double>(fit_he2_second.c1) * z) * multiplier;
    // Solves c n^b = c2 n^b2 for n, the point where both terms are equal, in units of 1e24 cm^-3.
    // At z = 10, b = 0.195, b2 = 0.840, c = 0.140 and c2 = 4.21 give about 5.1e21. The guards
    // avoid a division by zero and a power of a negative ratio.
    if (fit.b2 != fit.b && fit.c > 0.0 && fit.c2 > 0.0) fit.ne_crit = std::pow(fit.c2 / fit.c, 1.0 / (fit.b - fit.b2)) * 1e24;
    return fit;
}

// The set of upper shell n (2 .. 6; beyond 6 the n = 6 set scaled by (n/6)^3).
width_fit fit_by_shell(const std::array<const fit_row*, 7>& sets, std::int32_t n, double z)
{
    // An upper shell below 2 has no set, and the empty fit leaves the line's Stark and ion
    // coefficients in place.
    if (n < 2) return {};
    if (n <= 6) return fit_from(*sets[static_cast<std::size_t>(n)], z);
    width_fit fit = fit_from(*sets[6], z);
    fit.c *= std::pow(n / 6.0, 3);
    return fit;
}

// The last set among shells 2 .. top whose electron count changes by one.
width_fit fit_by_promoted_shell(const std::array<const fit_row*, 7>& sets, const std::array<std::int32_t, 21>& d,
                                std::int32_t top, double z, double multiplier)
{
    width_fit fit;
    // d holds upper minus lower electron counts, so 1 marks a shell that gained an electron. A
    // larger k overrides a smaller one, and top may not exceed 6, the last table entry.
    for (std::int32_t k = 2; k <= top; ++k)
        if (d[static_cast<std::size_t>(k)] == 1) fit = fit_from(*sets[static_cast<std::size_t>(k)], z, multiplier);
    return fit;
}

double squared_radius(std::int32_t j)
{
    const module_atomic& a = atomic_module();
    const double inner = a.stkri(j) * a.stkri(j);
    const std::int32_t n = a.max_shell_number(j);
    // strkr2 has one column per shell, so a group without a usable outermost shell falls back on
    // the square of stkri.
    if (n < 1 || n > max_shells) return inner;
    return std::min(inner, a.strkr2(j, n));
}

// Returns a rate that callers multiply by planck_ev_s to get eV. The float literals are widened to
// double on purpose of value: they keep their single-precision rounding, and writing them as
// doubles would shift results slightly.
double wstark(std::int32_t lower, std::int32_t upper)
{
    return (static_cast<double>(0.2F) * squared_radius(upper) + static_cast<double>(0.2F) * squared_radius(lower)) *
           static_cast<double>(3.873e-7F) * two_pi;
}

// The radiative decay rate of every group: the sum over the lower groups of
// its ion stage of 4.335e7 E^2 f g_lower / g_upper. Each group pair holds at
// most one transition, so summing over the transitions visits the same
// pairs as a search over all group pairs of a stage, in linear time.
void compute_gamma_lev()
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    gamma_lev.assign(static_cast<std::size_t>(a.num_levels) + 1, 0.0);
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        const std::int32_t i = tr.lupper(t), j = tr.llower(t);
        // Keeps pairs within one gas and stage whose lower group has the smaller number; index 0
        // or below is no group.
        if (i < 1 || j < 1 || j >= i || a.kgas(i) != a.kgas(j) || a.ionstg(i) != a.ionstg(j)) continue;
        // A 10 eV line with oscillator strength 0.5 and weights 2 (lower) and 4 (upper) adds
        // 4.335e7 * 100 * 0.5 * 2 / 4 = 1.08e9 s^-1, a width of about 4.5e-6 eV.
        gamma_lev[static_cast<std::size_t>(i)] +=
            decay_factor * tr.etrans(t) * tr.etrans(t) * tr.oscstr(t) * a.statwt(j) / a.statwt(i);
    }
}

// Counts the one channel that leads to the first group of the next ion stage. A stage beyond the
// table, a stage without groups or a missing transition gives 0.
double upper_autoionisation(std::int32_t upper)
{
    const module_atomic& a = atomic_module();
    const std::int32_t next_stage = a.ionstg(upper) + 1;
    if (next_stage > max_stages) return 0.0;
    const std::int32_t ground = a.igroun(a.kgas(upper), next_stage);
    if (ground <= 0) return 0.0;
    const std::int32_t t = get_transition_index(ground, upper);
    return t != 0 ? atdata_module().autiza(t) : 0.0;
}

struct line_widths {
    double natural = 0, doppler = 0, stark = 0, ion1 = 0, ion2 = 0;
};

// Ion broadening of the hydrogen-like lines from the ground (Lyman) and
// from n = 2 (Balmer alpha and beta).
void hydrogen_like_widths(std::int32_t z, std::int32_t lower, std::int32_t upper, double energy, line_widths& w)
{
    const module_atomic& a = atomic_module();
    const double lambda = angstrom_ev / energy;
    const std::int32_t nl = a.max_shell_number(lower);
    const std::int32_t nu = a.max_shell_number(upper);
    // The upper shell limits match the range of the factor table in ion_width_lyman. That function
    // returns a rate, hence the factor planck_ev_s, and the ion width takes the place of the Stark
    // coefficient.
    if (nl == 1 && nu >= 1 && nu <= 7) {
        double width = 0.0;
        ion_width_lyman(z, nu, 1.0, 1.0, lambda, width);
        w.ion1 = width * planck_ev_s;
        w.stark = 0.0;
        return;
    }
    if (nl != 2 || (nu != 3 && nu != 4)) return;
    const double strength = nu == 3 ? 0.094F : 0.94F;
    const double hydrogen_value = nu == 3 ? 4.270258362000576e-11 : 1.949465814373208e-10;
    // z = 1 takes a fixed value; the scaling formula serves the heavier ions.
    const double q = z == 1 ? hydrogen_value
                            : (std::pow(z - 1.0, static_cast<double>(1.0F / 3.0F)) + 1.0) * std::pow(6.0 / z, 5) *
                                  strength * 4.6415845247085974e-14 / static_cast<double>(2.71F);
    // q is a width in wavelength; multiplying by energy / lambda turns it into eV, as in
    // constant_width.
    w.ion2 = energy * two_pi * q / lambda;
    w.stark = 0.0;
}

line_widths linwid(std::int32_t lower, std::int32_t upper)
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    line_widths w;
    const std::int32_t g = a.kgas(lower);
    w.natural = (gamma_lev[static_cast<std::size_t>(lower)] + gamma_lev[static_cast<std::size_t>(upper)] +
                 upper_autoionisation(upper)) *
                planck_ev_s;
    const std::int32_t t = get_transition_index(upper, lower);
    // Without a transition the result carries just the natural width, which needs no line energy.
    if (engine_error_state.error_flag || t <= 0) return w;
    const double energy = tr.etrans(t);
    // A 1000 eV line of an ion with atomic weight 4 gets 1000 * 5.803e-4 * 0.5 = 0.29 eV.
    w.doppler = energy * doppler_factor * std::sqrt(1.0 / a.atomwt(g));
    w.stark = wstark(lower, upper) * planck_ev_s;
    const std::int32_t z = a.izgas(g);
    const std::string_view config = a.config(upper);
    // A stage equal to z leaves one bound electron. The second character of the upper
    // configuration must be 'p', as in "2p", so the text has to start without a blank. The energy
    // test protects the division that forms lambda.
    if (energy > 0.0 && config.size() > 1 && config[1] == 'p' && z < 10 && a.ionstg(lower) == z)
        hydrogen_like_widths(z, lower, upper, energy, w);
    return w;
}

void set_line_widths()
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        // Skipped transitions keep the zero widths written by reset_widths.
        if (tr.ittype(t) < 1 || tr.ittype(t) > 5 || tr.oscstr(t) <= 0.0) continue;
        const std::int32_t lower = tr.llower(t), upper = tr.lupper(t);
        if (a.ionstg(upper) != a.ionstg(lower)) continue;
        start_stop_timer(linwid_timer, 0);
        const line_widths w = linwid(lower, upper);
        start_stop_timer(linwid_timer, 1);
        tr.widnat(t) = static_cast<float>(w.natural);
        tr.widdop(t) = static_cast<float>(w.doppler);
        tr.widstk(t) = static_cast<float>(w.stark);
        tr.widion_1(t) = static_cast<float>(w.ion1);
        tr.widion_2(t) = static_cast<float>(w.ion2);
        // Has to follow the assignments above, because a fit that applies sets the Stark and ion
        // coefficients back to zero.
        calc_width_dp_params(lower, upper, t);
    }
}

void set_implicit_widths()
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    if (tr.num_trans_impl <= 0 || !tr.use_exit_chan.allocated()) return;
    for (std::int32_t i = 1; i <= tr.num_trans_impl; ++i) {
        if (tr.use_exit_chan(i) != 1) continue;
        start_stop_timer(linwid_impl_timer, 0);
        // Implicit transitions name levels, not groups, so the map built by collapse_levels must
        // be current; a level mapped to 0 is passed over.
        const std::int32_t lower = a.map_level_to_group(tr.llower_impl(i));
        const std::int32_t upper = a.map_level_to_group(tr.lupper_impl(i));
        if (lower >= 1 && upper >= 1) {
            const std::int32_t g = a.kgas(lower);
            tr.widnat_impl(i) = static_cast<float>(gamma_lev[static_cast<std::size_t>(lower)] * planck_ev_s);
            tr.widdop_impl(i) = static_cast<float>(tr.etrans_impl(i) * doppler_factor * std::sqrt(1.0 / a.atomwt(g)));
            tr.widstk_impl(i) = static_cast<float>(wstark(lower, upper) * planck_ev_s);
        }
        start_stop_timer(linwid_impl_timer, 1);
    }
}

bool selector_matches(std::int32_t selector, std::int32_t value) { return selector == -1 || selector == value; }

// The user's constant width of record k for transition t, in eV.
double constant_width(std::int32_t k, double energy)
{
    const module_atrans& tr = atrans_module();
    const double lambda = angstrom_ev / energy;
    const double constant = tr.lw_mod_constant(k);
    switch (kinetics_settings().lw_mod_constant_units) {
    case 1:
        return constant * energy / lambda;
    case 2:
        return constant * 0.001 * energy / lambda;
    case 3:
        return constant * 1000.0;
    default:
        return constant;
    }
}

void apply_linewidth_mod_to_trans(std::int32_t t, std::int32_t upper, std::int32_t lower)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    const std::int32_t g = a.kgas(upper);
    const double atomic_number = a.atomnm(g);
    // Atomic number 13 with the lower group in stage 11 gives 3 bound electrons.
    const auto bound_electrons = static_cast<std::int32_t>(atomic_number - a.ionstg(lower) + 1);
    const auto z = static_cast<std::int32_t>(atomic_number);
    const std::int32_t next_stage = a.ionstg(upper) + 1;
    const std::int32_t next_ground = next_stage <= max_stages ? a.igroun(g, next_stage) : 0;
    // True when the upper group lies above the first group of the next stage in energy. The
    // highest stage of the gas has no next one, so it counts as not above.
    const bool above = a.ionstg(upper) < a.ionstg(a.lkmax(g)) && next_ground > 0 &&
                       a.energy(upper) > a.energy(next_ground);
    const std::int32_t nl = a.max_shell_number(lower), nu = a.max_shell_number(upper);
    const double energy = tr.etrans(t);
    for (std::int32_t k = 1; k <= tr.num_lw_mod; ++k) {
        const std::int32_t type = tr.lw_mod_transition_type(k);
        // A selector of -1 matches any value. Type 1 asks for an upper group above that limit,
        // type 2 for one that is not, and other types accept both.
        if (!selector_matches(tr.lw_mod_upper_level(k), nu) || !selector_matches(tr.lw_mod_lower_level(k), nl) ||
            !selector_matches(tr.lw_mod_num_bound_elec(k), bound_electrons) ||
            !selector_matches(tr.lw_mod_atomic_number(k), z) || (type == 1 && !above) || (type == 2 && above))
            continue;
        // Within a record the multiplier wins over the constant. Records apply in order, so a
        // later match overwrites the same setting of an earlier one, while a multiplier and a
        // constant from different records can both stand.
        if (tr.lw_mod_use_multiplier(k) == 1) {
            tr.stark_width_mult(t) = static_cast<float>(tr.lw_mod_multiplier(k));
        } else if (tr.lw_mod_use_constant(k) == 1 && energy > 0.0) {
            // The constant is held between 0 and half the line energy: on a 1000 eV line, 600
            // becomes 500 and -5 becomes 0.
            const double half_line = 0.5 * static_cast<double>(static_cast<float>(energy));
            tr.use_const_line_width(t) = 1;
            tr.stark_width_const(t) = static_cast<float>(std::max(0.0, std::min(constant_width(k, energy), half_line)));
        }
    }
}

void apply_linewidth_mods()
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    for (std::int32_t t = 1; t <= a.num_trans; ++t)
        if (tr.oscstr(t) > 0.0 && tr.ittype(t) >= 1 && tr.ittype(t) <= 5)
            apply_linewidth_mod_to_trans(t, tr.lupper(t), tr.llower(t));
}

void reset_widths()
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        tr.widnat(t) = tr.widdop(t) = tr.widstk(t) = tr.widion_1(t) = tr.widion_2(t) = 0.0F;
        // Neutral settings: a factor of 1 and no constant width, so a transition matched by no
        // record is unchanged.
        tr.stark_width_mult(t) = 1.0F;
        tr.stark_width_const(t) = 0.0F;
        tr.use_const_line_width(t) = 0;
    }
    // One allocation test stands for the three implicit arrays, so they have to be allocated
    // together.
    if (!tr.widnat_impl.allocated()) return;
    for (std::int32_t i = 1; i <= tr.num_trans_impl; ++i) tr.widnat_impl(i) = tr.widdop_impl(i) = tr.widstk_impl(i) = 0.0F;
}

}  // namespace

// Gives a rate in s^-1 through result. Both z and lambda must be non-zero: the width falls with
// the fifth power of z, so doubling z at equal lambda divides it by 32, and it goes with the
// inverse square of lambda. The clamp keeps n inside the table.
void ion_width_lyman(const std::int32_t& z, const std::int32_t& n, const double& a, const double& b,
                     const double& lambda, double& result)
{
    static constexpr std::array<double, 8> lyman_factor{0, 0, 49, 78, 120, 190, 260, 350};
    const double r = std::pow(12.5663706144 * b / 3.0, static_cast<double>(-1.0F / 3.0F)) /
                     (static_cast<double>(743.31F) * std::sqrt(a / b));
    const double w = static_cast<double>(0.1414F) * std::sqrt(r) * std::pow(6.0 / z, 5) *
                     lyman_factor[static_cast<std::size_t>(std::clamp(n, 0, 7))];
    result = static_cast<double>(2.08e-17F) * std::pow(b, static_cast<double>(2.0F / 3.0F)) * w / (lambda * lambda) *
             2.0 * 3.1415926536 * static_cast<double>(2.9979e18F);
}

void calc_width_dp_params(const std::int32_t& lower, const std::int32_t& upper, const std::int32_t& t)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    // Written before the early return, so a transition outside z 10 to 20 ends with no break
    // density and zero coefficients.
    tr.width_dp_ne_crit(t) = static_cast<float>(no_critical_density);
    tr.width_dp_con_1(t) = tr.width_dp_exp_1(t) = tr.width_dp_con_2(t) = tr.width_dp_exp_2(t) = 0.0F;
    const std::int32_t zi = a.izgas(a.kgas(lower));
    if (zi < 10 || zi > 20 || tr.ittype(t) > 5) return;
    const double z = zi;
    std::array<std::int32_t, 21> d{};
    for (int k = 1; k <= max_shells; ++k)
        d[static_cast<std::size_t>(k)] = a.elctrons_in_shell(upper, k) - a.elctrons_in_shell(lower, k);
    const std::int32_t e1u = a.elctrons_in_shell(upper, 1), e1l = a.elctrons_in_shell(lower, 1);
    const std::int32_t stage = a.ionstg(lower);
    const bool core_excited = e1u == 1 && e1l == 2;
    width_fit fit;
    // The stage fixes the electron count: zi means one bound electron, zi - 1 two, and so on.
    // core_excited means that shell 1 goes from two electrons to one. The third case empties a
    // shell 1 that held a single electron and therefore uses the hydrogen sets.
    if (stage == zi) {
        fit = fit_by_shell(hydrogen_fits, a.max_shell_number(upper), z);
    } else if (stage == zi - 1 && core_excited) {
        fit = fit_by_shell(helium_fits, a.max_shell_number(upper), z);
    } else if (stage == zi - 1 && e1u == 0 && e1l == 1) {
        fit = fit_by_promoted_shell(hydrogen_fits, d, 4, z, 1.0);
    } else if (stage == zi - 2 && core_excited) {
        fit = fit_by_promoted_shell(helium_fits, d, 4, z, 1.0);
    } else if (core_excited && stage >= zi - 8 && stage <= zi - 3) {
        // y runs from 1 to 6 for 4 to 9 bound electrons. For zi = 13 and stage 6, y = 5 and there
        // are 8 electrons, so the multiplier is 4; it applies when shell 2 gains exactly one
        // electron.
        const std::int32_t y = zi - 2 - stage;
        const double m = d[2] == 1 ? core_multiplier[static_cast<std::size_t>(y - 1)] : 1.0;
        fit = fit_by_promoted_shell(helium_fits, d, 6, z, m);
    }
    tr.width_dp_ne_crit(t) = static_cast<float>(fit.ne_crit);
    if (fit.c == 0.0) return;
    tr.width_dp_con_1(t) = static_cast<float>(two_pi * fit.c);
    tr.width_dp_exp_1(t) = static_cast<float>(fit.b);
    tr.width_dp_con_2(t) = static_cast<float>(two_pi * fit.c2);
    tr.width_dp_exp_2(t) = static_cast<float>(fit.b2);
    // The fit replaces these coefficients; leaving them would give the line two descriptions of
    // the same broadening.
    tr.widstk(t) = tr.widion_1(t) = tr.widion_2(t) = 0.0F;
}

// The order is binding: the reset would wipe later results, both width passes read gamma_lev, and
// the user's records must come after the reset of their settings.
void set_linewidth_params()
{
    reset_widths();
    compute_gamma_lev();
    set_line_widths();
    set_implicit_widths();
    if (atrans_module().num_lw_mod > 0) apply_linewidth_mods();
    opacity_transitions_module().voigt_split_switch = 1;
    // Drops the rates and asks for the memory back, so linwid and set_implicit_widths cannot run
    // again before compute_gamma_lev.
    gamma_lev.clear();
    gamma_lev.shrink_to_fit();
}

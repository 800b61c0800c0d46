/*
 * Turns stored per-transition coefficients and the state of the plasma into Doppler and Lorentz
 * widths, and separately picks the lines worth computing. The selection takes two passes, because
 * the threshold depends on the largest strengths, known only after every line has been evaluated.
 */
#include "engine/kinetics/line_widths.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atrans.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double two_pi = 6.2831853072;
constexpr double reference_density = static_cast<double>(1.0e24F);  // cm^-3
constexpr float selection_fraction = 1.0e-6F;

// Evaluates one of two power laws of ne / 1e24, chosen by the transition's critical density; at
// exactly that density the second pair applies. At ne = 1e24 the power is 1, so the result is the
// chosen constant itself.
double density_power_law(std::int32_t it, double ne)
{
    const module_atrans& t = atrans_module();
    const bool below = ne < t.width_dp_ne_crit(it);
    const double exponent = below ? t.width_dp_exp_1(it) : t.width_dp_exp_2(it);
    const double constant = below ? t.width_dp_con_1(it) : t.width_dp_con_2(it);
    return std::pow(ne / reference_density, exponent) * constant;
}

}  // namespace

void calc_trans_line_widths(const std::int32_t& it, const double& te, const double& ti, const double& ne,
                            double& doppler, double& lorentz)
{
    const module_atrans& t = atrans_module();
    // The extra width is added linearly and does not depend on Ti.
    doppler = t.widdop(it) * std::sqrt(ti) + t.uta_linewidth(it);
    double stark = 0.0;
    if (t.use_const_line_width(it) == 1) {
        stark = two_pi * t.stark_width_const(it);
    } else {
        const double s = t.widion_1(it) * std::pow(ne, 0.75) / std::pow(te, 0.25) + t.widstk(it) * ne / std::sqrt(te) +
                         t.widion_2(it) * std::pow(ne, 2.0 / 3.0) + density_power_law(it, ne);
        stark = s * t.stark_width_mult(it);
    }
    lorentz = t.widnat(it) + stark;
}

void calc_line_strengths(const float& f, const float& energy, const float& weight_ratio, const float& lower_pop,
                         const float& upper_pop, float& strength_abs, float& strength_ems)
{
    strength_abs = f * lower_pop;
    strength_ems = f * weight_ratio * energy * energy * upper_pop;
}

void set_compute_bb_flag(const std::int32_t& n, const float* f, const float* energy, const float* weight_ratio,
                         const std::int32_t* upper, const std::int32_t* lower, const std::int32_t* use,
                         const double* populations, std::int32_t& count, engine_logical* compute,
                         std::int32_t* list)
{
    engine_array<float, 1> strength_abs{"strength_abs"}, strength_ems{"strength_ems"};
    const std::string_view owner = "set_compute_bb_flag";
    allocate_r4_1d(strength_abs, "strength_abs", owner, n, 0.0F);
    allocate_r4_1d(strength_ems, "strength_ems", owner, n, 0.0F);
    // Cleared before the error check, so a failed allocation leaves the caller with an empty list.
    count = 0;
    if (engine_error_state.error_flag) return;
    float largest_abs = 0.0F, largest_ems = 0.0F;
    for (std::int32_t k = 1; k <= n; ++k) {
        // A line not in use keeps the 0 strengths from the allocation, so it can neither raise a
        // maximum nor pass the threshold below.
        if (use[k - 1] != 0) {
            const auto pl = static_cast<float>(populations[lower[k - 1] - 1]);
            const auto pu = static_cast<float>(populations[upper[k - 1] - 1]);
            calc_line_strengths(f[k - 1], energy[k - 1], weight_ratio[k - 1], pl, pu, strength_abs(k), strength_ems(k));
        }
        largest_abs = std::max(largest_abs, strength_abs(k));
        largest_ems = std::max(largest_ems, strength_ems(k));
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        // Absorption and emission are judged against their own maxima, and passing either is
        // enough. The strict comparison matters when all strengths are 0: 0 > 0 fails, so no line
        // is newly flagged.
        if (strength_abs(k) > selection_fraction * largest_abs || strength_ems(k) > selection_fraction * largest_ems)
            compute[k - 1] = true;
        list[k - 1] = 0;
    }
    // Flags are set above but not cleared, so a line the caller flagged beforehand is listed even
    // when it is weak or not in use. count serves as the write position and ends as the number
    // listed.
    for (std::int32_t k = 1; k <= n; ++k)
        if (compute[k - 1]) list[count++] = k;
}

/*
 * Evaluates H(a, v) piecewise and shares it between a line core and a remainder. voigt hands |v|
 * to voigt_h, whose ordered tests pick one approximation; the table readers check no bounds and
 * rely on those tests to keep their indices inside. The split then weighs H by the distance from
 * line centre, measured against the electron temperature.
 */
#include "engine/opacity/voigt_profile.h"

#include "engine/state/module_opacity_transitions.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Thresholds that the method states in single precision.
constexpr double table_damping_from = static_cast<double>(0.1F);
// Widening 0.2F gives slightly more than 0.2, so a log10 a between -1 and 1 divides to a value
// strictly inside -5..5 and the column stays in 1..10.
constexpr double table_log_step = static_cast<double>(0.2F);  // in log10 a
constexpr double dawson_step_single = static_cast<double>(0.1F);
constexpr double dawson_step = 0.1;
constexpr double asymptotic_u_step = static_cast<double>(0.025F);  // in u = 1/v^2
constexpr double core_half_width = static_cast<double>(0.3F);       // in Te
constexpr double wing_from_detuning = 5.0;
constexpr double wing_from_damping = 10.0;
constexpr double wing_cutoff_ratio = 5.0;
constexpr double core_edge_sharpness = 1000.0;
constexpr double core_cut = 100.0;

// Dawson's integral F(v) at v = 0, 0.1, ..., 2.
constexpr std::array<float, 21> dawson = {0.0F,     0.09933F, 0.19475F, 0.28263F, 0.35994F, 0.42443F, 0.47476F,
                                          0.5105F,  0.5321F,  0.54072F, 0.53807F, 0.5262F,  0.50727F, 0.48339F,
                                          0.4565F,  0.42824F, 0.39993F, 0.37255F, 0.34677F, 0.32297F, 0.30134F};
// v F(v) at u = 1/v^2 = 0, 0.025, ..., 0.25.
constexpr std::array<float, 11> dawson_asymptotic = {0.5F,     0.5065F,  0.51358F, 0.52142F, 0.53037F, 0.54079F,
                                                     0.55265F, 0.56547F, 0.57852F, 0.5911F,  0.60268F};
// H(a, v): rows v = 0, 0.5, ..., 5; columns log10 a = -1, -0.8, ..., 1.
constexpr std::array<std::array<float, 11>, 11> voigt_table = {{
    {0.896F, 0.844F, 0.769F, 0.672F, 0.554F, 0.428F, 0.308F, 0.21F, 0.138F, 0.0883F, 0.0561F},
    {0.718F, 0.685F, 0.638F, 0.572F, 0.489F, 0.391F, 0.292F, 0.204F, 0.136F, 0.0878F, 0.056F},
    {0.373F, 0.374F, 0.372F, 0.363F, 0.343F, 0.305F, 0.25F, 0.188F, 0.13F, 0.0863F, 0.0556F},
    {0.134F, 0.148F, 0.166F, 0.187F, 0.205F, 0.212F, 0.198F, 0.165F, 0.122F, 0.0839F, 0.0549F},
    {0.0402F, 0.0518F, 0.0685F, 0.0907F, 0.117F, 0.14F, 0.151F, 0.14F, 0.112F, 0.0807F, 0.054F},
    {0.0147F, 0.0219F, 0.0328F, 0.0486F, 0.0697F, 0.0938F, 0.113F, 0.117F, 0.102F, 0.0769F, 0.0529F},
    {0.00794F, 0.0125F, 0.0195F, 0.0301F, 0.0455F, 0.0653F, 0.0853F, 0.0964F, 0.0911F, 0.0727F, 0.0516F},
    {0.00534F, 0.00844F, 0.0133F, 0.0208F, 0.0321F, 0.0477F, 0.0658F, 0.0797F, 0.0809F, 0.0683F, 0.0501F},
    {0.00392F, 0.00621F, 0.00981F, 0.0154F, 0.024F, 0.0363F, 0.0518F, 0.0662F, 0.0716F, 0.0639F, 0.0485F},
    {0.00302F, 0.00479F, 0.00757F, 0.0119F, 0.0186F, 0.0285F, 0.0417F, 0.0555F, 0.0633F, 0.0594F, 0.0469F},
    {0.00241F, 0.00381F, 0.00603F, 0.00952F, 0.0149F, 0.023F, 0.0342F, 0.0469F, 0.0559F, 0.0551F, 0.0451F},
}};

// Entry (column ic, row jr) of the H table, both 1-based.
double tabled_h(int ic, int jr)
{
    return static_cast<double>(voigt_table[static_cast<std::size_t>(jr - 1)][static_cast<std::size_t>(ic - 1)]);
}

double lorentz_wing(double a, double detuning, double r)
{
    // Folding r onto max(r, 1/r) treats both sides of the line alike: r = 5 and r = 0.2 both give
    // a cutoff of 1/(1 + 1) = 0.5, and r = 10 gives 1/65.
    const double ratio = r >= 1.0 ? r : 1.0 / r;
    const double cutoff = 1.0 / (1.0 + std::pow(ratio / wing_cutoff_ratio, 6));
    return a / (sqrt_pi * (a * a + detuning * detuning)) * cutoff;
}

// Bilinear in log10 a and v; 0.1 < a < 10 and v < 5 keep both cells inside.
double interpolated_h(double a, double detuning)
{
    // Example: a = 2 and V = 1.3 give l = 1.505, ic = 7, fa = 0.505 and jr = 3, fv = 0.6, the cell
    // between log10 a = 0.2 and 0.4 and V = 1.0 and 1.5.
    const double l = std::log10(a) / table_log_step;
    const int ic = static_cast<int>(l + 6.0);
    const double fa = l - (ic - 6);
    const int jr = static_cast<int>(2.0 * detuning + 1.0);
    const double fv = 2.0 * detuning - (jr - 1);
    return (1.0 - fv) * ((1.0 - fa) * tabled_h(ic, jr) + fa * tabled_h(ic + 1, jr)) +
           fv * ((1.0 - fa) * tabled_h(ic, jr + 1) + fa * tabled_h(ic + 1, jr + 1));
}

double dawson_integral(double detuning)
{
    if (detuning <= 2.0) {
        // The cap makes V = 2 use the last interval with t close to 1; without it k would be 21
        // and the upper entry would lie past the table's end.
        const double x = std::min(detuning / dawson_step + 1.0, 20.0);
        const int k = static_cast<int>(x);
        const double t = detuning / dawson_step_single - (k - 1);
        return (1.0 - t) * static_cast<double>(dawson[static_cast<std::size_t>(k - 1)]) +
               t * static_cast<double>(dawson[static_cast<std::size_t>(k)]);
    }
    // V > 2 keeps y below 10 and k at most 10. Example: V = 4 gives u = 0.0625, y = 2.5, k = 3, t
    // = 0.5, so F is about 0.5175 / 4 = 0.129.
    const double y = 1.0 / (detuning * detuning * asymptotic_u_step);
    const int k = static_cast<int>(y + 1.0);
    const double t = y - (k - 1);
    return ((1.0 - t) * static_cast<double>(dawson_asymptotic[static_cast<std::size_t>(k - 1)]) +
            t * static_cast<double>(dawson_asymptotic[static_cast<std::size_t>(k)])) /
           detuning;
}

double first_order_in_damping(double a, double detuning)
{
    return std::exp(-detuning * detuning) +
           (2.0 * a / sqrt_pi) * (2.0 * detuning * dawson_integral(detuning) - 1.0);
}

// A NaN detuning takes the wing formula and gives NaN.
double voigt_h(double a, double detuning, double r)
{
    // Zero damping is tested first because the wing formula would give 0 instead of the Gaussian
    // for V >= 5.
    if (a == 0.0) return std::exp(-detuning * detuning);
    // The negated comparison also catches NaN, which must not reach the integer index casts of the
    // branches below.
    if (!(detuning < wing_from_detuning) || a >= wing_from_damping) return lorentz_wing(a, detuning, r);
    if (a > table_damping_from) return interpolated_h(a, detuning);
    return first_order_in_damping(a, detuning);
}

}  // namespace

void voigt(const double& a, const double& v, const double& x, const double& w, const double& r, double& core,
           double& rest)
{
    const double h = voigt_h(a, std::abs(v), r);
    if (opacity_transitions_module().voigt_split_switch != 1) {
        core = h;
        rest = 0.0;
        return;
    }
    // z is 0 where |E - E0| = 0.3 Te, and H is halved there. Example: w = 100 puts that edge at x
    // = 0.003; at x = 0.01, z = 7 and the core keeps about H / 1098. With w = 0 the edge moves to
    // infinity and z is minus infinity.
    const double z = (x - core_half_width / w) * core_edge_sharpness;
    core = (z < core_cut && h > 0.0) ? h / (1.0 + guarded_exp(z)) : 0.0;
    // Taking the difference keeps core + rest equal to H, up to rounding, on both sides of the
    // edge.
    rest = h - core;
}

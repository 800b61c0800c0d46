#include "engine/opacity/escape_integrals.h"

#include <algorithm>
#include <cmath>

namespace {

// Constants of the fits, single precision as the fits give them.
constexpr double largest_edge_x = 30.0;
constexpr double a0_scale = static_cast<double>(2.9F);
constexpr double a0_power = static_cast<double>(0.776F);
constexpr double b_x15 = static_cast<double>(0.0479F);
constexpr double b_x1 = static_cast<double>(0.702F);
constexpr double b_x2 = static_cast<double>(0.032F);
constexpr double cube_root_3 = static_cast<double>(1.4422F);
constexpr double one_third = static_cast<double>(1.0F / 3.0F);
constexpr double edge_join_depth = 3.0;

constexpr double thin_limit = static_cast<double>(0.01F);
constexpr double smallest_trapping_depth = static_cast<double>(0.001F);
constexpr double lorentz_from = static_cast<double>(0.49F);

double cubic_tail(double u) { return std::exp(-u) * (u * u * u + 3.0 * u * u + 6.0 * u + 6.0); }

double thin_line(double tau) { return tau * (1.0 - 0.5 * tau); }

double doppler_line(double tau)
{
    if (tau <= thin_limit) return thin_line(tau);
    if (tau <= static_cast<double>(5.18F))
        return (std::atan(static_cast<double>(0.675378F) * tau + static_cast<double>(0.756889F)) -
                static_cast<double>(0.6478955F)) *
               static_cast<double>(2.32889F);
    return std::sqrt(std::log(tau)) * static_cast<double>(1.09369F) + static_cast<double>(0.209213F);
}

double voigt_line(double tau, double a)
{
    constexpr double log_slope = static_cast<double>(0.4F);
    constexpr double log_offset = static_cast<double>(0.61086F);
    const double turnover = static_cast<double>(0.83F) / (a * (std::sqrt(a) + 1.0));
    if (tau <= thin_limit) return thin_line(tau);
    if (tau <= 1.0) return std::log(1.5 * tau + 1.0) * static_cast<double>(0.666667F);
    if (tau <= turnover) return std::log(tau) * log_slope + log_offset;
    return (std::sqrt(tau / turnover) - 1.0) * static_cast<double>(0.8F) + std::log(turnover) * log_slope +
           log_offset;
}

double lorentz_line(double tau)
{
    if (tau <= thin_limit) return thin_line(tau);
    if (tau <= 1.0) return std::log(tau + 1.0);
    return std::sqrt(tau) - static_cast<double>(0.30685F);
}

double trapping_fraction(double escape, double tau) { return std::clamp(1.0 - escape / tau, 0.0, 1.0); }

}  // namespace

void calc_bf_escape_params(const double& x_in, bf_escape_params& p)
{
    const double x = std::min(x_in, largest_edge_x);
    const double a0 = 1.0 / (1.0 + std::pow(a0_scale / x, a0_power));
    const double b = b_x15 * std::pow(x, 1.5) + b_x1 * x - b_x2 * x * x;
    const double s1 = (1.0 - std::exp(-3.0 * a0)) / a0;
    const double big_b = cube_root_3 * b;
    p[0] = a0;
    p[1] = b;
    p[2] = x;
    p[3] = s1;
    p[4] = std::pow(cube_root_3 / b, 4) * std::exp(big_b - 3.0 * a0);
    p[5] = cubic_tail(big_b);
    p[6] = s1 + p[4] * p[5];
}

double bf_escape_integral(const double& tau, const bf_escape_params& p)
{
    if (tau <= edge_join_depth) return (1.0 - std::exp(-p[0] * tau)) / p[0];
    return p[6] - p[4] * cubic_tail(p[1] * std::pow(tau, one_third));
}

double bb_escape_integral(const double& tau, const double& a)
{
    if (a == 0.0) return doppler_line(tau);
    if (a > 0.0 && a < lorentz_from) return voigt_line(tau, a);
    return lorentz_line(tau);
}

double bf_trapping_fraction(bf_escape_integral_fn integral, const bf_escape_params& params, const double& tau)
{
    if (tau < smallest_trapping_depth) return 0.0;
    return trapping_fraction(integral(tau, params), tau);
}

double bb_trapping_fraction(bb_escape_integral_fn integral, const double& a, const double& tau)
{
    if (tau < smallest_trapping_depth) return 0.0;
    return trapping_fraction(integral(tau, a), tau);
}

#include "engine/opacity/photoiz_xsec.h"

#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr std::int32_t last_power_law_format = 3;

double bad_value(std::string_view name)
{
    raise_bad_value("calc_photoiz_xsec", name);
    return 0.0;
}

double power_law(double energy, double edge, std::int32_t j)
{
    const module_photoiz_xsec& p = photoiz_xsec_module();
    const double y = std::min(edge / energy, 1.0);
    return std::pow(y, static_cast<double>(p.pisexp(j))) *
           (static_cast<double>(p.one_minus_pibeta(j)) * y + static_cast<double>(p.pibeta(j)));
}

// The cross-section table of transition j on the grid of gas g, its grid
// points formed only where they are read.
struct xsec_table {
    std::int32_t gas;
    std::int32_t transition;
    double edge;
    std::int32_t points;

    double energy_at(std::int32_t k) const
    {
        return static_cast<double>(photoiz_xsec_module().pix_normalized_grid(k, gas)) * edge;
    }
    double value_at(std::int32_t k) const
    {
        return static_cast<double>(photoiz_xsec_module().pix_value(k, transition));
    }

    // Interval k of E among the ascending points: the largest k with
    // E_k < E, clamped to 1..n-1 (the engine's bisection).
    std::int32_t interval_of(double energy) const
    {
        std::int32_t lower = 0;
        std::int32_t upper = points + 1;
        while (upper - lower > 1) {
            const std::int32_t middle = (upper + lower) / 2;
            if (energy > energy_at(middle)) lower = middle;
            else upper = middle;
        }
        return std::clamp(lower, 1, points - 1);
    }

    // Through points k and k + 1: log-log, or linear in ln E when a value
    // is not positive.
    double through(std::int32_t k, double energy) const
    {
        const double e_k = energy_at(k);
        const double e_next = energy_at(k + 1);
        const double s_k = value_at(k);
        const double s_next = value_at(k + 1);
        const double span = std::log(e_next) - std::log(e_k);
        if (span == 0.0) return s_k;
        const double t = (std::log(energy) - std::log(e_k)) / span;
        if (s_k <= 0.0 || s_next <= 0.0) return s_k + (s_next - s_k) * t;
        return std::exp(std::log(s_k) + (std::log(s_next) - std::log(s_k)) * t);
    }

    double at(double energy) const
    {
        if (energy <= energy_at(1)) return value_at(1);
        if (points == 1) return 0.0;
        if (energy <= energy_at(points)) return through(interval_of(energy), energy);
        const double s_last = value_at(points);
        const double s_before = value_at(points - 1);
        if (s_last <= 0.0 || s_before <= 0.0 || s_last >= s_before) return 0.0;
        return through(points - 1, energy);
    }
};

}  // namespace

std::string_view photoiz_xsec_fault(std::int32_t transition)
{
    const module_atomic& a = atomic_module();
    const module_photoiz_xsec& p = photoiz_xsec_module();
    const std::int32_t lower = atrans_module().llower(transition);
    if (lower < 1 || lower > active_num_levels()) return "llower";
    const std::int32_t gas = a.kgas(lower);
    if (gas < 1 || gas > a.num_atomic_species) return "gas";
    if (!(p.hvedge(transition) > 0.0F) || a.atomic_table_format_type(gas) <= last_power_law_format) return {};
    const std::int32_t points = a.num_points_for_pix_grid(gas);
    if (points < 1 || !p.pix_value.allocated() || !p.pix_normalized_grid.allocated() ||
        points > p.pix_value.extent(1) || points > p.pix_normalized_grid.extent(1))
        return "num_points_for_pix_grid";
    return {};
}

double calc_photoiz_xsec(const double& energy, const std::int32_t& transition)
{
    if (const std::string_view fault = photoiz_xsec_fault(transition); !fault.empty()) return bad_value(fault);
    const module_atomic& a = atomic_module();
    const std::int32_t gas = a.kgas(atrans_module().llower(transition));
    const double edge = static_cast<double>(photoiz_xsec_module().hvedge(transition));
    if (!(edge > 0.0)) return 0.0;
    if (a.atomic_table_format_type(gas) <= last_power_law_format) return power_law(energy, edge, transition);
    return xsec_table{gas, transition, edge, a.num_points_for_pix_grid(gas)}.at(energy);
}

/*
 * Integrates a two-point curve over the part of its bin that lies inside a window, using a
 * log-linear closed form that hands over to the trapezoid when its exponents grow too large. Both
 * routines zero the result first, so rejected input returns 0.
 */
#include "engine/kinetics/heatcool_integrals.h"

#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double smallest_value = 1.0e-100;
constexpr double flat_tolerance = static_cast<double>(1.0e-4F);
// Both exponents of the closed form stay below the guarded exponential's
// overflow point.
constexpr double largest_exponent = 199.0;

struct overlap {
    double a = 0.0, b = 0.0;
    double width() const { return b - a; }
};

overlap overlap_of(double e_lo, double e_hi, double e1, double e2)
{
    return {std::max(e_lo, e1), std::min(e_hi, e2)};
}

}  // namespace

void integrate_linear_overlap(const double& e_lo, const double& e_hi, const double& e1, const double& e2,
                              const double& f1, const double& f2, double& result)
{
    result = 0.0;
    if (e2 - e1 <= 0.0) return;
    const double w = overlap_of(e_lo, e_hi, e1, e2).width();
    if (w <= 0.0) return;
    result = w * (f1 + f2) / 2.0;
}

void integrate_loglin_overlap(const double& e_lo, const double& e_hi, const double& e1, const double& e2,
                              const double& f1, const double& f2, double& result)
{
    result = 0.0;
    const double bin = e2 - e1;
    if (bin <= 0.0) return;
    if (f1 < smallest_value || f2 < smallest_value) return;
    const overlap o = overlap_of(e_lo, e_hi, e1, e2);
    const double w = o.width();
    if (w <= 0.0) return;
    // A nearly flat curve has a slope close to 0, by which the closed form would divide.
    if (std::abs(f2 - f1) <= flat_tolerance * f2) {
        result = f2 * w;
        return;
    }
    const double slope = (std::log(f2) - std::log(f1)) / bin;
    const double intercept = (e2 * std::log(f1) - e1 * std::log(f2)) / bin;
    const double log_at_b = intercept + slope * o.b;
    // A steeply falling curve makes the second exponent large even when the value at b is tiny.
    if (log_at_b > largest_exponent || -slope * w > largest_exponent) {
        integrate_linear_overlap(e_lo, e_hi, e1, e2, f1, f2, result);
        return;
    }
    // From (0, 1) to (1, e) with the whole bin in the window, slope and log_at_b are both 1,
    // giving e - 1, about 1.718.
    result = guarded_exp(log_at_b) * (1.0 - guarded_exp(-slope * w)) / slope;
}

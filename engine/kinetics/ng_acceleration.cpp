/*
 * Extrapolates populations from four stored iterates, laid end to end in blocks of vectors *
 * groups values. The first three are blended with weights fitted to their successive differences;
 * the fourth enters only through that fit.
 */
#include "engine/kinetics/ng_acceleration.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr double smallest_population = 1.0e-99;

// The zero defaults reduce the blend to the first iterate.
struct ng_coefficients {
    double alpha1 = 0.0;
    double alpha2 = 0.0;
};

// Least-squares fit of d1 by alpha1 * e2 + alpha2 * e3 over all values, solved from the 2 x 2
// normal equations.
ng_coefficients second_order_coefficients(std::size_t count, const float* x1, const float* x2, const float* x3,
                                          const float* x4)
{
    double a11 = 0.0, a12 = 0.0, a22 = 0.0, b1 = 0.0, b2 = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d1 = static_cast<double>(x1[i]) - x2[i];
        const double d2 = static_cast<double>(x2[i]) - x3[i];
        const double d3 = static_cast<double>(x3[i]) - x4[i];
        const double e2 = d1 - d2, e3 = d1 - d3;
        a11 += e2 * e2;
        a12 += e2 * e3;
        a22 += e3 * e3;
        b1 += e2 * d1;
        b2 += e3 * d1;
    }
    const double det = a11 * a22 - a12 * a12;
    // Happens, for example, when all iterates are identical; no extrapolation is made then.
    if (det == 0.0) return {};
    return {(a22 * b1 - a12 * b2) / det, (a11 * b2 - a12 * b1) / det};
}

}  // namespace

void ng_accel_populs(const std::int32_t& order, const std::int32_t& vectors, const std::int32_t& groups,
                     const float* history, double* populations)
{
    const std::size_t count = static_cast<std::size_t>(std::max(vectors, 0)) * static_cast<std::size_t>(std::max(groups, 0));
    const float* x1 = history;
    const float* x2 = history + count;
    const float* x3 = history + 2 * count;
    const float* x4 = history + 3 * count;
    const ng_coefficients c = order == 2 ? second_order_coefficients(count, x1, x2, x3, x4) : ng_coefficients{};
    for (std::size_t i = 0; i < count; ++i) {
        // The weights sum to 1: coefficients 0.2 and 0.1 give 0.7, 0.2 and 0.1.
        const double p = (1.0 - c.alpha1 - c.alpha2) * x1[i] + c.alpha1 * x2[i] + c.alpha2 * x3[i];
        // Extrapolation can overshoot below zero, hence the floor.
        populations[i] = std::max(p, smallest_population);
    }
}

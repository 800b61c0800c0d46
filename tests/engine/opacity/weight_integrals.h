#pragma once
// The Planck and Rosseland weights and a composite Simpson rule, for
// checking the weight tables and the regrouping against quadrature.

#include <cmath>

namespace weight_test {

inline double planck_weight(double t) { return t * t * t / std::expm1(t); }
inline double rosseland_weight(double t) { return std::pow(t, 4) * std::exp(t) / std::pow(std::expm1(t), 2); }

// Integral of f from a to b with 20000 intervals; f(0) is taken as 0.
template <class F>
double simpson(F f, double a, double b)
{
    const int n = 20000;
    const double h = (b - a) / n;
    double sum = (a > 0.0 ? f(a) : 0.0) + f(b);
    for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * f(a + i * h);
    return sum * h / 3.0;
}

}  // namespace weight_test

#pragma once
// Numeric helpers on plain numbers, shared by the ray geometry, the table
// type of the workspace, a set-up dialog and the plot axes.
//
// Header-only on purpose: the workspace (Qt Core only) and the plot library
// include it without linking the engine. No state, no error reporting.
//
//   Square, AbsValue, MinInt, MinDouble, MaxDouble   elementary helpers
//   SolveQuadratic          roots of a*x^2 + 2*b*x + c = 0 (b is HALF the
//                           linear coefficient); returns 0, 1 or 2
//   AreRelativelyEqual      |(a - b) / ref| < |tolerance|, ref = a or b
//   SplitMantissaExponent   x = mantissa * 10^exponent, 1 <= |mantissa| < 10

#include <cmath>

// A root that was not found keeps this value.
inline constexpr double kRootNotFound = -1e30;

// A negative discriminant within this fraction of the larger of its two
// terms is rounding noise: the line touches rather than misses.
inline constexpr double kDiscriminantZeroFraction = 1e-14;

inline double Square(double x) { return x * x; }

inline double AbsValue(double x) { return x >= 0 ? x : -x; }

inline int MinInt(int a, int b) { return a < b ? a : b; }

inline double MinDouble(double a, double b) { return a >= b ? b : a; }

inline double MaxDouble(double a, double b) { return a > b ? a : b; }

// Solves a*x^2 + 2*b*x + c = 0 and returns the number of real roots.
// Two roots come in the order (sqrt(d) - b)/a, then (-b - sqrt(d))/a, with
// d = b^2 - a*c; a touching solution (d zero up to rounding) gives one root.
// Roots not found are left at kRootNotFound.
inline int SolveQuadratic(double a, double b, double c, double* root1, double* root2)
{
    *root1 = kRootNotFound;
    *root2 = kRootNotFound;
    if (a == 0) {
        if (b == 0) return 0;
        *root1 = -c / (2 * b);
        return 1;
    }
    const double d = b * b - a * c;
    const bool touching =
        d == 0 || (d < 0 && AbsValue(d) <= kDiscriminantZeroFraction * MaxDouble(b * b, a * c));
    if (touching) {
        *root1 = -b / a;
        return 1;
    }
    if (d < 0) return 0;
    const double h = std::sqrt(d);
    *root1 = (h - b) / a;
    *root2 = (-b - h) / a;
    return 2;
}

// True when a and b differ by less than |tolerance| relative to a (to b when
// a is 0). Two zeros are equal; a zero equals only an exact zero.
inline bool AreRelativelyEqual(double a, double b, double tolerance)
{
    if (a == 0 && b == 0) return true;
    const double reference = a != 0 ? a : b;
    return AbsValue((a - b) / reference) < AbsValue(tolerance);
}

// Splits x into a mantissa with 1 <= |mantissa| < 10 (up to rounding) and a
// decimal exponent. Zero gives (0, 0); a value that is not finite has no
// decimal exponent and is returned unchanged with exponent 0.
inline double SplitMantissaExponent(double x, int* exponent)
{
    *exponent = 0;
    if (AreRelativelyEqual(x, 0, 1e-6)) return 0;
    if (!std::isfinite(x)) return x;
    const int e = static_cast<int>(std::floor(std::log10(AbsValue(x))));
    *exponent = e;
    // Scale by exact powers of ten where they exist (10^22 and below); the
    // two steps keep 10^-e finite for subnormal x.
    if (e >= 0) return x / std::pow(10.0, e);
    if (e < -300) return (x * 1e300) * std::pow(10.0, -e - 300);
    return x * std::pow(10.0, -e);
}

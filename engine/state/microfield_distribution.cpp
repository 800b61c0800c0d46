#include "engine/state/microfield_distribution.h"

#include <array>
#include <cmath>

namespace {

using Coefficients = std::array<double, 13>;

// Small-field branch, q = c * beta^3 * D(beta^2) / A(beta^2).
constexpr Coefficients small_field_denominator = {
    1.0,            0.4674800494,   0.1026505493,   0.01401374346,  0.001326143573,
    9.175002905e-05, 4.764742187e-06, 1.87401226e-07, 5.548691202e-09, 1.208208502e-10,
    1.839990126e-12, 1.763387494e-14, 8.062131538e-17};
constexpr Coefficients small_field_numerator = {
    1.0,             0.1896642014,    0.02531791427,   0.002121029801, 0.0001347985086,
    6.208105054e-06, 2.196385379e-07, 5.653316102e-09, 1.068277497e-10, 1.312960298e-12,
    9.6641531e-15,   1.8572761e-17,   -1.498985216e-20};
constexpr double small_field_factor = 0.14147106052566955;  // 4 / (9 pi)

// Large-field branch, q = 1 - c * t * C(t) / B(t) with t = beta^-1.5.
constexpr Coefficients large_field_denominator = {
    1.0,          -70.6972709,   2337.219675,   -47254.83207,  645418.7021,
    -6225953.932, 43151580.95,   -214557798.6,  750888299.2,   -1775062862.0,
    2622975324.0, -2073849394.0, 587247398.5};
constexpr Coefficients large_field_numerator = {
    1.0,          -68.1440403,   2161.525739,  -41627.6019,  535954.2634,
    -4801592.996, 30245641.08,   -132270158.0, 386321681.0,  -695450522.6,
    650899154.9,  -198374565.0,  -204524.1411};
constexpr double large_field_factor = 0.9973557010019616;  // 5 / (2 sqrt(2 pi))

// The branches meet here (single-precision 5.4, so the junction stays put).
constexpr double branch_junction = static_cast<double>(5.4f);
// Beyond this field the distribution is 1 to the precision of the fit.
constexpr double saturation_field = 183.0;

double polynomial(const Coefficients& c, double s)
{
    double sum = 0;
    for (auto k = c.size(); k-- > 0;) sum = sum * s + c[k];
    return sum;
}

double small_field_branch(double beta)
{
    const double s = beta * beta;
    return small_field_factor * beta * beta * beta * polynomial(small_field_numerator, s) /
           polynomial(small_field_denominator, s);
}

double large_field_branch(double beta)
{
    const double t = std::pow(beta, -1.5);
    return 1.0 - large_field_factor * t * polynomial(large_field_numerator, t) /
                     polynomial(large_field_denominator, t);
}

}  // namespace

void calc_cont_lowering_series(double beta, double& q)
{
    // A field that is not a number falls through to a branch and stays NaN.
    if (beta > saturation_field) q = 1;
    else if (beta <= 0) q = 0;
    else if (beta <= branch_junction) q = small_field_branch(beta);
    else q = large_field_branch(beta);
}

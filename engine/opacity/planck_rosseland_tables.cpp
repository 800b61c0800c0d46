// The Planck and Rosseland weight tables and their evaluators. The tables
// are integrated at start-up by Gauss-Legendre quadrature between
// consecutive grid points, far below the 1e-6 asked of their logarithms.

#include "engine/opacity/planck_rosseland_tables.h"

#include "engine/runtime/error_messages.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <cmath>
#include <string>

namespace {

constexpr double first_reduced_energy = 0.005;
constexpr double reduced_energy_span = 6000.0;  // x_1000 / x_1
// The grid constants of the evaluators, used as written: ln(1/0.005) and
// the step ln(6000)/999 rounded to five figures.
constexpr double grid_offset = 5.2983;
constexpr double grid_step = 0.0087079;
constexpr double small_x_limit = 0.00505;
constexpr double asymptotic_x = 20.0;
// The integrals at x = 20 and the tail terms e^-20 (...) there.
constexpr double planck_at_20 = 6.493920325185112;
constexpr double planck_tail_at_20 = 1.922231868286197e-05;
constexpr double rosseland_at_20 = 25.97535196196847;
constexpr double rosseland_tail_at_20 = 0.0004066738543216168;

// expm1 keeps the digits that exp(t) - 1 loses at small t, where the first panel of the tables
// lies. t = 0 itself would give 0/0, but the quadrature nodes lie strictly inside each panel.
double planck_weight(double t) { return t * t * t / std::expm1(t); }

double rosseland_weight(double t)
{
    const double d = std::expm1(t);
    return t * t * t * t * std::exp(t) / (d * d);
}

// Integral of f over [a, b] by 10-point Gauss-Legendre quadrature.
template <class F>
double gauss_legendre(F f, double a, double b)
{
    // Positive halves of the symmetric nodes and weights on [-1, 1]; the loop takes each node on
    // both sides of mid.
    static constexpr double nodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                        0.8650633666889845, 0.9739065285171717};
    static constexpr double weights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                          0.1494513491505806, 0.0666713443086881};
    const double mid = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) sum += weights[k] * (f(mid - half * nodes[k]) + f(mid + half * nodes[k]));
    return half * sum;
}

// e^-x (x^3 + 3x^2 + 6x + 6) and e^-x (x^4 + 4x^3 + 12x^2 + 24x + 24).
double planck_tail(double x) { return std::exp(-x) * (((x + 3.0) * x + 6.0) * x + 6.0); }
double rosseland_tail(double x) { return std::exp(-x) * ((((x + 4.0) * x + 12.0) * x + 24.0) * x + 24.0); }

double interpolate_log_table(const std::array<double, planck_table_points>& table, double x)
{
    const double log_x = std::log(x);
    // i counts grid points from 1, so table[i - 1] is the point at or below x and its neighbours
    // are table[i - 2] and table[i]. The callers' limits keep all three inside the table: x =
    // 0.00505 gives 2.14, so i = 2 and the lowest index is 0; x = 20 gives 953.47, so i = 953 and
    // the highest index is 953.
    const int i = static_cast<int>((log_x + grid_offset) / grid_step + 1.0);
    // r is the distance from point i in steps, 0 to 1; the three weights below sum to 1 and give
    // table[i - 1] at r = 0.
    const double r = (log_x - ((i - 1) * grid_step - grid_offset)) / grid_step;
    const double l = r * (r - 1.0) / 2.0 * table[i - 2] + (1.0 - r * r) * table[i - 1] +
                     r * (r + 1.0) / 2.0 * table[i];
    return std::exp(l);
}

}  // namespace

planck_rosseland_tables_type& planck_rosseland_tables()
{
    // Entries are 0 until init_planck_rosseland_tables has run; the interpolation would then
    // return e^0 = 1 for every x.
    static planck_rosseland_tables_type tables;
    return tables;
}

void init_planck_rosseland_tables()
{
    planck_rosseland_tables_type& t = planck_rosseland_tables();
    double lower = 0.0;
    double planck = 0.0;
    double rosseland = 0.0;
    for (int i = 0; i < planck_table_points; ++i) {
        const double x = first_reduced_energy * std::pow(reduced_energy_span, double(i) / (planck_table_points - 1));
        // Running sums: each pass adds only the panel from the previous grid point, the first one
        // from 0, so lower must move on after both integrals.
        planck += gauss_legendre(planck_weight, lower, x);
        rosseland += gauss_legendre(rosseland_weight, lower, x);
        t.log_planck_integral[i] = std::log(planck);
        t.log_rosseland_integral[i] = std::log(rosseland);
        lower = x;
    }
}

double planck_integral(const double& x)
{
    // Written as a negated >= so that a NaN also goes this way and comes back as NaN, instead of
    // reaching the integer conversion in interpolate_log_table.
    if (!(x >= small_x_limit)) return x * x * x / 3.0;
    if (x > asymptotic_x) return planck_at_20 - planck_tail(x) + planck_tail_at_20;
    return interpolate_log_table(planck_rosseland_tables().log_planck_integral, x);
}

double rosseland_integral(const double& x)
{
    if (!(x >= small_x_limit)) return x * x * x / 3.0;
    if (x > asymptotic_x) return rosseland_at_20 - rosseland_tail(x) + rosseland_tail_at_20;
    return interpolate_log_table(planck_rosseland_tables().log_rosseland_integral, x);
}

double gint(const std::int32_t& kind, const double& x1, const double& x2)
{
    const bool planck = kind == 5;
    if (!planck && kind != 6) {
        std::string text;
        didevod::fortran::write_formatted(text, didevod::fortran::Format("(A,I3,A)"),
                                          {"FATAL ERROR:  Bad value for integral specifier ", kind,
                                           "[Exception thrown in -gint-]"});
        raise_engine_error(engine_error_code_phase, text);
        return 0.0;
    }
    const auto tail = planck ? planck_tail : rosseland_tail;
    const auto cumulative = planck ? planck_integral : rosseland_integral;
    // High up, both cumulative integrals are close to their limit and their difference would lose
    // digits, so the tails are subtracted directly. An interval from 19.5 to 25 goes this way; one
    // from 10 to 25 takes the last line, split at 20.
    if (x1 > asymptotic_x || (x1 > 19.0 && x2 > asymptotic_x)) return tail(x1) - tail(x2);
    if (x2 <= asymptotic_x) return cumulative(x2) - cumulative(x1);
    const double at_20 = planck ? planck_at_20 : rosseland_at_20;
    const double tail_at_20 = planck ? planck_tail_at_20 : rosseland_tail_at_20;
    return at_20 - cumulative(x1) - tail(x2) + tail_at_20;
}

/*
 * Builds the coefficient tables once, on the first call of bdf_tables, from polynomials kept as
 * rows with the lowest power first and multiplied up factor by factor.
 */
#include "engine/kinetics/bdf_coefficients.h"

namespace {

using row = bdf_coefficients::row;

// poly := poly * (a + b x); poly has room for the extra degree.
void multiply_by_linear(row& poly, double a, double b) {
    // Goes from the highest power down, since poly[j] needs the old value of poly[j - 1].
    for (int j = static_cast<int>(poly.size()) - 1; j >= 0; --j) {
        poly[j] = a * poly[j] + (j > 0 ? b * poly[j - 1] : 0.0);
    }
}

// Coefficients of x (x+1) ... (x+q-1).
row rising_product(int q) {
    row poly{};
    poly[1] = 1.0;
    for (int i = 1; i < q; ++i) multiply_by_linear(poly, i, 1.0);
    return poly;
}

bdf_coefficients build_tables() {
    bdf_coefficients c;
    double factorial = 1.0;  // (q+1)! in the loop
    for (int q = 1; q <= bdf_max_order; ++q) {
        row l{};
        l[0] = 1.0;
        // For q = 2 this gives (1 + x)(1 + x/2) = 1 + 1.5x + 0.5x^2, so l[1] is 1.5.
        for (int i = 1; i <= q; ++i) multiply_by_linear(l, 1.0, 1.0 / i);
        c.correction[q] = l;
        c.order_drop[q] = rising_product(q);
        factorial *= q + 1;
        c.order_raise[q] = rising_product(q + 1);
        for (double& v : c.order_raise[q]) v /= factorial;
        c.error_same[q] = 1.0 / ((q + 1) * l[1]);
    }
    double lower_factorial = 1.0;  // (q-1)!
    for (int q = 2; q <= bdf_max_order; ++q) {
        lower_factorial *= q - 1;
        c.error_lower[q] = lower_factorial / c.correction[q - 1][1];
    }
    // Stops one order early because it reads the correction row of order q + 1.
    for (int q = 1; q < bdf_max_order; ++q) c.error_higher[q] = 1.0 / ((q + 2) * c.correction[q + 1][1]);
    return c;
}

}  // namespace

const bdf_coefficients& bdf_tables() {
    static const bdf_coefficients tables = build_tables();
    return tables;
}

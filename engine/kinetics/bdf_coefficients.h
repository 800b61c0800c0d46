#pragma once
// Coefficients of the fixed-step backward-differentiation formulas in
// Nordsieck form, orders 1 to 5. The history of order q holds the scaled
// derivatives z_j = h^j y^(j) / j!, j = 0..q, of the polynomial through the
// last q + 1 solution values; x = (t - t_n) / h below.
//
//   correction(q)    l_j, coefficients of prod_{i=1..q} (1 + x/i): a step
//                    adds l_j * delta to z_j, delta = y_n - predicted y_n.
//                    l_0 = 1; the iteration matrix is I - (h / l_1) J.
//   order_drop(q)    coefficients of x (x+1) ... (x+q-1): subtracting
//                    z_q times it keeps the values at x = 0, -1, ..., -(q-1)
//                    and leaves a polynomial of degree q - 1.
//   order_raise(q)   coefficients of x (x+1) ... (x+q) / (q+1)!: adding
//                    delta times it gives the degree q + 1 polynomial that
//                    also passes through the previous history's value at
//                    x = -(q+1).
//   Error constants, turning weighted norms into local error estimates:
//   error_same(q)    of delta at order q: 1 / ((q+1) l_1(q))
//   error_lower(q)   of z_q, for order q - 1: (q-1)! / l_1(q-1)
//   error_higher(q)  of the difference of the last two deltas, for order
//                    q + 1: 1 / ((q+2) l_1(q+1))

#include <array>

inline constexpr int bdf_max_order = 5;

struct bdf_coefficients {
    using row = std::array<double, bdf_max_order + 2>;
    std::array<row, bdf_max_order + 1> correction{};
    std::array<row, bdf_max_order + 1> order_drop{};
    std::array<row, bdf_max_order + 1> order_raise{};
    std::array<double, bdf_max_order + 2> error_same{};
    std::array<double, bdf_max_order + 2> error_lower{};
    std::array<double, bdf_max_order + 2> error_higher{};
};

const bdf_coefficients& bdf_tables();

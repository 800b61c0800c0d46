// The stiff integrator's dense factor-and-solve: solutions to rounding on a
// system that needs row interchanges, and refusal of a singular matrix or
// one holding a value that is not a number.

#include "engine/kinetics/bdf_dense_lu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Column-major 3 x 3 from rows.
std::vector<double> by_columns(const double (&rows)[3][3])
{
    std::vector<double> m;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m.push_back(rows[i][j]);
    return m;
}

TEST(BdfDenseLu, SolvesAcrossPivotsToRounding)
{
    // A zero leading entry forces an interchange; x = (1, -2, 3).
    const double rows[3][3] = {{0.0, 2.0, 1.0}, {4.0, 1.0, -1.0}, {2.0, 5.0, 3.0}};
    const double x[3] = {1.0, -2.0, 3.0};
    std::vector<double> a = by_columns(rows);
    std::vector<double> b(3, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) b[i] += rows[i][j] * x[j];
    std::vector<std::int32_t> pivots(3);
    ASSERT_TRUE(factor_dense_matrix(3, a.data(), pivots.data()));
    EXPECT_NE(pivots[0], 1);
    solve_with_dense_factors(3, a.data(), pivots.data(), b.data());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], x[i], 1e-14) << i;
}

TEST(BdfDenseLu, RefusesSingularAndUndefinedMatrices)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double rows[3][3];
    };
    const Case cases[] = {
        {"dependent rows", {{1.0, 2.0, 3.0}, {2.0, 4.0, 6.0}, {0.0, 1.0, 1.0}}},
        {"zero column", {{1.0, 0.0, 3.0}, {2.0, 0.0, 6.0}, {0.0, 0.0, 1.0}}},
        {"not a number", {{1.0, 2.0, 3.0}, {2.0, nan, 6.0}, {0.0, 1.0, 1.0}}},
        {"infinite entry", {{infinity, 2.0, 3.0}, {2.0, 1.0, 6.0}, {0.0, 1.0, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> a = by_columns(c.rows);
        std::vector<std::int32_t> pivots(3);
        EXPECT_FALSE(factor_dense_matrix(3, a.data(), pivots.data()));
    }
}

}  // namespace

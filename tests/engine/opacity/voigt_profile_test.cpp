// The Voigt function: its limits, the values its tables and expansion
// give, the core/rest split, and its accuracy against the exact function.

#include "engine/opacity/voigt_profile.h"
#include "engine/state/module_opacity_transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct split_switch_on {
    split_switch_on() { opacity_transitions_module().voigt_split_switch = 1; }
    ~split_switch_on() { opacity_transitions_module().voigt_split_switch = 0; }
};

double h_of(double a, double v, double r = 1.0)
{
    double core = 0.0, rest = 0.0;
    voigt(a, v, 0.0, 0.0, r, core, rest);
    return core + rest;
}

double uncut_lorentz(double a, double v) { return a / (sqrt_pi * (a * a + v * v)); }

}  // namespace

// Known values with w = 0 (no split): all of H is core.
TEST(OpacityProfilesVoigt, LimitsTablesAndExpansionGiveTheirValues)
{
    split_switch_on on;
    struct Case {
        double a, v, r, expected, tolerance;
    };
    const std::vector<Case> cases = {
        {0.0, 0.7, 1.0, std::exp(-0.49), 0.0},           // Gaussian limit, exact
        {0.0, 6.0, 1.0, std::exp(-36.0), 0.0},           // 2.3195e-16, still Gaussian
        {0.5, 6.0, 1.0, 0.007781427, 1e-9},              // Lorentz wing with its cut-off at r = 1
        {12.0, 0.0, 1.0, uncut_lorentz(12.0, 0.0) / (1.0 + std::pow(0.2, 6)), 1e-15},
        {1.0, 1.0, 1.0, 0.30500000715255737, 0.0},       // a table node
        {1.0, 0.0, 1.0, static_cast<double>(0.428F), 0.0},
        {0.05, 0.0, 1.0, 1.0 - 2.0 * 0.05 / sqrt_pi, 1e-15},  // expansion, F(0) = 0
        {static_cast<double>(0.1F), 0.0, 1.0, 0.8871621, 1e-7},  // 0.1 itself takes the expansion
        {0.1000001, 0.0, 1.0, 0.8960, 1e-5},             // just above takes the table
    };
    for (const Case& c : cases) {
        double core = -1.0, rest = -1.0;
        voigt(c.a, c.v, 0.0, 0.0, c.r, core, rest);
        EXPECT_NEAR(core, c.expected, c.tolerance) << "a = " << c.a << ", v = " << c.v;
        EXPECT_EQ(rest, 0.0) << "a = " << c.a << ", v = " << c.v;
    }
}

TEST(OpacityProfilesVoigt, LorentzWingIsCutOffFarFromTheLineEnergy)
{
    // (W / 5)^6 with W = 10 (or 1 / 0.1): 1 / 65 of the uncut wing.
    for (double r : {10.0, 0.1})
        EXPECT_NEAR(h_of(0.5, 6.0, r) * 65.0, uncut_lorentz(0.5, 6.0), 1e-15) << r;
    // The detuning's sign does not matter.
    EXPECT_EQ(h_of(0.5, -6.0), h_of(0.5, 6.0));
    EXPECT_EQ(h_of(0.03, -1.7), h_of(0.03, 1.7));
}

// The split: z = 1000 (x - 0.3 / w). Core and rest always add up to H.
TEST(OpacityProfilesVoigt, SplitKeepsTheCoreWithinPointThreeTeOfTheCentre)
{
    split_switch_on on;
    struct Case {
        double a, v, x, w;
        double core_share;  // of H
        double tolerance;
    };
    const double z_half = 1.0 / (1.0 + std::exp(-0.3));
    const std::vector<Case> cases = {
        {0.2, 0.0, 0.0, 1.0, 1.0, 0.0},            // z = -300: all core
        {0.2, 0.0, 0.0, 1.0e3, z_half, 1e-6},       // z = -0.3: a little over half
        {0.2, 0.0, 0.0, 1.0e9, 0.5, 1e-6},          // very large w: half
        {0.0, 1.0, 0.25, 3.0, 0.0, 0.0},            // z = 150: no core
        {0.5, 6.0, 0.5, 1.0, 0.0, 0.0},             // wing far out: all rest
        {0.5, 6.0, 0.0, 0.0, 1.0, 0.0},             // w = 0: no split at all
    };
    for (const Case& c : cases) {
        const double h = h_of(c.a, c.v);
        double core = 0.0, rest = 0.0;
        voigt(c.a, c.v, c.x, c.w, 1.0, core, rest);
        EXPECT_NEAR(core, c.core_share * h, c.tolerance * h) << "x = " << c.x << ", w = " << c.w;
        EXPECT_DOUBLE_EQ(core + rest, h) << "x = " << c.x << ", w = " << c.w;
    }
}

TEST(OpacityProfilesVoigt, WithoutTheSplitSwitchAllIsCore)
{
    opacity_transitions_module().voigt_split_switch = 0;
    double core = 0.0, rest = -1.0;
    voigt(0.2, 0.0, 0.5, 1.0, 1.0, core, rest);
    EXPECT_EQ(core, h_of(0.2, 0.0));
    EXPECT_EQ(rest, 0.0);
}

// H(a, v) = Re w(v + i a), the reference values of the exact function; the
// tolerances are the accuracy of each region of the method.
TEST(OpacityProfilesVoigt, AgreesWithTheExactFunctionToTheMethodsAccuracy)
{
    const std::vector<double> detunings = {0.0, 1.0, 2.0, 6.0};
    struct Row {
        double a;
        std::vector<double> exact;
    };
    const std::vector<Row> rows = {
        {0.01, {0.988815, 0.368702, 0.020620, 0.000164}},
        {0.2, {0.809020, 0.373153, 0.059531, 0.003271}},
        {1.0, {0.427584, 0.304744, 0.140240, 0.015885}},
        {5.0, {0.110705, 0.106798, 0.096498, 0.046755}},
        {12.0, {0.046854, 0.046536, 0.045608, 0.037591}},
    };
    const auto tolerance = [](double a, double v) {
        if (a >= 10.0) return 3e-4;
        if (v >= 5.0) return 2e-3;
        if (a <= 0.01) return 1e-4;
        if (a <= 0.1) return 0.01;
        return 0.045;
    };
    for (const Row& row : rows)
        for (std::size_t i = 0; i < detunings.size(); ++i) {
            const double v = detunings[i];
            EXPECT_NEAR(h_of(row.a, v), row.exact[i], tolerance(row.a, v)) << "a = " << row.a << ", v = " << v;
        }
}

// Local escape-probability trapping fractions of the edges and lines of a
// zone: hydrogen in a 1-D zone 0-1 cm (L = 1 / 0.51 cm).

#include "engine/kinetics/escape_factors.h"
#include "engine/opacity/escape_integrals.h"
#include "engine/opacity/zone_escape_factors.h"
#include "engine/runtime/run_state.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>
#include <vector>

using namespace opacity_test;

namespace {

constexpr std::int32_t line = 1;
constexpr std::int32_t edge = 2;
constexpr double depth = 1.0 / static_cast<double>(0.51F);  // cm
constexpr double edge_xsec = static_cast<double>(6.3e-18F);  // cm^2
constexpr double ionisation = 13.6;                          // eV

class OpacityProfilesEscape : public OpacityTest {
protected:
    void SetUp() override
    {
        OpacityTest::SetUp();
        kinetics_fixture::load_atomic_model(hydrogen_line_and_edge());
        unit_slab();
        module_atrans& t = atrans_module();
        t.gl_over_gu(line) = 2.0 / 6.0;
        t.gl_over_gu(edge) = 2.0 / 1.0;
        t.widdop_group_pop(line) = static_cast<float>(line_width_scale);  // 1 eV at Ti = 1 eV
    }

    static double edge_fraction(double density, const std::vector<double>& populations, double te, double ne)
    {
        one_zone(density, static_cast<float>(te), 1.0F);
        engine_array<double, 1>& out = rate_coefs_module().rcc_diag;
        out.fill(0.5);
        calc_bf_escape_factors(1, 1, populations.data(), te, ne, false, out);
        return out(edge);
    }

    static double line_fraction(double density, const std::vector<double>& populations)
    {
        one_zone(density, 10.0F, 1.0F);
        engine_array<double, 1>& out = rate_coefs_module().rcc_diag;
        out.fill(0.5);
        calc_bb_escape_factors(1, 1, populations.data(), 10.0, 1.0, 1.0e15, out);
        return out(line);
    }

    // The zone's hydrogen density as the zone holds it (single precision).
    static double zone_density(double density)
    {
        return static_cast<double>(static_cast<float>(kinetics_fixture::mass_density_for(density, 1.0))) *
               6.022e23;
    }
};

double slab_trapping(double a0, double tau) { return 1.0 - (1.0 - std::exp(-a0 * tau)) / (a0 * tau); }

TEST_F(OpacityProfilesEscape, EdgeTrappingFollowsTheEdgeDepth)
{
    const std::vector<double> ground = {1.0, 0.0, 0.0};
    const double tau = zone_density(1e17) * depth * edge_xsec;
    EXPECT_NEAR(tau, 1.235294, 1e-6);
    const double a0 = 1.0 / (1.0 + std::pow(2.9, 0.776));  // at x = 1
    EXPECT_NEAR(a0, 0.3044459, 1e-6);
    const double f = edge_fraction(1e17, ground, ionisation, 1e17);
    EXPECT_NEAR(f, slab_trapping(a0, tau), 1e-6);
    EXPECT_NEAR(f, 0.166527, 1e-6);
    EXPECT_FALSE(engine_error_state.error_flag);
}

// The upper level at its Saha value relative to the ground: stimulated
// recombination cuts the depth by 1 - e^-1.
TEST_F(OpacityProfilesEscape, StimulatedRecombinationReducesTheEdgeDepth)
{
    const double ne = 1.0e17;
    const double saha_upper = std::exp(-1.0) * std::pow(ionisation, 1.5) / (ne * saha * 2.0);
    const double tau = zone_density(1e17) * depth * edge_xsec * (1.0 - std::exp(-1.0));
    EXPECT_NEAR(tau, 0.780855, 1e-6);
    const double f = edge_fraction(1e17, {1.0, 0.0, saha_upper}, ionisation, ne);
    EXPECT_NEAR(f, slab_trapping(0.3044459, tau), 2e-6);
    EXPECT_NEAR(f, 0.109979, 1e-6);
}

TEST_F(OpacityProfilesEscape, ThinEdgesAndOtherTransitionsAreNotTrapped)
{
    // tau = 0.062 <= 0.1: written as 0.
    EXPECT_EQ(edge_fraction(5e15, {1.0, 0.0, 0.0}, ionisation, 1e17), 0.0);
    // The line is no edge: the caller's value stays.
    EXPECT_EQ(rate_coefs_module().rcc_diag(line), 0.5);
    // An edge that does not end in the next ion's ground level is skipped.
    atrans_module().lupper_group_pop(edge) = 2;
    EXPECT_EQ(edge_fraction(1e17, {1.0, 0.0, 0.0}, ionisation, 1e17), 0.5);
}

TEST_F(OpacityProfilesEscape, EdgeFitJoinsAtDepthThreeAndStopsAtThirty)
{
    for (double x : {0.7, 1.0, 3.0, 10.0}) {
        bf_escape_params p{};
        calc_bf_escape_params(x, p);
        const double below = bf_escape_integral(3.0, p);
        const double above = bf_escape_integral(std::nextafter(3.0, 4.0), p);
        EXPECT_NEAR(above, below, 5e-4 * below) << x;
    }
    bf_escape_params at_30{}, at_31{};
    calc_bf_escape_params(30.0, at_30);
    calc_bf_escape_params(31.0, at_31);
    EXPECT_EQ(at_30, at_31);
}

// In a hot zone (edge below Te) the fit exceeds tau at large depths; the
// trapping fraction is held at 0 instead of going negative.
TEST_F(OpacityProfilesEscape, HotZoneTrappingIsNeverNegative)
{
    struct Case {
        double x, tau;
    };
    for (const Case& c : std::vector<Case>{{0.1, 1.0e4}, {0.5, 30.0}}) {
        bf_escape_params p{};
        calc_bf_escape_params(c.x, p);
        EXPECT_LT(1.0 - bf_escape_integral(c.tau, p) / c.tau, 0.0) << c.x;  // the fit itself
        EXPECT_EQ(bf_trapping_fraction(&bf_escape_integral, p, c.tau), 0.0) << c.x;
    }
}

TEST_F(OpacityProfilesEscape, LineCentreDepthMatchesTheAbsorptionCrossSection)
{
    const std::vector<double> ground = {1.0, 0.0, 0.0};
    one_zone(1e16, 10.0F, 1.0F);
    calc_bb_escape_factors(1, 1, ground.data(), 10.0, 1.0, 1.0e15, rate_coefs_module().rcc_diag);
    EXPECT_NEAR(static_cast<double>(atrans_module().proflc(line)), 2.3334881e-15, 1e-21);
    double tau = 0.0;
    calc_line_center_tau(line, ground.data(), zone_density(1e16), depth, tau);
    EXPECT_NEAR(tau, 0.504642, 1e-6);
    // Independently: (pi e^2 / m c) f N L / (sqrt(pi) dnu_D), dnu_D = 1 eV / h.
    const double pi_e2_over_mc = 0.026540;  // cm^2 s^-1
    const double tau_0 = pi_e2_over_mc * 0.4162 * 1e16 * depth / (sqrt_pi / 4.136e-15);
    EXPECT_NEAR(tau, tau_0, 3e-3 * tau_0);
    EXPECT_NEAR(rate_coefs_module().rcc_diag(line), 0.150622, 1e-6);
}

TEST_F(OpacityProfilesEscape, LineTrappingInTheThinLimit)
{
    const std::vector<double> ground = {1.0, 0.0, 0.0};
    struct Case {
        double density;
        bool trapped;
    };
    // tau scales with the density: 0.504642 at 1e16. Between 0.001 and
    // 0.01 the trapping fraction is tau / 2; at or below 0.001 it is 0.
    for (const Case& c : std::vector<Case>{{1e14, true}, {4e13, true}, {1.9e13, false}}) {
        const double f = line_fraction(c.density, ground);
        double tau = 0.0;
        calc_line_center_tau(line, ground.data(), zone_density(c.density), depth, tau);
        EXPECT_NEAR(f, c.trapped ? tau / 2.0 : 0.0, 1e-12) << c.density << ", tau = " << tau;
    }
    // An inverted line has no depth; the edge keeps the caller's value.
    EXPECT_EQ(line_fraction(1e16, {0.1, 0.9, 0.0}), 0.0);
    EXPECT_EQ(rate_coefs_module().rcc_diag(edge), 0.5);
}

TEST_F(OpacityProfilesEscape, LineEscapeIntegralPiecesMeet)
{
    struct Case {
        double a, tau, tolerance;
    };
    for (const Case& c : std::vector<Case>{{0.0, 0.01, 2e-5}, {0.0, 5.18, 1e-4}, {0.6, 1.0, 1e-5}}) {
        const double below = bb_escape_integral(c.tau, c.a);
        const double above = bb_escape_integral(c.tau * (1.0 + 1e-9), c.a);
        EXPECT_NEAR(above, below, c.tolerance) << c.a << " " << c.tau;
    }
    // Trapping grows with depth and stays within [0, 1] for every profile.
    for (double a : {0.0, 0.01, 0.3, 0.49, 2.0}) {
        double previous = 0.0;
        for (double tau = 0.002; tau < 1e6; tau *= 3.0) {
            const double f = bb_trapping_fraction(&bb_escape_integral, a, tau);
            EXPECT_GE(f, previous - 1e-4) << a << " " << tau;
            EXPECT_LE(f, 1.0) << a << " " << tau;
            previous = f;
        }
    }
}

// Through the kinetics: every transition gets the zone's largest edge
// trapping, or 0 when no edge passes.
TEST_F(OpacityProfilesEscape, ZoneWideEdgeTrappingAfterTheKineticsPass)
{
    struct Case {
        double density, expected;
    };
    for (const Case& c : std::vector<Case>{{1e17, 0.166527}, {5e15, 0.0}}) {
        one_zone(c.density, static_cast<float>(ionisation), 1.0F);
        const std::vector<double> ground = {1.0, 0.0, 0.0};
        rate_coefs_module().rcc_effDR.fill(0.9);
        calc_escape_factors(1, ground.data(), ionisation, 1.0, 1e17);
        ASSERT_FALSE(engine_error_state.error_flag);
        for (std::int32_t j = 1; j <= 2; ++j)
            EXPECT_NEAR(rate_coefs_module().rcc_effDR(j), c.expected, 1e-6) << c.density << " " << j;
    }
}

// With both photo models on, the kinetics' per-gas pass takes the edge and
// the line trapping from the opacity code.
TEST_F(OpacityProfilesEscape, PhotoModelsTakeBothFractionsThroughTheKinetics)
{
    one_zone(1e17, static_cast<float>(ionisation), 1.0F);
    const std::vector<double> ground = {1.0, 0.0, 0.0};
    engine_array<double, 1>& out = rate_coefs_module().rcc_diag;
    calc_bb_escape_factors(1, 1, ground.data(), ionisation, 1.0, 1e17, out);
    const double line_trapping = out(line);
    EXPECT_GT(line_trapping, 0.5);  // tau about 5
    run_switches().photoionization_model = 1;
    run_switches().photoexcitation_model = 1;
    out.fill(0.9);
    calc_escape_factors_for_gas(1, 1, ground.data(), ionisation, 1.0, 1e17, false);
    run_switches() = run_switches_type{};
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_NEAR(out(edge), 0.166527, 1e-6);
    EXPECT_EQ(out(line), line_trapping);
}

TEST_F(OpacityProfilesEscape, ElementWithoutNodesStopsBothPasses)
{
    one_zone(1e17, 13.6F, 1.0F);
    load_mesh(1, {{0, 0, 0}, {1, 0, 0}}, {{-1, -1}});
    const std::vector<double> ground = {1.0, 0.0, 0.0};
    engine_array<double, 1>& out = rate_coefs_module().rcc_diag;
    out.fill(0.5);
    calc_bf_escape_factors(1, 1, ground.data(), 13.6, 1e17, true, out);
    EXPECT_EQ(engine_error_state.trimmed_message(), "n_nodes = 0 in -get_volume_element_dimensions-");
    engine_error_state = engine_error_record{};
    calc_bb_escape_factors(1, 1, ground.data(), 13.6, 1.0, 1e17, out);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(out(edge), 0.5);
    EXPECT_EQ(out(line), 0.5);
}

TEST_F(OpacityProfilesEscape, IndicesOutsideTheModelAreReported)
{
    one_zone(1e17, 13.6F, 1.0F);
    const std::vector<double> ground = {1.0, 0.0, 0.0};
    engine_array<double, 1>& out = rate_coefs_module().rcc_diag;
    struct Case {
        const char* name;
        std::int32_t gas, mintrn, maxtrn, lower;
        std::string message;
    };
    const std::string bad = "Exception thrown in -calc_bf_escape_factors-:  Bad value for ";
    const std::vector<Case> cases = {
        {"gas 2 of 1", 2, 1, 2, 1, bad + "<gas>"},
        {"range past the transitions", 1, 1, 3, 1, bad + "<mintrn>"},
        {"range from 0", 1, 0, 2, 1, bad + "<mintrn>"},
        {"lower level 4 of 3", 1, 1, 2, 4, bad + "<level>"},
    };
    module_atrans& t = atrans_module();
    for (const Case& c : cases) {
        engine_error_state = engine_error_record{};
        t.mintrn(1) = c.mintrn;
        t.maxtrn(1) = c.maxtrn;
        t.llower_group_pop(edge) = c.lower;
        calc_bf_escape_factors(1, c.gas, ground.data(), 13.6, 1e17, true, out);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message) << c.name;
    }
}

}  // namespace

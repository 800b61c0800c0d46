// Transfer through a slab: the discrete-ordinate closed forms of a uniform
// zone, the flux identity of every zone, the optically thin and thick
// limits, linearity, mirror symmetry and the zone order of the results.

#include "engine/radtrans/transfer_1d.h"
#include "transfer_1d_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace t1 = transfer_1d_test;

namespace {

class RadTrans1dPlanar : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }
    void TearDown() override { hydro_input_settings().grid = spatial_grid_settings{}; }

    // A slab of dtau.size() unit zones with `directions` directions.
    static void slab(std::size_t zones, std::int32_t directions, bool reversed = false)
    {
        t1::load_unit_zones(111, static_cast<std::int32_t>(zones), reversed);
        ASSERT_TRUE(t1::set_up_transfer(directions, 0)) << engine_error_state.trimmed_message();
    }

    static t1::transfer_result solve(const std::vector<double>& dtau, const std::vector<double>& s, double i_max,
                                     double i_min)
    {
        t1::transfer_result r{std::vector<double>(dtau.size()), std::vector<double>(dtau.size()),
                              std::vector<double>(dtau.size() + 1)};
        ang_averaged_1d_planar(dtau.data(), s.data(), i_max, i_min, r.j.data(), r.lambda.data(), r.h.data());
        return r;
    }

    static double weight_sum()
    {
        const ray_grid_1d_state& g = ray_grid_1d();
        double sum = 0.0;
        for (std::int32_t j = 1; j <= photon_grid_module().num_angles_rr_grid; ++j) sum += g.ray_1d_angle_wt(j, 1);
        return sum;
    }

    // Sum over directions of f(mu) w.
    template <class F>
    static double direction_sum(F f)
    {
        const ray_grid_1d_state& g = ray_grid_1d();
        double sum = 0.0;
        for (std::int32_t j = 1; j <= photon_grid_module().num_angles_rr_grid; ++j)
            sum += g.ray_1d_angle_wt(j, 1) * f(g.ray_1d_cos_angle[static_cast<std::size_t>(j - 1)]);
        return sum;
    }
};

// One zone of optical depth tau, S = 1, nothing incident: each direction
// sees the exact solution for a constant source, so J is the zone average
// sum_j w_j (1 - mu_j (1 - e^(-tau/mu_j)) / tau), the flux at the faces
// +-sum_j w_j mu_j (1 - e^(-tau/mu_j)) / 2 and Lambda the sum of
// w_j (1 - (1 - e^(-d))/d) with d = tau / (2 mu_j).
TEST_F(RadTrans1dPlanar, UniformZoneFollowsTheDiscreteOrdinateClosedForms)
{
    slab(1, 5);
    const struct {
        double tau, j, lambda, h;
    } table[] = {{0.1, 0.162138, 0.094178, 0.041893},
                 {1.0, 0.609684, 0.443133, 0.195158},
                 {10.0, 0.950000, 0.900176, 0.249998},
                 {100.0, 0.995000, 0.990000, 0.250000}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.tau);
        const t1::transfer_result r = solve({c.tau}, {1.0}, 0.0, 0.0);
        const double j = direction_sum([&](double mu) { return 1.0 - mu * (1.0 - std::exp(-c.tau / mu)) / c.tau; });
        const double h = direction_sum([&](double mu) { return mu * (1.0 - std::exp(-c.tau / mu)) / 2.0; });
        const double lambda = direction_sum([&](double mu) {
            const double d = c.tau / (2.0 * mu);
            return 1.0 - (1.0 - std::exp(-d)) / d;
        });
        EXPECT_NEAR(r.j[0], j, 1e-12);
        EXPECT_NEAR(r.h[1], h, 1e-12);
        EXPECT_NEAR(r.lambda[0], lambda, 1e-12);
        EXPECT_NEAR(r.j[0], c.j, 1e-6);
        EXPECT_NEAR(r.lambda[0], c.lambda, 1e-6);
        EXPECT_NEAR(r.h[1], c.h, 1e-6);
        EXPECT_EQ(r.h[0], -r.h[1]);
    }
}

// H(i+1) - H(i) = dtau_i (S_i sum w - J_i) for every zone that is not thin,
// whatever the direction count; with five directions the example slab's
// values.
TEST_F(RadTrans1dPlanar, FluxDivergenceBalancesEmissionAndAbsorptionInEveryZone)
{
    const std::vector<double> dtau = {0.5, 2.0, 0.05, 5.0, 0.3};
    const std::vector<double> s = {1.0, 3.0, 2.0, 0.5, 4.0};
    const double expected_sum[] = {1.0, 1.0, 1.0 - 3.2e-7, 1.0 - 2.1e-7, 1.0};
    for (std::int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        slab(dtau.size(), n);
        EXPECT_NEAR(weight_sum(), expected_sum[n - 1], 0.05e-7);
        const t1::transfer_result r = solve(dtau, s, 2.0, 0.7);
        for (std::size_t i = 0; i < dtau.size(); ++i) {
            const double divergence = r.h[i + 1] - r.h[i];
            const double balance = dtau[i] * (s[i] * weight_sum() - r.j[i]);
            EXPECT_NEAR(divergence, balance, 1e-12 * std::abs(balance)) << i;
        }
        if (n != 5) continue;
        const double j[] = {1.440095, 2.472694, 1.735316, 0.728936, 2.169154};
        const double h[] = {-0.276974, -0.497021, 0.557592, 0.570826, -0.573854, -0.024600};
        for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(r.j[i], j[i], 1e-6) << i;
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(r.h[i], h[i], 1e-6) << i;
    }
}

TEST_F(RadTrans1dPlanar, ThickSlabReachesTheSourceFunctionWithinAFewZones)
{
    slab(20, 5);
    const t1::transfer_result r = solve(std::vector<double>(20, 10.0), std::vector<double>(20, 1.0), 0.0, 0.0);
    EXPECT_NEAR(1.0 - r.j[0], 0.0250, 0.00005);
    EXPECT_NEAR(1.0 - r.j[1], 1.8e-7, 0.05e-7);
    EXPECT_NEAR(1.0 - r.j[2], 4.4e-12, 0.05e-12);
    for (std::size_t i = 3; i < 10; ++i) EXPECT_NEAR(r.j[i], 1.0, 1e-15) << i;
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(r.j[i], r.j[19 - i]) << i;
}

TEST_F(RadTrans1dPlanar, TransparentSlabPassesTheIncidentIntensity)
{
    slab(3, 5);
    const std::vector<double> empty(3, 0.0);
    const t1::transfer_result both = solve(empty, {5.0, 6.0, 7.0}, 1.5, 1.5);
    const t1::transfer_result one = solve(empty, {5.0, 6.0, 7.0}, 0.0, 1.0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(both.j[i], 1.5);
        EXPECT_EQ(one.j[i], 0.5);
        EXPECT_EQ(both.lambda[i], 0.0);
    }
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(both.h[n], 0.0);
        EXPECT_NEAR(one.h[n], 0.25, 0.5e-7);
        EXPECT_DOUBLE_EQ(one.h[n], direction_sum([](double mu) { return mu; }) / 2.0);
    }
}

// With S the same everywhere and the same intensity falling on both faces
// both beams equal S at every point: J = S sum w, H = 0, in thin and thick
// zones alike, for every direction count.
TEST_F(RadTrans1dPlanar, IsothermalEnclosureKeepsTheSourceFunction)
{
    const std::vector<double> dtau = {0.0, 1e-8, 0.005, 0.0099999, 0.01, 0.7, 40.0, 500.0};
    for (std::int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        slab(dtau.size(), n);
        const t1::transfer_result r = solve(dtau, std::vector<double>(dtau.size(), 2.5), 2.5, 2.5);
        for (std::size_t i = 0; i < dtau.size(); ++i) EXPECT_NEAR(r.j[i], 2.5 * weight_sum(), 1e-14) << i;
        for (const double h : r.h) EXPECT_NEAR(h, 0.0, 1e-14);
    }
}

TEST_F(RadTrans1dPlanar, ResultsAreLinearInSourcesAndIncidentIntensities)
{
    const std::vector<double> dtau = {0.3, 0.004, 3.0, 12.0};
    slab(dtau.size(), 4);
    const std::vector<double> s1 = {1.0, 0.2, 3.0, 0.0}, s2 = {0.5, 4.0, 0.1, 2.0};
    std::vector<double> mixed(4);
    for (std::size_t i = 0; i < 4; ++i) mixed[i] = 2.0 * s1[i] - 3.0 * s2[i];
    const t1::transfer_result a = solve(dtau, s1, 1.0, 0.25), b = solve(dtau, s2, 0.5, 3.0);
    const t1::transfer_result m = solve(dtau, mixed, 2.0 * 1.0 - 3.0 * 0.5, 2.0 * 0.25 - 3.0 * 3.0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(m.j[i], 2.0 * a.j[i] - 3.0 * b.j[i], 1e-12 * (std::abs(a.j[i]) + std::abs(b.j[i]))) << i;
        EXPECT_EQ(m.lambda[i], a.lambda[i]);
    }
    for (std::size_t n = 0; n < 5; ++n)
        EXPECT_NEAR(m.h[n], 2.0 * a.h[n] - 3.0 * b.h[n], 1e-12 * (std::abs(a.h[n]) + std::abs(b.h[n]) + 1.0));
}

// Reversing the zones and swapping the faces' intensities mirrors the
// solution exactly: J reversed, H reversed and negated.
TEST_F(RadTrans1dPlanar, MirroredSlabGivesTheMirroredSolutionBitForBit)
{
    const std::vector<double> dtau = {0.5, 2.0, 0.005, 5.0, 0.3, 1e-9};
    const std::vector<double> s = {1.0, 3.0, 2.0, 0.5, 4.0, 7.0};
    slab(dtau.size(), 5);
    const t1::transfer_result r = solve(dtau, s, 2.0, 0.7);
    const t1::transfer_result m = solve({dtau.rbegin(), dtau.rend()}, {s.rbegin(), s.rend()}, 0.7, 2.0);
    for (std::size_t i = 0; i < dtau.size(); ++i) {
        EXPECT_EQ(m.j[i], r.j[dtau.size() - 1 - i]) << i;
        EXPECT_EQ(m.lambda[i], r.lambda[dtau.size() - 1 - i]) << i;
    }
    for (std::size_t n = 0; n <= dtau.size(); ++n) EXPECT_EQ(m.h[n], -r.h[dtau.size() - n]) << n;
}

// Zones numbered from the maximum face: the results stay in transfer order,
// position 1 being the zone nearest the minimum face.
TEST_F(RadTrans1dPlanar, ZonesNumberedFromTheMaximumFaceGiveResultsInTransferOrder)
{
    const std::vector<double> dtau = {0.5, 2.0, 0.05, 5.0};
    const std::vector<double> s = {1.0, 3.0, 2.0, 0.5};
    slab(dtau.size(), 3);
    const t1::transfer_result forward = solve(dtau, s, 2.0, 0.7);
    slab(dtau.size(), 3, true);
    for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(photon_grid_module().rad_trans_index(k), 5 - k);
    const t1::transfer_result reversed = solve({dtau.rbegin(), dtau.rend()}, {s.rbegin(), s.rend()}, 2.0, 0.7);
    EXPECT_EQ(reversed.j, forward.j);
    EXPECT_EQ(reversed.lambda, forward.lambda);
    EXPECT_EQ(reversed.h, forward.h);
}

// A zone is thin up to the single-precision 0.01 (J its centre value);
// sub-intervals below 1e-7 take the series forms, so Lambda stays accurate
// where 1 - (1 - e^-d)/d would cancel, and is 0 for a zone of no depth.
TEST_F(RadTrans1dPlanar, ThinZoneAndSeriesThresholds)
{
    slab(1, 5);
    const struct {
        double tau, j;
    } centre_or_average[] = {{0.0099999, 0.0221069}, {0.01, 0.0218801}, {0.0099999998, 0.0218801}};
    for (const auto& c : centre_or_average) {
        SCOPED_TRACE(c.tau);
        EXPECT_NEAR(solve({c.tau}, {1.0}, 0.0, 0.0).j[0], c.j, 1e-7);
    }
    // At 1e-9 every direction's half-zone lies below 1e-7: Lambda is the
    // series' sum of w d / 2, d = dtau / (2 mu), to rounding.
    const t1::transfer_result tiny = solve({1e-9}, {1.0}, 0.0, 0.0);
    const double series = direction_sum([](double mu) { return 1e-9 / (2.0 * mu) / 2.0; });
    EXPECT_NEAR(tiny.lambda[0], series, 1e-12 * series);
    EXPECT_GT(tiny.lambda[0], 0.0);
    EXPECT_EQ(solve({0.0}, {1.0}, 0.0, 0.0).lambda[0], 0.0);
    EXPECT_NEAR(solve({1e4}, {1.0}, 0.0, 0.0).lambda[0], 1.0, 1e-3);
}

TEST_F(RadTrans1dPlanar, DirectionSetsIntegrateTheLowMomentsOfTheSphere)
{
    for (std::int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        slab(2, n);
        const double tolerance = n == 3 || n == 4 ? 3e-7 : 1e-8;
        EXPECT_NEAR(direction_sum([](double mu) { return mu; }), 0.5, tolerance);
        EXPECT_NEAR(direction_sum([](double mu) { return mu * mu; }), n == 1 ? 0.25 : 1.0 / 3.0, tolerance);
        const ray_grid_1d_state& g = ray_grid_1d();
        for (std::int32_t j = 1; j <= n; ++j) {
            EXPECT_EQ(g.ray_1d_num_pts(j), 4);
            EXPECT_EQ(g.ray_1d_flux_wt(j, 3), 0.0);
            EXPECT_EQ(g.ray_1d_angle_wt(j, 2), g.ray_1d_angle_wt(j, 1));
        }
    }
}

}  // namespace

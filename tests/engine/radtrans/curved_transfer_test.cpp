// Transfer through spherical and cylindrical shells: the impact-parameter
// rays and their weights, the equilibrium and transparent limits, the
// optically thick sphere and its emergent flux, and the one-zone mesh.

#include "engine/radtrans/transfer_1d.h"
#include "transfer_1d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace t1 = transfer_1d_test;

namespace {

constexpr std::int32_t sphere = 131;
constexpr std::int32_t cylinder = 121;

class RadTrans1dCurved : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }
    void TearDown() override { hydro_input_settings().grid = spatial_grid_settings{}; }

    static t1::transfer_result solve(const std::vector<double>& dtau, const std::vector<double>& s, double i_out)
    {
        t1::transfer_result r{std::vector<double>(dtau.size()), std::vector<double>(dtau.size()),
                              std::vector<double>(dtau.size() + 1)};
        ang_averaged_1d_sph_cyl(dtau.data(), s.data(), i_out, 123.0, r.j.data(), r.lambda.data(), r.h.data());
        return r;
    }

    static double zone_weight_sum(std::int32_t i)
    {
        double sum = 0.0;
        for (std::int32_t a = 1; a <= photon_grid_module().num_angles_rr_grid; ++a)
            sum += ray_grid_1d().ray_1d_angle_wt(a, i);
        return sum;
    }

    static std::vector<std::int32_t> point_counts()
    {
        std::vector<std::int32_t> counts;
        for (std::int32_t j = 1; j <= photon_grid_module().num_impact_params; ++j)
            counts.push_back(ray_grid_1d().ray_1d_num_pts(j));
        return counts;
    }

    // Impact parameter of each ray: the centre of its closest zone.
    static std::vector<double> impact_parameters()
    {
        std::vector<double> p;
        for (const std::int32_t i : ray_grid_1d().curved.closest_zone) p.push_back(i - 0.5);
        return p;
    }
};

TEST_F(RadTrans1dCurved, TenShellsWithFourImpactParameters)
{
    t1::load_unit_zones(sphere, 10);
    ASSERT_TRUE(t1::set_up_transfer(5, 4)) << engine_error_state.trimmed_message();
    EXPECT_EQ(photon_grid_module().num_impact_params, 4);
    EXPECT_EQ(photon_grid_module().num_angles_rr_grid, 4);
    EXPECT_EQ(point_counts(), (std::vector<std::int32_t>{38, 26, 14, 2}));
    EXPECT_EQ(impact_parameters(), (std::vector<double>{0.5, 3.5, 6.5, 9.5}));
    for (std::int32_t i = 1; i <= 10; ++i) EXPECT_NEAR(zone_weight_sum(i), 1.0, 1e-12) << i;
    // Zone 1's mean intensity comes from the central ray alone.
    EXPECT_EQ(ray_grid_1d().ray_1d_angle_wt(1, 1), 1.0);
}

TEST_F(RadTrans1dCurved, ImpactParameterCountIsClampedToTheZones)
{
    const struct {
        std::int32_t requested, rays;
    } cases[] = {{1, 3}, {-7, 3}, {50, 10}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        t1::load_unit_zones(sphere, 10);
        ASSERT_TRUE(t1::set_up_transfer(0, c.requested)) << engine_error_state.trimmed_message();
        EXPECT_EQ(photon_grid_module().num_impact_params, c.rays);
        EXPECT_EQ(photon_grid_module().num_angles_rr_grid, c.rays);
    }
}

// An outer shell thicker than twice the ray spacing: the candidates beyond
// its inner radius fall into it.
TEST_F(RadTrans1dCurved, RaysBeyondTheLastInnerRadiusLieInTheOuterShell)
{
    std::vector<float> x;
    std::vector<std::pair<std::int32_t, std::int32_t>> zones;
    for (std::int32_t k = 0; k <= 9; ++k) x.push_back(static_cast<float>(k));
    x.push_back(30.0F);
    for (std::int32_t k = 1; k <= 10; ++k) zones.emplace_back(k, k + 1);
    t1::load_mesh(sphere, x, zones);
    ASSERT_TRUE(t1::set_up_transfer(0, 6)) << engine_error_state.trimmed_message();
    EXPECT_EQ(point_counts(), (std::vector<std::int32_t>{38, 22, 6, 2, 2, 2}));
    for (std::int32_t i = 1; i <= 10; ++i) EXPECT_NEAR(zone_weight_sum(i), 1.0, 1e-12) << i;
    const double r_in[] = {0.0, 1.0, 2.0};
    EXPECT_EQ(find_zone_of_radius(1.5, r_in, 3), 2.0);
    EXPECT_EQ(find_zone_of_radius(1.0, r_in, 3), 1.0);
    EXPECT_EQ(find_zone_of_radius(7.0, r_in, 3), 3.0);
}

// Every ray sees S everywhere and S entering: J = S, H = 0. An empty
// sphere passes I_out unchanged to every zone.
TEST_F(RadTrans1dCurved, EquilibriumAndTransparentSpheres)
{
    t1::load_unit_zones(sphere, 10);
    ASSERT_TRUE(t1::set_up_transfer(0, 4)) << engine_error_state.trimmed_message();
    const std::vector<double> dtau = {0.1, 3.0, 0.0, 40.0, 1e-9, 0.5, 2.0, 7.0, 0.02, 1.0};
    const t1::transfer_result hot = solve(dtau, std::vector<double>(10, 3.0), 3.0);
    const t1::transfer_result empty = solve(std::vector<double>(10, 0.0), std::vector<double>(10, 5.0), 2.0);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(hot.j[i], 3.0, 1e-12) << i;
        EXPECT_NEAR(empty.j[i], 2.0, 1e-12) << i;
        EXPECT_EQ(empty.lambda[i], 0.0);
    }
    for (std::size_t n = 0; n < 11; ++n) {
        EXPECT_NEAR(hot.h[n], 0.0, 1e-12) << n;
        EXPECT_NEAR(empty.h[n], 0.0, 1e-12) << n;
    }
}

// Twenty optical depths a shell: the interior is at S, the surface zone
// lacks the radiation that escapes, and the emergent flux is half the sum
// of the surface's flux weights, 1/4 - b^2/12 with b the cosine of the
// outermost ray at the surface.
TEST_F(RadTrans1dCurved, OpaqueSphereRadiatesFromItsSurface)
{
    t1::load_unit_zones(sphere, 10);
    ASSERT_TRUE(t1::set_up_transfer(0, 4)) << engine_error_state.trimmed_message();
    const t1::transfer_result r = solve(std::vector<double>(10, 20.0), std::vector<double>(10, 1.0), 0.0);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(r.j[i], 1.0, 1e-12) << i;
    EXPECT_NEAR(1.0 - r.j[9], 2.5e-6, 0.05e-6);
    EXPECT_EQ(r.h[0], 0.0);
    double surface = 0.0;
    for (std::int32_t j = 1; j <= 4; ++j) surface += ray_grid_1d().ray_1d_flux_wt(j, 11);
    const double b = std::sqrt(10.0 * 10.0 - 9.5 * 9.5) / 10.0;
    EXPECT_NEAR(b, 0.31225, 1e-5);
    EXPECT_NEAR(r.h[10], surface / 2.0, 1e-12);
    EXPECT_NEAR(r.h[10], 0.25 - b * b / 12.0, 1e-12);
    EXPECT_NEAR(r.h[10], 0.241875, 1e-6);
}

// A cylinder's directions carry the polar weights: in equilibrium J is S
// times their sum, and its flux is not computed. The angle intervals are
// normalised by the ten-digit quarter turn, so the sums hold to 1e-11.
TEST_F(RadTrans1dCurved, CylinderInEquilibriumWeighsByThePolarSet)
{
    const double polar_sums[] = {1.00000003, 0.99999968, 1.000001, 0.999999, 1.00000003};
    for (std::int32_t n_z = 2; n_z <= 6; ++n_z) {
        SCOPED_TRACE(n_z);
        t1::load_unit_zones(cylinder, 6);
        ASSERT_TRUE(t1::set_up_transfer(n_z, 3)) << engine_error_state.trimmed_message();
        EXPECT_EQ(photon_grid_module().num_angles_rr_grid, 3 * n_z);
        double polar = 0.0;
        for (const polar_direction& d : cylinder_polar_set(n_z)) polar += d.weight;
        EXPECT_NEAR(polar, polar_sums[n_z - 2], 0.5e-8 + 0.5e-6 * (n_z == 4 || n_z == 5));
        const t1::transfer_result r =
            solve({0.2, 5.0, 0.0, 1.0, 30.0, 0.01}, std::vector<double>(6, 4.0), 4.0);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(zone_weight_sum(static_cast<std::int32_t>(i + 1)), polar, 1e-11) << i;
            EXPECT_NEAR(r.j[i], 4.0 * polar, 4e-11) << i;
        }
        for (const double h : r.h) EXPECT_EQ(h, 0.0);
    }
}

// One shell: three rays at its centre with weights (1, 0, 0), each of two
// sub-intervals.
TEST_F(RadTrans1dCurved, OneShellMeshHasAWellDefinedGrid)
{
    for (const std::int32_t geometry : {sphere, cylinder}) {
        SCOPED_TRACE(geometry);
        t1::load_mesh(geometry, {2.0F, 3.0F}, {{1, 2}});
        ASSERT_TRUE(t1::set_up_transfer(2, 5)) << engine_error_state.trimmed_message();
        EXPECT_EQ(point_counts(), (std::vector<std::int32_t>{2, 2, 2}));
        EXPECT_EQ(ray_grid_1d().curved.closest_zone, (std::vector<std::int32_t>{1, 1, 1}));
        const std::int32_t n_z = geometry == sphere ? 1 : 2;
        double first = 0.0;
        double others = 0.0;
        for (std::int32_t a = 1; a <= 3 * n_z; ++a) (a <= n_z ? first : others) += ray_grid_1d().ray_1d_angle_wt(a, 1);
        EXPECT_NEAR(first, geometry == sphere ? 1.0 : 1.00000003, 1e-8);
        EXPECT_EQ(others, 0.0);
        EXPECT_NEAR(solve({2.0}, {1.5}, 1.5).j[0], 1.5 * first, 1e-12);
        EXPECT_NEAR(solve({0.0}, {9.0}, 0.75).j[0], 0.75 * first, 1e-12);
    }
}

// Lambda of a zone from the depths its rays see there.
TEST_F(RadTrans1dCurved, LambdaFollowsTheSlantDepthsOfTheZone)
{
    t1::load_unit_zones(sphere, 5);
    ASSERT_TRUE(t1::set_up_transfer(0, 5)) << engine_error_state.trimmed_message();
    const std::vector<double> dtau = {0.3, 0.0, 2.0, 1e-9, 6.0};
    const t1::transfer_result r = solve(dtau, std::vector<double>(5, 0.0), 0.0);
    const ray_grid_1d_state& g = ray_grid_1d();
    for (std::int32_t i = 1; i <= 5; ++i) {
        double expected = 0.0;
        for (std::int32_t a = 1; a <= photon_grid_module().num_angles_rr_grid; ++a) {
            const double d = dtau[static_cast<std::size_t>(i - 1)] * g.ray_1d_path_factor(i, a) / 2.0;
            if (g.ray_1d_angle_wt(a, i) <= 0.0) continue;
            expected += g.ray_1d_angle_wt(a, i) * (d < 1e-6 ? d / 2.0 : 1.0 - (1.0 - std::exp(-d)) / d);
        }
        EXPECT_NEAR(r.lambda[static_cast<std::size_t>(i - 1)], expected, 1e-12) << i;
        EXPECT_EQ(r.j[static_cast<std::size_t>(i - 1)], 0.0);
    }
    EXPECT_EQ(r.lambda[1], 0.0);
}

}  // namespace

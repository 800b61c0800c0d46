// Photoionisation cross sections from power-law fits and from tables.

#include "engine/opacity/photoiz_xsec.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photoiz_xsec.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>
#include <vector>

using namespace opacity_test;

namespace {

constexpr double edge_energy = static_cast<double>(13.6F);  // eV, as stored

class OpacityProfilesPhotoiz : public OpacityTest {
protected:
    // The hydrogen edge with a table of up to three points.
    void SetUp() override
    {
        OpacityTest::SetUp();
        kinetics_fixture::atomic_model model = hydrogen_line_and_edge();
        model.pix_grid_points = 3;
        kinetics_fixture::load_atomic_model(model);
    }

    static void power_law(float s, float beta, float w)
    {
        atomic_module().atomic_table_format_type(1) = 3;
        module_photoiz_xsec& p = photoiz_xsec_module();
        p.pisexp_group_pop(edge_transition) = s;
        p.pibeta_group_pop(edge_transition) = beta;
        p.one_minus_pibeta_group_pop(edge_transition) = w;
    }

    static void table(const std::vector<float>& x, const std::vector<float>& sigma)
    {
        atomic_module().atomic_table_format_type(1) = 4;
        atomic_module().num_points_for_pix_grid(1) = static_cast<std::int32_t>(x.size());
        module_photoiz_xsec& p = photoiz_xsec_module();
        for (std::size_t k = 0; k < x.size(); ++k) {
            p.pix_normalized_grid(static_cast<std::int32_t>(k + 1), 1) = x[k];
            p.pix_value_group_pop(static_cast<std::int32_t>(k + 1), edge_transition) = sigma[k];
        }
    }

    static double sigma_at(double ratio) { return calc_photoiz_xsec(ratio * edge_energy, edge_transition); }
};

TEST_F(OpacityProfilesPhotoiz, PowerLawHoldsItsEdgeValueBelowTheEdge)
{
    power_law(2.0F, 0.25F, 0.75F);
    EXPECT_DOUBLE_EQ(sigma_at(2.0), 0.25 * (0.75 * 0.5 + 0.25));
    EXPECT_DOUBLE_EQ(sigma_at(2.0), 0.15625);
    EXPECT_DOUBLE_EQ(sigma_at(0.5), 1.0);
    EXPECT_DOUBLE_EQ(sigma_at(1.0), 1.0);
}

// An E^-3 law tabulated at x = 1, 2, 4: log-log interpolation reproduces
// it, also when extrapolated through the last two points.
TEST_F(OpacityProfilesPhotoiz, TableInterpolatesAndExtrapolatesInLogLog)
{
    table({1.0F, 2.0F, 4.0F}, {1.0F, 0.125F, 0.015625F});
    struct Case {
        double ratio, expected;
    };
    const std::vector<Case> cases = {
        {0.5, 1.0},                          // below the grid: the first value
        {1.5, 0.296296296},                  // 1.5^-3
        {2.0, 0.125},                        // a grid point
        {3.0, 0.037037037},                  // 3^-3
        {8.0, 0.001953125},                  // above: through the last two points
    };
    for (const Case& c : cases) EXPECT_NEAR(sigma_at(c.ratio), c.expected, 1e-8 * c.expected) << c.ratio;
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(OpacityProfilesPhotoiz, TableEdgeCasesGiveDefinedValues)
{
    // Rising last values: nothing above the grid.
    table({1.0F, 2.0F, 4.0F}, {1.0F, 0.125F, 0.2F});
    EXPECT_EQ(sigma_at(5.0), 0.0);
    EXPECT_NEAR(sigma_at(4.0), 0.2, 1e-7);
    // A zero value: linear in ln E inside, nothing above the grid.
    table({1.0F, 2.0F, 4.0F}, {1.0F, 0.0F, 0.0F});
    EXPECT_NEAR(sigma_at(1.5), 1.0 - std::log(1.5) / std::log(2.0), 1e-12);
    EXPECT_EQ(sigma_at(3.0), 0.0);
    EXPECT_EQ(sigma_at(6.0), 0.0);
    // One point: its value at and below it, nothing above.
    table({1.0F}, {0.7F});
    EXPECT_EQ(sigma_at(0.9), static_cast<double>(0.7F));
    EXPECT_EQ(sigma_at(1.0), static_cast<double>(0.7F));
    EXPECT_EQ(sigma_at(1.1), 0.0);
    // No edge energy: no cross section.
    table({1.0F, 2.0F, 4.0F}, {1.0F, 0.125F, 0.015625F});
    photoiz_xsec_module().hvedge_group_pop(edge_transition) = 0.0F;
    EXPECT_EQ(sigma_at(2.0), 0.0);
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(OpacityProfilesPhotoiz, PointCountBeyondTheTableIsReported)
{
    table({1.0F, 2.0F, 4.0F}, {1.0F, 0.125F, 0.015625F});
    atomic_module().num_points_for_pix_grid(1) = 4;
    EXPECT_EQ(sigma_at(2.0), 0.0);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -calc_photoiz_xsec-:  Bad value for <num_points_for_pix_grid>");
}

}  // namespace

// Optical depth and source function of a zone: the width by geometry and
// the totals over a photon-energy grid.

#include "engine/hydro/uniform_cell.h"
#include "engine/opacity/zone_source_function.h"
#include "engine/radtrans/zone_optical_depths.h"
#include "transfer_1d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace t1 = transfer_1d_test;

namespace {

// The routine under test reads and writes engine-wide state, so the error record is cleared on
// both sides of each test, and the cell densities and grid settings are put back afterwards.
// Otherwise an input type of 3 would leak into later tests.
class RadTrans1dZoneDepths : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }
    void TearDown() override
    {
        uniform_cell().areal_density = 0.0;
        uniform_cell().mass_density = 0.0;
        hydro_input_settings().grid = spatial_grid_settings{};
        engine_error_state = engine_error_record{};
    }
};

TEST_F(RadTrans1dZoneDepths, DepthIsTotalOpacityTimesWidthAndSourceIsTheZonesOwn)
{
    // Zone 2 lists its nodes downwards: the same 0.5 cm width.
    t1::load_mesh(121, {1.0F, 1.5F, 2.0F}, {{1, 2}, {3, 2}});
    // The third energy has a total opacity of only 2e-41 but an emissivity of 1, and its source
    // must come out as exactly 0 rather than as a huge quotient.
    const double kappa[] = {2.0, 0.0, 1e-41, 3.0};
    const double eta[] = {4.0, 1.0, 1.0, 0.0};
    const double sigma[] = {1.0, 0.5, 1e-41, 0.0};
    double dtau[4], s[4];
    for (const std::int32_t zone : {1, 2}) {
        SCOPED_TRACE(zone);
        calc_zone_dtau_and_sfun(zone, 4, kappa, eta, sigma, dtau, s);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (std::size_t f = 0; f < 4; ++f) {
            EXPECT_EQ(dtau[f], (kappa[f] + sigma[f]) * 0.5) << f;
            double expected = 0.0;
            calc_zone_source_fn(eta[f], kappa[f], sigma[f], 0.5, expected);
            EXPECT_EQ(s[f], expected) << f;
        }
        EXPECT_EQ(s[2], 0.0);
        // Worked by hand: (4 + 2 (1 - 1/e)) / 3 = 1.7547. The exponent 1 equals the absorption
        // opacity times the width, 2 * 0.5, not the total depth of 1.5.
        EXPECT_NEAR(s[0], (4.0 + 1.0 * 2.0 * (1.0 - std::exp(-1.0))) / 3.0, 1e-15);
    }
}

TEST_F(RadTrans1dZoneDepths, UniformCellIsAsThickAsItsArealDensityAllows)
{
    t1::load_mesh(111, {0.0F, 7.0F}, {{1, 2}});
    // Input type 3 takes the thickness from areal over mass density, 0.01 / 1.0 = 0.01 cm, so the
    // depth is 100 * 0.01 = 1. The 7 cm mesh would give 700.
    hydro_input_settings().grid.input_data_type = 3;
    const double kappa[] = {100.0}, eta[] = {1.0}, sigma[] = {0.0};
    double dtau[1], s[1];
    uniform_cell().areal_density = 0.01;
    uniform_cell().mass_density = 1.0;
    calc_zone_dtau_and_sfun(1, 1, kappa, eta, sigma, dtau, s);
    EXPECT_DOUBLE_EQ(dtau[0], 1.0);
    // The three cases make the quotient 0/0, negative and NaN in turn.
    for (const double density : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(density);
        engine_error_state = engine_error_record{};
        // A marker value: a refused thickness must leave the caller's depth array untouched.
        dtau[0] = -5.0;
        uniform_cell().mass_density = density;
        uniform_cell().areal_density = density < 0.0 ? 0.01 : density;
        calc_zone_dtau_and_sfun(1, 1, kappa, eta, sigma, dtau, s);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  "FATAL ERROR:  Bad value for uniform cell thickness.   [Exception thrown in -calc_zone_dtau_and_sfun-]");
        EXPECT_EQ(dtau[0], -5.0);
    }
}

TEST_F(RadTrans1dZoneDepths, RefusesANodeOutsideTheMesh)
{
    // The mesh has two nodes, but its one zone names node 3.
    t1::load_mesh(131, {1.0F, 2.0F}, {{1, 3}});
    const double kappa[] = {1.0}, eta[] = {1.0}, sigma[] = {0.0};
    double dtau[1], s[1];
    calc_zone_dtau_and_sfun(1, 1, kappa, eta, sigma, dtau, s);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -calc_zone_dtau_and_sfun-:  bad node index for zone       1");
}

}  // namespace
